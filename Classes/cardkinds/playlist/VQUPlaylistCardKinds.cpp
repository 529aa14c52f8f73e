/*
 * Makes the playlist cards available by class name: the content classes are registered here with
 * their factories, while each controller installs itself. The collection controller's factory
 * accepts only the matching content class, so both halves of a kind are needed.
 */
#include "Classes/cardkinds/playlist/VQUPlaylistCardKinds.h"

#include "Classes/cardkinds/playlist/VQFPlaylistCardContentDataSource.h"
#include "Classes/cardkinds/playlist/VQFPlaylistCollectionCardContentDataSource.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCardController.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCollectionCardController.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"

void VQUPlaylistCardKinds::registerKinds() {
    // The factory makes a new content object on each call, so cards made through it share none.
    VQFCardContentDataSourceRegistry::registerClass(VQFPlaylistCardContentDataSource::kClassName,
                                                    [] { return std::make_shared<VQFPlaylistCardContentDataSource>(); });
    VQFCardContentDataSourceRegistry::registerClass(VQFPlaylistCollectionCardContentDataSource::kClassName, [] {
        return std::make_shared<VQFPlaylistCollectionCardContentDataSource>();
    });
    VQUPlaylistCardController::install();
    VQUPlaylistCollectionCardController::install();
}
