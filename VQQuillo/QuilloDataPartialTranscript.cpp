/*
 * Builds the descriptor that ties each field name of a partial transcript to its setter, with the
 * QuilloData descriptor as parent.
 */
#include "VQQuillo/QuilloDataPartialTranscript.h"

const QuilloClass& QuilloDataPartialTranscript::classDescriptor() {
    // Built once, at the first call, and shared afterwards; a new field needs an entry here as
    // well as its setter.
    static const QuilloClassOf<QuilloDataPartialTranscript> descriptor(
        "QuilloDataPartialTranscript", &QuilloData::classDescriptor(),
        {
            QuilloField::make("format", &QuilloDataPartialTranscript::setFormat),
            QuilloField::make("formatVersion", &QuilloDataPartialTranscript::setFormatVersion),
            QuilloField::make("partialTranscript", &QuilloDataPartialTranscript::setPartialTranscript),
            QuilloField::make("durationMS", &QuilloDataPartialTranscript::setDurationMS),
            QuilloField::make("done", &QuilloDataPartialTranscript::setDone),
            QuilloField::make("safeToStopAudio", &QuilloDataPartialTranscript::setSafeToStopAudio),
        });
    return descriptor;
}
