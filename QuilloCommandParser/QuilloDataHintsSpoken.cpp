#include "QuilloCommandParser/QuilloDataHintsSpoken.h"

#include "QuilloCommandParser/QuilloDataEnumHintsSpokenPriority.h"

const QuilloClass& QuilloDataHintsSpoken::classDescriptor() {
    static const QuilloClassOf<QuilloDataHintsSpoken> descriptor(
        "QuilloDataHintsSpoken", &QuilloData::classDescriptor(),
        {
            QuilloField::make("text", &QuilloDataHintsSpoken::setText),
            QuilloField::make("priority", &QuilloDataHintsSpoken::setPriority),
        },
        [] {
            QuilloClassHooks hooks;
            hooks.enums = {{"priority", &QuilloDataEnumHintsSpokenPriority::descriptor}};
            return hooks;
        }());
    return descriptor;
}
