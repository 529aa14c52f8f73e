/*
 * Describes a list without fields of its own whose elements are nugget objects; the element
 * descriptor is passed as a function, so it is not built here.
 */
#include "QuilloCommandParser/QuilloDataInformationNuggetArray.h"

#include "QuilloCommandParser/QuilloDataInformationNugget.h"

const QuilloClass& QuilloDataInformationNuggetArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataInformationNuggetArray> descriptor(
        "QuilloDataInformationNuggetArray", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &QuilloDataInformationNugget::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
