/*
 * Holds the links that feed the premium-row and offer cards, taken from parsed external-link data,
 * from newer content or from an archive. Parsed data comes as an array or as one link, and both
 * end up in the same vector, with a flag telling which form it was. Data of other types, or in a
 * form not recognised here, goes on to the base class.
 */
#include "Classes/cardkinds/sidescrolling/VQFPremiumRowsContentDataSource.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFPremiumRowsContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFPremiumRowsContentDataSource>(VQFPremiumRowsContentDataSource::kClassName);
} // namespace

void VQFPremiumRowsContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
        const auto& object = dataObject->dataObject();
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the
        // single-link form can be tried next.
        if (const auto* array = std::any_cast<std::vector<std::shared_ptr<platform::Archivable>>>(&object)) {
            premiumRows_.clear();
            // Members that are not links are dropped: three members with one of another class give
            // two rows. An array of one link still counts as an array, so the flag stays false.
            for (const auto& member : *array)
                if (auto link = std::dynamic_pointer_cast<PeravoExternalLink>(member)) premiumRows_.push_back(std::move(link));
            single_ = false;
            return;
        }
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(object)) {
            premiumRows_ = {std::move(link)};
            single_ = true;
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFPremiumRowsContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // An empty newer list keeps the present rows, so an update without links does not blank the
    // card.
    if (auto newer = std::dynamic_pointer_cast<VQFPremiumRowsContentDataSource>(other); newer && !newer->premiumRows_.empty())
        premiumRows_ = newer->premiumRows_;
}

void VQFPremiumRowsContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    coder.encodeObject(platform::ArchiveNode::fromObjects(premiumRows_), "premiumRows");
}

void VQFPremiumRowsContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    // The key must match the one in encodeWithCoder; when nothing can be decoded under it, the
    // rows become empty.
    premiumRows_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("premiumRows").value_or(Links{});
}
