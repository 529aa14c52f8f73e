#include "QuilloCommandParser/QuilloDataEnumDynamicResponseViewType.h"

const QuilloDataEnum& QuilloDataEnumDynamicResponseViewType::descriptor() {
    static const QuilloDataEnumDynamicResponseViewType descriptor(
        {{"None", 0}, {"Native", 1}, {"Template", 2}, {"HTML", 3}, {"Error", 4}});
    return descriptor;
}
