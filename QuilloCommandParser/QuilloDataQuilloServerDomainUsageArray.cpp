/*
 * Describes a list whose elements are QuilloDataQuilloServerDomainUsage objects; the list adds no
 * fields, and the descriptor of its parent QuilloDataArray is fetched before this one is built.
 */
#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsageArray.h"

#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsage.h"

const QuilloClass& QuilloDataQuilloServerDomainUsageArray::classDescriptor() {
    static const QuilloClassOf<QuilloDataQuilloServerDomainUsageArray> descriptor(
        "QuilloDataQuilloServerDomainUsageArray", &QuilloDataArray::classDescriptor(), {}, [] {
            QuilloClassHooks hooks;
            hooks.childClass = {QuilloElementClass::Kind::Object, &QuilloDataQuilloServerDomainUsage::classDescriptor};
            return hooks;
        }());
    return descriptor;
}
