/*
 * Fills the hooks and registries through which the player code reaches this program's own classes.
 * Each maker is stored now and called later, so a service or view comes into being when something
 * asks for it. The one exception is the embedded player's site address, which is read from the
 * server settings while install runs. The log hook reads the navigation stack at the time of its
 * call.
 */
#include "Classes/player/VQDPlayerServicesHookup.h"

#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/player/VQDEmbeddedVideoSound.h"
#include "Classes/player/VQDQueryPlayerService.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/controls/VQDPlayerUIYouTubeControlsView.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDYouTubePlayer.h"
#include "PlayerSDK/VQDYouTubePlayerService.h"
#include "platform/ui/NavigationController.h"

namespace {

// The top screen of the central navigation, as the video player logs it.
std::optional<VQDYouTubePlayer::LogScreen> videoLogScreen() {
    // The central controller, its navigation and a top screen may each be missing; a gap at any
    // step ends in no log screen at all.
    auto controller = VQSession::sharedInstance()->vqController();
    auto navigation = controller ? controller->navigationController() : nullptr;
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!top) return std::nullopt;
    VQDYouTubePlayer::LogScreen screen{logGAEventPageIdentity(*top), std::nullopt};
    // Only a card page can carry a layout ID. For other screens, or a page whose controller or
    // attributes are not there yet, the page identity is logged alone.
    if (auto page = std::dynamic_pointer_cast<VQUPageViewController>(top))
        if (const auto& controller = page->pageController())
            if (auto attributes = controller->pageAttributes()) screen.layoutID = attributes->pageLayoutId();
    return screen;
}

} // namespace

void VQDPlayerServicesHookup::install() {
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeQuery,
                                                [] { return std::make_shared<VQDQueryPlayerService>(); });
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeYouTube,
                                                [] { return std::make_shared<VQDYouTubePlayerService>(); });
    VQDYouTubePlayer::hooks().topScreen = videoLogScreen;
    // The video site's cards come from the local service when the program runs against it.
    platform::EmbeddedVideoPlayerView::setSoundMaker(&VQDEmbeddedVideoSound::make);
    if (auto local = VQServerHosts::serviceOverride()) platform::EmbeddedVideoPlayerView::setSite("http://" + *local);
    // Rows and cards get their play/pause buttons from here on.
    VQDPlayerPlayPauseButton::installMaker();
    VQDPlayerUIGenericControlsView::installMaker();
    VQDPlayerUIYouTubeControlsView::installMaker();
}
