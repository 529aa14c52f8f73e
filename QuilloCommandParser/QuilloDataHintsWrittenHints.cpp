#include "QuilloCommandParser/QuilloDataHintsWrittenHints.h"

#include "QuilloCommandParser/QuilloDataEnumHintsWrittenHintsPriority.h"

const QuilloClass& QuilloDataHintsWrittenHints::classDescriptor() {
    static const QuilloClassOf<QuilloDataHintsWrittenHints> descriptor(
        "QuilloDataHintsWrittenHints", &QuilloData::classDescriptor(),
        {
            QuilloField::make("text", &QuilloDataHintsWrittenHints::setText),
            QuilloField::make("priority", &QuilloDataHintsWrittenHints::setPriority),
        },
        [] {
            QuilloClassHooks hooks;
            hooks.enums = {{"priority", &QuilloDataEnumHintsWrittenHintsPriority::descriptor}};
            return hooks;
        }());
    return descriptor;
}
