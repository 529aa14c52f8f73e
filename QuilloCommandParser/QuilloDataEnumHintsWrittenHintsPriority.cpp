#include "QuilloCommandParser/QuilloDataEnumHintsWrittenHintsPriority.h"

const QuilloDataEnum& QuilloDataEnumHintsWrittenHintsPriority::descriptor() {
    static const QuilloDataEnumHintsWrittenHintsPriority descriptor({{"None", 0}, {"Low", 1}, {"Medium", 2}, {"High", 3}});
    return descriptor;
}
