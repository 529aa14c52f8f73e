/*
 * Links the two fields to their setters: numToShow becomes a 64-bit Unsigned field and choiceData
 * a List, since its class derives from QuilloDataArray. That class must be complete here, hence
 * the include.
 */
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguation.h"

#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceDataArray.h"

const QuilloClass& QuilloDataQuilloServerDisambiguation::classDescriptor() {
    static const QuilloClassOf<QuilloDataQuilloServerDisambiguation> descriptor(
        "QuilloDataQuilloServerDisambiguation", &QuilloData::classDescriptor(),
        {
            QuilloField::make("numToShow", &QuilloDataQuilloServerDisambiguation::setNumToShow),
            QuilloField::make("choiceData", &QuilloDataQuilloServerDisambiguation::setChoiceData),
        });
    return descriptor;
}
