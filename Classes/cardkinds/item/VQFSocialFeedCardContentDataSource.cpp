/*
 * Collects the social cards' channels and link from parsed objects, and carries the channels
 * through updates and archives. An object is kept from the base once its type and payload both
 * fit; a mismatch goes on to the base and changes neither field.
 */
#include "Classes/cardkinds/item/VQFSocialFeedCardContentDataSource.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFSocialFeedCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFSocialFeedCardContentDataSource>(
        VQFSocialFeedCardContentDataSource::kClassName);
} // namespace

void VQFSocialFeedCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeArtistSocialChannels) {
        // The payload must be exactly this vector type, since any_cast does no conversion; on
        // another type it gives null and does not throw.
        if (const auto* array = std::any_cast<Channels>(&dataObject->dataObject())) {
            socialChannels_ = *array;
            return;
        }
    }
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
            externalLink_ = std::move(link);
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFSocialFeedCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // Tests whether channels were set, not whether there are some: a newer content with an empty
    // array clears the channels, and one with none set keeps them.
    if (auto newer = std::dynamic_pointer_cast<VQFSocialFeedCardContentDataSource>(other); newer && newer->socialChannels_)
        socialChannels_ = newer->socialChannels_;
}

void VQFSocialFeedCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // Channels that were never set leave the key out, so an empty array and no channels stay
    // distinct in what is written.
    if (socialChannels_) coder.encodeObject(platform::ArchiveNode::fromObjects(*socialChannels_), "socialChannels");
}

void VQFSocialFeedCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    socialChannels_ = coder.decodeArrayOfObjectsOfClass<platform::Archivable>("socialChannels");
}
