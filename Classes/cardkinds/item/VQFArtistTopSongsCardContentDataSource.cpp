/*
 * Gives the artist top-songs card its tracks and row count. The count comes from the card's XML
 * attributes; the tracks come from a parsed tracks object, a newer content or an archive. Each
 * override runs the base's version first and then handles its own part, so the base sees tracks
 * objects too.
 */
#include "Classes/cardkinds/item/VQFArtistTopSongsCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/VQFDataObjectListArchive.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFArtistTopSongsCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFArtistTopSongsCardContentDataSource>(
        VQFArtistTopSongsCardContentDataSource::kClassName);

// The list holds either a plain array or an item list, so both forms are tested. A null item list
// counts as empty, as does any other form.
bool topSongsListHasObjects(const VQFDataObjectList& list) {
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list.dataObjects()))
        return !array->empty();
    if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list.dataObjects()))
        return *items && !(*items)->array().empty();
    return false;
}
} // namespace

void VQFArtistTopSongsCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    // The text is looked up first to tell a missing attribute from a number: "5" gives 5, no
    // attribute gives -1.
    numberOfItemsToDisplay_ =
        attributeText(attributes, "num_items_to_display") ? attributeInteger(attributes, "num_items_to_display") : -1;
}

void VQFArtistTopSongsCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    VQFCardContentDataSource::setParsedDataObject(dataObject);
    if (!dataObject || dataObject->dataType() != VQFDataObjectDataTypeTracks) return;
    // A tracks object that yields no list leaves the earlier tracks in place.
    if (auto list = VQFDataObjectListFromPageObject(dataObject->dataObject())) tracks_ = std::move(list);
}

void VQFArtistTopSongsCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // The cast gives null for a null or different kind of content, which then changes nothing
    // here. On success both contents share one list.
    if (auto newer = std::dynamic_pointer_cast<VQFArtistTopSongsCardContentDataSource>(other);
        newer && newer->tracks_ && topSongsListHasObjects(*newer->tracks_))
        tracks_ = newer->tracks_;
}

void VQFArtistTopSongsCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    VQFEncodeDataObjectList(coder, tracks_, "tracks");
}

void VQFArtistTopSongsCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    // Assigned without a test, so an archive with no tracks array leaves this content with none.
    tracks_ = VQFDecodeDataObjectList(coder, "tracks");
}
