/*
 * Registers the playlist and playlist collection content sources under their class names, each
 * with a factory that makes a new source per call, and then installs the two matching card
 * controllers. Run install() before cards of these kinds are looked up by name.
 */
#include "Classes/cards/VQUPlaylistCardsInstaller.h"

#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFPlaylistCardContentDataSource.h"
#include "Classes/cards/VQFPlaylistCollectionCardContentDataSource.h"
#include "Classes/cards/VQUPlaylistCardController.h"
#include "Classes/cards/VQUPlaylistCollectionCardController.h"

void VQUPlaylistCardsInstaller::install() {
    VQFCardContentDataSourceRegistry::registerClass(VQFPlaylistCardContentDataSource::kClassName,
                                                    [] { return std::make_shared<VQFPlaylistCardContentDataSource>(); });
    VQFCardContentDataSourceRegistry::registerClass(VQFPlaylistCollectionCardContentDataSource::kClassName, [] {
        return std::make_shared<VQFPlaylistCollectionCardContentDataSource>();
    });
    VQUPlaylistCardController::install();
    VQUPlaylistCollectionCardController::install();
}
