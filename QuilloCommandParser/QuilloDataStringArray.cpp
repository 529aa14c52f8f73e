/*
 * Describes a list whose elements have the kind Text.
 */
#include "QuilloCommandParser/QuilloDataStringArray.h"

const QuilloClass& QuilloDataStringArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataStringArray> descriptor("QuilloDataStringArray", &QuilloDataArray::classDescriptor(), {},
                                                                 [] {
                                                                     QuilloClassHooks hooks;
                                                                     // Only the kind is given, so the class function
                                                                     // keeps its default; texts are not objects with a
                                                                     // field table to point to.
                                                                     hooks.childClass = {QuilloElementClass::Kind::Text};
                                                                     return hooks;
                                                                 }());
    return descriptor;
}
