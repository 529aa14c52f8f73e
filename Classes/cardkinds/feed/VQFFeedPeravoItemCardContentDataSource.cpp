/*
 * Builds the content of a feed artist or album card: the XML attributes give the blur colour and
 * the picture's address, and parsed data objects are routed by their type. An artist and an album
 * share the one item slot, so the later one replaces the earlier. Types not handled here go to the
 * base class.
 */
#include "Classes/cardkinds/feed/VQFFeedPeravoItemCardContentDataSource.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/ui/UIColor+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"

#include <algorithm>

namespace {
const bool kVQFFeedPeravoItemCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFFeedPeravoItemCardContentDataSource>(
        VQFFeedPeravoItemCardContentDataSource::kClassName);
} // namespace

void VQFFeedPeravoItemCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    if (auto color = attributeText(attributes, "blur_color"); color && !color->empty()) {
        // The colour parser gets "ch," and the value without its "#": "#ff8800" becomes
        // "ch,ff8800". An absent or empty attribute leaves blurColor_ as it was.
        std::erase(*color, '#');
        blurColor_ = vqf_colorFromString("ch," + *color);
    }
    if (auto image = attributeText(attributes, "image")) imageURL_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*image);
}

void VQFFeedPeravoItemCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    switch (dataObject->dataType()) {
    case VQFDataObjectDataTypeArtists:
        if (auto artist = VQFPageObjectAs<PeravoArtist>(dataObject->dataObject())) {
            item_ = std::move(artist);
            return;
        }
        // The type said artists but the cast failed: break, unlike the return above, leads to the
        // base class call after the switch.
        break;
    case VQFDataObjectDataTypeAlbums:
        if (auto album = VQFPageObjectAs<PeravoAlbum>(dataObject->dataObject())) {
            item_ = std::move(album);
            return;
        }
        break;
    case VQFDataObjectDataTypeExternalLinks:
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
            // Links are told apart by name. One with another name, or with none, is stored nowhere
            // and does not reach the base class either.
            const auto name = dataObject->name().value_or("");
            if (name == "tap_destination")
                tapDestination_ = std::move(link);
            else if (name == "buy_destination")
                buyDestination_ = std::move(link);
            return;
        }
        break;
    default: break;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
