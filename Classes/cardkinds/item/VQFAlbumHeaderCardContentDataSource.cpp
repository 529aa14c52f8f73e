/*
 * Registers the album header's content by name and sorts parsed data objects: a tag is kept here,
 * and the rest go to the base.
 */
#include "Classes/cardkinds/item/VQFAlbumHeaderCardContentDataSource.h"

#include "Classes/Model/VQFTag.h"
#include "Classes/cardkinds/item/VQFArtistHeaderCardContentDataSource.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFAlbumHeaderCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFAlbumHeaderCardContentDataSource>(
        VQFAlbumHeaderCardContentDataSource::kClassName);
} // namespace

void VQFAlbumHeaderCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    // The test is the artist header's own, so both headers accept the same objects. Null input
    // yields no tag and reaches the base.
    if (auto tag = dataObject ? VQFArtistHeaderCardContentDataSource::headerTagOfDataObject(*dataObject) : nullptr) {
        headerTag_ = std::move(tag);
        return;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
