#include "QuilloCommandParser/QuilloDataCommandResultArray.h"

#include "QuilloCommandParser/QuilloDataCommandResult.h"

const QuilloClass& QuilloDataCommandResultArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataCommandResultArray> descriptor(
        "QuilloDataCommandResultArray", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &QuilloDataCommandResult::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
