/*
 * Registers the album content class with the archive registry during static initialisation, under
 * the same name className() returns.
 */
#include "Classes/cardkinds/item/VQFAlbumCardContentDataSource.h"

#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFAlbumCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFAlbumCardContentDataSource>(VQFAlbumCardContentDataSource::kClassName);
} // namespace

std::string VQFAlbumCardContentDataSource::className() const { return kClassName; }
