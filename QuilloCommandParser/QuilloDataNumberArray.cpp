/*
 * Describes a list of numbers: the element kind is Number and, unlike in the object lists, no
 * class function goes with it. The descriptor is built once, on the first call.
 */
#include "QuilloCommandParser/QuilloDataNumberArray.h"

const QuilloClass& QuilloDataNumberArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataNumberArray> descriptor("QuilloDataNumberArray", &QuilloDataArray::classDescriptor(), {},
                                                                 [] {
                                                                     QuilloClassHooks hooks;
                                                                     hooks.childClass = {QuilloElementClass::Kind::Number};
                                                                     return hooks;
                                                                 }());
    return descriptor;
}
