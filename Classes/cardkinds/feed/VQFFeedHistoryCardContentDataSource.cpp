/*
 * Reads the two limits of the feed history card from its XML attributes, after the base class has
 * read its own, and registers the class by name.
 */
#include "Classes/cardkinds/feed/VQFFeedHistoryCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFFeedHistoryCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFFeedHistoryCardContentDataSource>(
        VQFFeedHistoryCardContentDataSource::kClassName);
} // namespace

// queries_ is not touched here: the searches come separately, through setQueries.
void VQFFeedHistoryCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    historyLength_ = attributeInteger(attributes, "history_length");
    maximumItems_ = attributeInteger(attributes, "num_of_items");
}
