/*
 * Fills a feed video card's content: attributes give the item's ID and type and the picture size,
 * parsed data objects give the video and up to two links. Video and link objects end here even
 * when they cannot be used; other types go to the base class.
 */
#include "Classes/cardkinds/feed/VQFFeedVideoCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFFeedVideoCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFFeedVideoCardContentDataSource>(VQFFeedVideoCardContentDataSource::kClassName);
} // namespace

void VQFFeedVideoCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    itemID_ = attributeText(attributes, "item_id");
    itemType_ = attributeText(attributes, "item_type");
    imageWidth_ = attributeInt(attributes, "image_width");
    imageHeight_ = attributeInt(attributes, "image_height");
}

void VQFFeedVideoCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    switch (dataObject->dataType()) {
    case VQFDataObjectDataTypeVideos:
        // A failed cast keeps the video that was there before.
        if (auto video = VQFPageObjectAs<PeravoVideo>(dataObject->dataObject())) video_ = std::move(video);
        return;
    case VQFDataObjectDataTypeExternalLinks: {
        auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject());
        // Tested before the name, so a null link cannot overwrite a destination that is already
        // set.
        if (!link) return;
        // The name picks the slot; a link with neither name, or with no name, changes nothing.
        const auto name = dataObject->name().value_or("");
        if (name == "tap_destination")
            tapDestination_ = std::move(link);
        else if (name == "buy_destination")
            buyDestination_ = std::move(link);
        return;
    }
    default: VQFCardContentDataSource::setParsedDataObject(dataObject);
    }
}
