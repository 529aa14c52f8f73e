/*
 * Links three fields to setters, from whose argument types domain and domainUniqueID get the kind
 * Text and creditsUsed the kind Floating; the parent is QuilloData and no hooks are given.
 */
#include "QuilloCommandParser/QuilloDataQuilloServerDomainUsage.h"

const QuilloClass& QuilloDataQuilloServerDomainUsage::classDescriptor() {
    static const QuilloClassOf<QuilloDataQuilloServerDomainUsage> descriptor(
        "QuilloDataQuilloServerDomainUsage", &QuilloData::classDescriptor(),
        {
            QuilloField::make("domain", &QuilloDataQuilloServerDomainUsage::setDomain),
            QuilloField::make("domainUniqueID", &QuilloDataQuilloServerDomainUsage::setDomainUniqueID),
            QuilloField::make("creditsUsed", &QuilloDataQuilloServerDomainUsage::setCreditsUsed),
        });
    return descriptor;
}
