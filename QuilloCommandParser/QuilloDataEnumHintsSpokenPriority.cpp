#include "QuilloCommandParser/QuilloDataEnumHintsSpokenPriority.h"

const QuilloDataEnum& QuilloDataEnumHintsSpokenPriority::descriptor() {
    static const QuilloDataEnumHintsSpokenPriority descriptor({{"None", 0}, {"Low", 1}, {"Medium", 2}, {"High", 3}});
    return descriptor;
}
