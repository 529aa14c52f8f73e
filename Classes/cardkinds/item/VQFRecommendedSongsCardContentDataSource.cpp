/*
 * Holds the recommended songs, the row count and the full list's masthead. Parsed tracks and
 * external links are taken here without the base seeing them; other objects go to the base. Songs
 * pass through an archive as a plain array and become a new list on decoding, while an update
 * shares the newer content's list.
 */
#include "Classes/cardkinds/item/VQFRecommendedSongsCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFRecommendedSongsCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFRecommendedSongsCardContentDataSource>(
        VQFRecommendedSongsCardContentDataSource::kClassName);

// Copies the pointers, not the objects, from either form of list. A null item list gives an empty
// array.
std::vector<std::shared_ptr<platform::Archivable>> objectsOf(const VQFDataObjectList& list) {
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list.dataObjects())) return *array;
    std::vector<std::shared_ptr<platform::Archivable>> objects;
    if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list.dataObjects()); items && *items)
        objects.assign((*items)->array().begin(), (*items)->array().end());
    return objects;
}
} // namespace

void VQFRecommendedSongsCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    const auto count = attributeText(attributes, "num_items_to_display");
    // An attribute that is present but empty counts as missing: "5" gives 5, while an empty text
    // and no attribute both give -1.
    numberOfItemsToDisplay_ = count && !count->empty() ? attributeInteger(attributes, "num_items_to_display") : -1;
}

void VQFRecommendedSongsCardContentDataSource::updateWithDataSourceObject(
    const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    auto newer = std::dynamic_pointer_cast<VQFRecommendedSongsCardContentDataSource>(other);
    // The songs decide for both fields. Without a song list in the newer content the masthead
    // stays as well; with one, the masthead is replaced even by none. The test is on the pointer,
    // so an empty list still counts as songs.
    if (!newer || !newer->recommendedSongs_) return;
    recommendedSongs_ = newer->recommendedSongs_;
    masthead_ = newer->masthead_;
}

void VQFRecommendedSongsCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // No list leaves the key out, while an empty list is written as an empty array.
    if (recommendedSongs_)
        coder.encodeObject(platform::ArchiveNode::fromObjects(objectsOf(*recommendedSongs_)), "recommendedSongs");
    coder.encodeObject(masthead_, "masthead");
}

void VQFRecommendedSongsCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    // The archive holds no count, so a restored content reports 0, which differs from the -1 of a
    // missing attribute.
    numberOfItemsToDisplay_ = 0;
    if (auto songs = coder.decodeArrayOfObjectsOfClass<platform::Archivable>("recommendedSongs"))
        recommendedSongs_ = VQFDataObjectList::initWithArray(std::move(*songs));
    masthead_ = coder.decodeObjectOfClass<PeravoExternalLink>("masthead");
}

void VQFRecommendedSongsCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeTracks) {
        // Stored without a test: a tracks object that holds no list clears the earlier songs. The
        // masthead below behaves the same way.
        recommendedSongs_ = VQFPageObjectAs<VQFDataObjectList>(dataObject->dataObject());
        return;
    }
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
        masthead_ = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject());
        return;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
