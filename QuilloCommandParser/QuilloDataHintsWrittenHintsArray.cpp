/*
 * Builds, once on the first call, the descriptor of a list whose elements are
 * QuilloDataHintsWrittenHints objects; the empty braces mean the list adds no fields of its own.
 */
#include "QuilloCommandParser/QuilloDataHintsWrittenHintsArray.h"

#include "QuilloCommandParser/QuilloDataHintsWrittenHints.h"

const QuilloClass& QuilloDataHintsWrittenHintsArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataHintsWrittenHintsArray> descriptor(
        "QuilloDataHintsWrittenHintsArray", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &QuilloDataHintsWrittenHints::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
