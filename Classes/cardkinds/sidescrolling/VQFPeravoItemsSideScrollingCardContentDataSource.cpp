/*
 * Holds the items and links of a side-scrolling card and brings the different forms they arrive in
 * to one object list, items_. Attributes set the display options, setParsedDataObject sorts each
 * data object by its type, and updateWithDataSourceObject takes over newer items from another
 * content object. promoteExternalLinkWithID reorders the list afterwards and therefore needs the
 * items to be there already.
 */
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

#include <algorithm>

namespace {
const bool kVQFPeravoItemsSideScrollingCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFPeravoItemsSideScrollingCardContentDataSource>(
        VQFPeravoItemsSideScrollingCardContentDataSource::kClassName);

using SideScrollingObjects = std::vector<std::shared_ptr<platform::Archivable>>;
} // namespace

void VQFPeravoItemsSideScrollingCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    recentTapFirst_ = attributeBool(attributes, "recent_tap_first");
    // An absent attribute leaves the member as it was, which is not the same as setting it to the
    // integer read from a missing value.
    if (attributes.find("num_items_to_display") != attributes.end())
        numberOfItemsToDisplay_ = attributeInteger(attributes, "num_items_to_display");
}

void VQFPeravoItemsSideScrollingCardContentDataSource::updateWithDataSourceObject(
    const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    if (auto same = std::dynamic_pointer_cast<VQFPeravoItemsSideScrollingCardContentDataSource>(other))
        if (same->items_) items_ = same->items_;
}

void VQFPeravoItemsSideScrollingCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    switch (dataObject->dataType()) {
    case VQFDataObjectDataTypeTracks:
    case VQFDataObjectDataTypeArtists:
    case VQFDataObjectDataTypeAlbums:
    case VQFDataObjectDataTypeItems:
        // An object of these types that is no data object list leaves the switch and goes to the
        // base class.
        if (auto list = VQFPageObjectAs<VQFDataObjectList>(dataObject->dataObject())) {
            if (const auto* itemList = std::get_if<std::shared_ptr<PeravoItemList>>(&list->dataObjects())) {
                // The objects flattened, the server's total kept: it decides the view-all tile.
                items_ = VQFDataObjectList::initWithPeravoItemList(*itemList);
                items_->setTotalCount(list->totalCount());
            } else
                items_ = list;
            return;
        }
        break;
    // Nothing of this type reaches the base class. A single link is stored by its name, and one
    // with an unknown name is dropped; an array of objects becomes the card's items whatever its
    // name.
    case VQFDataObjectDataTypeExternalLinks: {
        const std::string name = dataObject->name().value_or("");
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
            if (name == "tap_destination")
                tapDestination_ = link;
            else if (name == "detailed_masthead")
                mastHead_ = link;
            else if (name == "minimasthead")
                miniMastHead_ = link;
            return;
        }
        if (const auto* array = std::any_cast<SideScrollingObjects>(&dataObject->dataObject())) {
            items_ = VQFDataObjectList::initWithArray(*array);
            return;
        }
        return;
    }
    default: break;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

// Moves the link with this ID to the front and keeps the order of the rest. An unknown ID, a link
// already in front or a list of another form changes nothing.
void VQFPeravoItemsSideScrollingCardContentDataSource::promoteExternalLinkWithID(const std::string& linkID) {
    if (!items_) return;
    const auto* objects = std::get_if<SideScrollingObjects>(&items_->dataObjects());
    if (!objects) return;
    // Works on a copy because the list may be shared with another content object, whose order must
    // not change.
    SideScrollingObjects reordered = *objects;
    auto found = std::find_if(reordered.begin(), reordered.end(), [&](const auto& object) {
        auto link = std::dynamic_pointer_cast<PeravoExternalLink>(object);
        return link && link->ID() == linkID;
    });
    if (found == reordered.end() || found == reordered.begin()) return;
    // Rotating just the range up to the found link shifts those before it by one: for A, B, C, D
    // and the ID of C the result is C, A, B, D.
    std::rotate(reordered.begin(), found, found + 1);
    items_ = VQFDataObjectList::initWithArray(std::move(reordered));
}
