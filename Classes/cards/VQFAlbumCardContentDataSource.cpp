/*
 * Enters this card data source in the archivable registry under the same name that className()
 * reports.
 */
#include "Classes/cards/VQFAlbumCardContentDataSource.h"

#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kRegistered =
    platform::ArchivableRegistry::registerClass<VQFAlbumCardContentDataSource>(VQFAlbumCardContentDataSource::kClassName);
} // namespace

std::string VQFAlbumCardContentDataSource::className() const { return kClassName; }
