/*
 * Fills a feed track card's content from XML attributes and from parsed data objects. Tracks and
 * external links are settled here, whether or not they can be used; other types go to the base
 * class.
 */
#include "Classes/cardkinds/feed/VQFFeedTrackCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFFeedTrackCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFFeedTrackCardContentDataSource>(VQFFeedTrackCardContentDataSource::kClassName);
} // namespace

void VQFFeedTrackCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    autoplay_ = attributeBool(attributes, "autoplay");
    image_ = attributeText(attributes, "image");
    imageWidth_ = attributeInt(attributes, "image_width");
    imageHeight_ = attributeInt(attributes, "image_height");
}

void VQFFeedTrackCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    switch (dataObject->dataType()) {
    case VQFDataObjectDataTypeTracks:
        // A list where one song belongs is no song.
        if (auto track = VQFPageObjectAs<PeravoTrack>(dataObject->dataObject())) track_ = std::move(track);
        // Reached after a failed cast too: the earlier track then stays, and the base class is not
        // offered the object.
        return;
    case VQFDataObjectDataTypeExternalLinks:
        // A missing name reads as "" and so does not match. The name is tested first, so links
        // with other names are not even cast.
        if (dataObject->name().value_or("") == "tap_destination")
            if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) tapDestination_ = std::move(link);
        return;
    default: VQFCardContentDataSource::setParsedDataObject(dataObject);
    }
}
