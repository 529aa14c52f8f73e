#include "QuilloCommandParser/QuilloDataEnumQuilloServerFormat.h"

const QuilloDataEnum& QuilloDataEnumQuilloServerFormat::descriptor() {
    static const QuilloDataEnumQuilloServerFormat descriptor(
        {{"None", 0}, {"VarnelloVoiceSearchResult", 1}, {"QuilloQueryResult", 2}});
    return descriptor;
}
