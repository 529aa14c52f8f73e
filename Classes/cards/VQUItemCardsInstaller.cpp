/*
 * Tells the two card registries how to make contents and controllers, both keyed by class name.
 * install adds one maker per class, and nothing is built until a maker is called. The makers
 * capture nothing, so they depend on no state of the installer. For a controller the content comes
 * first: an existing content object is handed to the maker, which answers a controller or null.
 */
#include "Classes/cards/VQUItemCardsInstaller.h"

#include "Classes/cards/VQFAlbumCardContentDataSource.h"
#include "Classes/cards/VQFAlbumHeaderCardContentDataSource.h"
#include "Classes/cards/VQFArtistBioCardContentDataSource.h"
#include "Classes/cards/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cards/VQFArtistTopSongsCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFImageCardContentDataSource.h"
#include "Classes/cards/VQFLyricsCardContentDataSource.h"
#include "Classes/cards/VQFMultipleArtistCardContentDataSource.h"
#include "Classes/cards/VQFRecommendedSongsCardContentDataSource.h"
#include "Classes/cards/VQFSingleArtistCardContentDataSource.h"
#include "Classes/cards/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cards/VQFTextCardContentDataSource.h"
#include "Classes/cards/VQFTrackHeaderCardContentDataSource.h"
#include "Classes/cards/VQUAlbumHeaderCardController.h"
#include "Classes/cards/VQUAlbumTracksCardController.h"
#include "Classes/cards/VQUArtistHeaderCardController.h"
#include "Classes/cards/VQUArtistSocialCardController.h"
#include "Classes/cards/VQUArtistTopSongsCardController.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQULyricsCardController.h"
#include "Classes/cards/VQUMultipleArtistCardController.h"
#include "Classes/cards/VQUSingleArtistCardController.h"
#include "Classes/cards/VQUTextCardController.h"
#include "Classes/cards/VQUTrackHeaderCardController.h"

namespace {

// Content needs a kClassName and a constructor without arguments; a class lacking either fails to
// build.
template <typename Content>
void registerContent() {
    VQFCardContentDataSourceRegistry::registerClass(Content::kClassName, [] { return std::make_shared<Content>(); });
}

// A controller made only for its own kind of content.
template <typename Controller, typename Content>
void registerController() {
    VQUCardControllerRegistry::registerClass(
        Controller::kClassName,
        [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // The cast also accepts classes derived from Content, and a null content gives a null
            // controller.
            if (!std::dynamic_pointer_cast<Content>(content)) return nullptr;
            // The controller receives the pointer in its base type, so it has to cast again to
            // reach what only Content offers.
            return std::make_shared<Controller>(content);
        });
}

} // namespace

void VQUItemCardsInstaller::install() {
    registerContent<VQFTrackHeaderCardContentDataSource>();
    registerContent<VQFLyricsCardContentDataSource>();
    registerContent<VQFSingleArtistCardContentDataSource>();
    // This content and the two after it get a maker but no controller in this function.
    registerContent<VQFRecommendedSongsCardContentDataSource>();
    registerContent<VQFArtistBioCardContentDataSource>();
    registerContent<VQFImageCardContentDataSource>();
    registerController<VQUSingleArtistCardController, VQFSingleArtistCardContentDataSource>();
    registerController<VQUTrackHeaderCardController, VQFTrackHeaderCardContentDataSource>();
    registerController<VQULyricsCardController, VQFLyricsCardContentDataSource>();
    // From here on the controllers are paired with contents for which this function registers no
    // maker; only the three pairs above have both halves here.
    registerController<VQUArtistTopSongsCardController, VQFArtistTopSongsCardContentDataSource>();
    registerController<VQUAlbumTracksCardController, VQFAlbumCardContentDataSource>();
    registerController<VQUMultipleArtistCardController, VQFMultipleArtistCardContentDataSource>();
    registerController<VQUTextCardController, VQFTextCardContentDataSource>();
    registerController<VQUArtistHeaderCardController, VQFArtistHeaderCardContentDataSource>();
    registerController<VQUAlbumHeaderCardController, VQFAlbumHeaderCardContentDataSource>();
    registerController<VQUArtistSocialCardController, VQFSocialFeedCardContentDataSource>();
}
