#include "QuilloCommandParser/QuilloDataEnumQuilloServerFormatVersion.h"

const QuilloDataEnum& QuilloDataEnumQuilloServerFormatVersion::descriptor() {
    static const QuilloDataEnumQuilloServerFormatVersion descriptor({{"None", 0}, {"10", 1}});
    return descriptor;
}
