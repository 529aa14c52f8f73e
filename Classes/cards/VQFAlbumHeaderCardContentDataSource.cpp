/*
 * Keeps the header tag found in a parsed data object and leaves other objects to the base class.
 * The tag test belongs to the artist header's data source, so a change there also affects this
 * card.
 */
#include "Classes/cards/VQFAlbumHeaderCardContentDataSource.h"

#include "Classes/cards/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cards/VQFTag.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFAlbumHeaderCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFAlbumHeaderCardContentDataSource>(
        VQFAlbumHeaderCardContentDataSource::kClassName);
} // namespace

void VQFAlbumHeaderCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    // A null object yields no tag and reaches the base class, which ignores it.
    if (auto tag = dataObject ? VQFArtistHeaderCardContentDataSource::headerTagOfDataObject(*dataObject) : nullptr) {
        headerTag_ = std::move(tag);
        return;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
