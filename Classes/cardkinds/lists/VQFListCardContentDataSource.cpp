/*
 * Fills a list card from XML attributes, parsed page objects, a newer copy of the card or an
 * archive. The parsed object's type decides whether it becomes the item list or one of three named
 * links; whatever is not taken here goes to the base class. items_ is optional throughout: unset
 * means no list has arrived, while an empty list is a real result and replaces older items.
 */
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// Registered at load time, so that an archived card can be recreated from its class name.
const bool kVQFListCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFListCardContentDataSource>(VQFListCardContentDataSource::kClassName);

// The catalogue items of a list's objects, in order.
std::optional<VQFListCardContentDataSource::Items> itemsOf(const VQFArrayData& objects) {
    // A null list gives no value, not an empty list, so the caller keeps what it had.
    if (const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&objects))
        return *list ? std::optional((*list)->array()) : std::nullopt;
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&objects)) {
        VQFListCardContentDataSource::Items items;
        // Objects that are not catalogue items are dropped, so the result can be shorter than the
        // array, or empty.
        for (const auto& object : *array)
            if (auto item = std::dynamic_pointer_cast<PeravoItem>(object)) items.push_back(std::move(item));
        return items;
    }
    return std::nullopt;
}
} // namespace

void VQFListCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    listUpdateURL_ = attributeText(attributes, "list_update_url");
    // The attribute's presence is tested first, so a missing one keeps the member's current value
    // instead of turning it into false or 0.
    if (auto show = attributeText(attributes, "show_buy")) showBuyButton_ = attributeBool(attributes, "show_buy");
    if (attributeText(attributes, "num_items_to_display"))
        numberOfItemsToDisplay_ = attributeInteger(attributes, "num_items_to_display");
}

void VQFListCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    switch (dataObject->dataType()) {
    case VQFDataObjectDataTypeTracks:
    case VQFDataObjectDataTypeArtists:
    case VQFDataObjectDataTypeVideos:
    case VQFDataObjectDataTypeAlbums:
    case VQFDataObjectDataTypeItems:
        if (auto list = VQFPageObjectAs<VQFDataObjectList>(dataObject->dataObject())) {
            totalItemCount_ = list->totalCount();
            dataType_ = list->dataType();
            // Total and type are taken over even when the objects hold no usable list and the old
            // items stay.
            if (auto items = itemsOf(list->dataObjects())) items_ = std::move(items);
            return;
        }
        break;
    case VQFDataObjectDataTypeExternalLinks:
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
            const std::string name = dataObject->name().value_or("");
            if (name == "tap_destination")
                tapDestination_ = link;
            else if (name == "detailed_masthead")
                mastHead_ = link;
            else if (name == "minimasthead")
                miniMastHead_ = link;
            // A link with an unknown name also ends here: it is not stored and does not reach the
            // base class.
            return;
        }
        break;
    default: break;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFListCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    if (auto list = std::dynamic_pointer_cast<VQFListCardContentDataSource>(other)) {
        // Items are replaced only if the other card has a list, but the total is copied
        // regardless.
        if (list->items_) items_ = list->items_;
        totalItemCount_ = list->totalItemCount_;
    }
}

// Appends a further batch at the end without looking for duplicates; totalItemCount_ does not
// change.
void VQFListCardContentDataSource::addItems(const Items& items) {
    if (!items_) items_ = Items{};
    items_->insert(items_->end(), items.begin(), items.end());
    forgetXMLRange();
}

void VQFListCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // An unset list writes no key, which keeps it distinct from an empty one after decoding.
    if (items_) coder.encodeObject(platform::ArchiveNode::fromObjects(*items_), "items");
    coder.encodeInt64(std::int64_t(totalItemCount_), "totalItemCount");
}

void VQFListCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    if (auto items = coder.decodeArrayOfObjectsOfClass<PeravoItem>("items")) items_ = std::move(*items);
    const std::int64_t total = coder.decodeInt64("totalItemCount");
    // The count is unsigned, so a negative stored value becomes 0; cast directly, -1 would turn
    // into a huge total.
    totalItemCount_ = total > 0 ? std::uint64_t(total) : 0;
}
