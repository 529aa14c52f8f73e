/*
 * Keeps the multiple-artist card's list through parsing, updates and archiving. Artists objects
 * stop here, while others go on to the base. The list is archived through the shared list helpers,
 * which write its objects as an array.
 */
#include "Classes/cardkinds/item/VQFMultipleArtistCardContentDataSource.h"

#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/VQFDataObjectListArchive.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFMultipleArtistCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFMultipleArtistCardContentDataSource>(
        VQFMultipleArtistCardContentDataSource::kClassName);
} // namespace

void VQFMultipleArtistCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeArtists) {
        // A payload that yields no list leaves the earlier artists in place, and the object is
        // still held back from the base.
        if (auto list = VQFDataObjectListFromPageObject(dataObject->dataObject())) artists_ = std::move(list);
        return;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFMultipleArtistCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // The test reads the newer content's title, not its list, so artists in an untitled content
    // are ignored.
    if (auto newer = std::dynamic_pointer_cast<VQFMultipleArtistCardContentDataSource>(other); newer && newer->title())
        artists_ = newer->artists_;
}

void VQFMultipleArtistCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    VQFEncodeDataObjectList(coder, artists_, "artists");
}

void VQFMultipleArtistCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    // Replaces the list even when the archive has none under the key.
    artists_ = VQFDecodeDataObjectList(coder, "artists");
}
