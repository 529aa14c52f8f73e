/*
 * Describes a list whose elements have the kind URL, with no fields of its own and no element
 * class.
 */
#include "QuilloCommandParser/QuilloDataURLArray.h"

const QuilloClass& QuilloDataURLArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataURLArray> descriptor("QuilloDataURLArray", &QuilloDataArray::classDescriptor(), {}, [] {
        QuilloClassHooks hooks;
        hooks.childClass = {QuilloElementClass::Kind::URL};
        return hooks;
    }());
    return descriptor;
}
