#include "QuilloCommandParser/QuilloDataEnumQuilloServerStatus.h"

const QuilloDataEnum& QuilloDataEnumQuilloServerStatus::descriptor() {
    static const QuilloDataEnumQuilloServerStatus descriptor({{"None", 0}, {"OK", 1}, {"Error", 2}});
    return descriptor;
}
