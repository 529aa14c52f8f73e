/*
 * Gives the class three bindable fields, two of kind Text and a confidenceScore of kind Floating
 * with 64 bits, as follows from the setters' argument types; no hooks are passed.
 */
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceData.h"

const QuilloClass& QuilloDataQuilloServerDisambiguationChoiceData::classDescriptor() {
    static const QuilloClassOf<QuilloDataQuilloServerDisambiguationChoiceData> descriptor(
        "QuilloDataQuilloServerDisambiguationChoiceData", &QuilloData::classDescriptor(),
        {
            QuilloField::make("transcription", &QuilloDataQuilloServerDisambiguationChoiceData::setTranscription),
            QuilloField::make("confidenceScore", &QuilloDataQuilloServerDisambiguationChoiceData::setConfidenceScore),
            QuilloField::make("fixedTranscription", &QuilloDataQuilloServerDisambiguationChoiceData::setFixedTranscription),
        });
    return descriptor;
}
