#include "QuilloCommandParser/QuilloDataEnumCommandResultViewType.h"

const QuilloDataEnum& QuilloDataEnumCommandResultViewType::descriptor() {
    static const QuilloDataEnumCommandResultViewType descriptor(
        {{"None", 0}, {"Native", 1}, {"Template", 2}, {"HTML", 3}, {"Error", 4}});
    return descriptor;
}
