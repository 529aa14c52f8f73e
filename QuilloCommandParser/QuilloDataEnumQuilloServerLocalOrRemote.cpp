#include "QuilloCommandParser/QuilloDataEnumQuilloServerLocalOrRemote.h"

const QuilloDataEnum& QuilloDataEnumQuilloServerLocalOrRemote::descriptor() {
    static const QuilloDataEnumQuilloServerLocalOrRemote descriptor({{"None", 0}, {"Local", 1}, {"Remote", 2}});
    return descriptor;
}
