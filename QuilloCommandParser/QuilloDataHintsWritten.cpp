#include "QuilloCommandParser/QuilloDataHintsWritten.h"

#include "QuilloCommandParser/QuilloDataHintsWrittenHintsArray.h"

const QuilloClass& QuilloDataHintsWritten::classDescriptor() {
    static const QuilloClassOf<QuilloDataHintsWritten> descriptor(
        "QuilloDataHintsWritten", &QuilloData::classDescriptor(),
        {
            QuilloField::make("hints", &QuilloDataHintsWritten::setHints),
        });
    return descriptor;
}
