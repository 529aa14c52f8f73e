/*
 * Describes the list of choices by naming the class of its elements; it adds no fields.
 */
#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceDataArray.h"

#include "QuilloCommandParser/QuilloDataQuilloServerDisambiguationChoiceData.h"

const QuilloClass& QuilloDataQuilloServerDisambiguationChoiceDataArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataQuilloServerDisambiguationChoiceDataArray> descriptor(
        "QuilloDataQuilloServerDisambiguationChoiceDataArray", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            // Passing the function itself, not its result, means the element descriptor is not
            // requested while these hooks are being filled.
            hooks.childClass = {QuilloElementClass::Kind::Object,
                                &QuilloDataQuilloServerDisambiguationChoiceData::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
