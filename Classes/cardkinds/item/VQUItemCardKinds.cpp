/*
 * At registration time this code runs once through two lists, filing one factory for each content
 * type and one for each controller type under that type's kClassName. No card or content is built
 * here; the registries keep the factories and use them later. A controller factory first checks
 * that the content it is handed has the type it was paired with, so a mismatched pair yields null
 * instead of a controller.
 */
#include "Classes/cardkinds/item/VQUItemCardKinds.h"

#include "Classes/cardkinds/item/VQFAlbumCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFAlbumHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistBioCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistTopSongsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFLyricsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFMultipleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFRecommendedSongsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFSingleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFTextCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFTrackHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUAlbumHeaderCardController.h"
#include "Classes/cardkinds/item/VQUAlbumTracksCardController.h"
#include "Classes/cardkinds/item/VQUArtistHeaderCardController.h"
#include "Classes/cardkinds/item/VQUArtistSocialCardController.h"
#include "Classes/cardkinds/item/VQUArtistTopSongsCardController.h"
#include "Classes/cardkinds/item/VQULyricsCardController.h"
#include "Classes/cardkinds/item/VQUMultipleArtistCardController.h"
#include "Classes/cardkinds/item/VQUSingleArtistCardController.h"
#include "Classes/cardkinds/item/VQUTextCardController.h"
#include "Classes/cardkinds/item/VQUTrackHeaderCardController.h"
#include "Classes/cardkinds/lists/VQFImageCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQUCardControllerRegistry.h"

namespace {

// Content must be default constructible, since the factory passes no arguments. The lambda
// captures nothing because the type is fixed at compile time.
template <typename Content>
void registerContent() {
    VQFCardContentDataSourceRegistry::registerClass(Content::kClassName, [] { return std::make_shared<Content>(); });
}

// A controller made only for its own kind of content.
template <typename Controller, typename Content>
void registerController() {
    // The lambda spells out its return type because its two returns, nullptr and a shared_ptr to
    // Controller, would otherwise deduce different types.
    VQUCardControllerRegistry::registerClass(
        Controller::kClassName,
        [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Null content fails this cast as well, so the controller constructor runs only with
            // content of type Content or a subclass. The controller still receives the base
            // pointer and narrows it again itself, as VQULyricsCardController::lyricsContent does.
            if (!std::dynamic_pointer_cast<Content>(content)) return nullptr;
            return std::make_shared<Controller>(content);
        });
}

} // namespace

// The two lists are independent and do not pair up line by line. The recommended songs, artist bio
// and image contents, for example, get no controller here, while the album content serves
// VQUAlbumTracksCardController. A new card kind needs its own entry for each side it adds.
void VQUItemCardKinds::registerKinds() {
    registerContent<VQFAlbumCardContentDataSource>();
    registerContent<VQFTextCardContentDataSource>();
    registerContent<VQFTrackHeaderCardContentDataSource>();
    registerContent<VQFLyricsCardContentDataSource>();
    registerContent<VQFSingleArtistCardContentDataSource>();
    registerContent<VQFRecommendedSongsCardContentDataSource>();
    registerContent<VQFArtistBioCardContentDataSource>();
    registerContent<VQFImageCardContentDataSource>();
    registerController<VQUSingleArtistCardController, VQFSingleArtistCardContentDataSource>();
    registerController<VQUTrackHeaderCardController, VQFTrackHeaderCardContentDataSource>();
    registerController<VQULyricsCardController, VQFLyricsCardContentDataSource>();
    registerController<VQUArtistTopSongsCardController, VQFArtistTopSongsCardContentDataSource>();
    registerController<VQUAlbumTracksCardController, VQFAlbumCardContentDataSource>();
    registerController<VQUMultipleArtistCardController, VQFMultipleArtistCardContentDataSource>();
    registerController<VQUTextCardController, VQFTextCardContentDataSource>();
    registerController<VQUArtistHeaderCardController, VQFArtistHeaderCardContentDataSource>();
    registerController<VQUAlbumHeaderCardController, VQFAlbumHeaderCardContentDataSource>();
    registerController<VQUArtistSocialCardController, VQFSocialFeedCardContentDataSource>();
}
