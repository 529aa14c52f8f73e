/*
 * Keeps the one artist of the single artist card, taken from a parsed object, a newer content or
 * an archive. Updating and archiving run the base's part first, while parsing turns to the base
 * just for objects not taken here.
 */
#include "Classes/cardkinds/item/VQFSingleArtistCardContentDataSource.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kVQFSingleArtistCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFSingleArtistCardContentDataSource>(
        VQFSingleArtistCardContentDataSource::kClassName);
} // namespace

void VQFSingleArtistCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeArtists) {
        // An artists object may hold something other than one artist, such as a list. It then
        // falls through to the base and the earlier artist stays.
        if (auto artist = VQFPageObjectAs<PeravoArtist>(dataObject->dataObject())) {
            artist_ = std::move(artist);
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFSingleArtistCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // A null or different kind of content fails the cast and leaves the artist alone. Otherwise
    // both contents share the same artist object.
    if (auto single = std::dynamic_pointer_cast<VQFSingleArtistCardContentDataSource>(other); single && single->artist_)
        artist_ = single->artist_;
}

void VQFSingleArtistCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    coder.encodeObject(artist_, "artist");
}

void VQFSingleArtistCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    artist_ = coder.decodeObjectOfClass<PeravoArtist>("artist");
}
