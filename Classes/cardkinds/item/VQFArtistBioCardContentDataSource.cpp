/*
 * Registers the artist biography content class with the archive registry under its class name
 * during static initialisation.
 */
#include "Classes/cardkinds/item/VQFArtistBioCardContentDataSource.h"

#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFArtistBioCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFArtistBioCardContentDataSource>(VQFArtistBioCardContentDataSource::kClassName);
} // namespace
