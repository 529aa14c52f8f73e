/*
 * Offers one named screen, the player switcher with its menu open, to the screen catalogue.
 * install() hands over a function that builds nothing itself and returns a ready check, and the
 * check does the work. Its first pass with a usable window sets up a now-playing track, adds the
 * button and sends it a tap; later passes only look whether the menu has reached a window.
 */
#include "Classes/player/VQUPlayerScreensHookup.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlayerSwitcherButton.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/ui/NavigationController.h"

namespace {

// A catalogue track with a preview, now playing in the preview player, without sound: the
// coordinator's queue, index and active player as a play leaves them.
std::shared_ptr<PeravoTrack> switcherScreenNowPlayingTrack() {
    auto track = PeravoTrack::initWithTrackId("100", std::string("Golden Hour"), std::string("The Lanterns"),
                                              std::string("Evening"), std::nullopt, std::nullopt, std::nullopt);
    track->setPreviewUrl(std::string("http://127.0.0.1/preview/100.m4a"));
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto entry = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview,
                                                   VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
    coordinator->setQueue(VQDPlayerCoordinator::Items{entry});
    // The index points into the queue set just above, so the queue has to come first.
    coordinator->setNowPlayingIndex(0);
    coordinator->setActivePlayer(coordinator->playerServiceOfType(VQDPlayerServiceTypePreview)->player());
    return track;
}

// The switcher beside the home screen's top right, its menu open over the app-wide window.
std::optional<VQUScreenCatalogue::ReadyCheck> openPlayerSwitcherMenu(const VQUScreenCatalogue::Parameters&) {
    // The slot lives on the heap so that the closure and its copies share one button. It holds
    // null until the button is built.
    auto button = std::make_shared<std::shared_ptr<VQDPlayerSwitcherButton>>();
    return VQUScreenCatalogue::ReadyCheck([button] {
        if (!*button) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            auto window = VQUWindowViewController::appWideWindowViewController();
            // Nothing has been created when this returns false, so the next call starts again from
            // the same point.
            if (!navigation || navigation->presentedViewController() || !window || !navigation->view()->window()) return false;
            auto track = switcherScreenNowPlayingTrack();
            // The frame ends 12 points short of the host's right edge, 56 less its own width of
            // 44: in a host 375 wide it runs from 319 to 363.
            auto host = navigation->view();
            *button = VQDPlayerSwitcherButton::initWithFrame({host->bounds().width() - 56, 120, 44, 44});
            host->addSubview(*button);
            (*button)->setRootViewController(window);
            (*button)->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
            (*button)->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        }
        // With the button built, each further call comes straight here, and the tap is not sent
        // again.
        auto menu = (*button)->menuPopupVC();
        return menu && menu->isViewLoaded() && menu->view()->window() != nullptr;
    });
}

} // namespace

void VQUPlayerScreensHookup::install() {
    VQUScreenCatalogue::sharedInstance().registerScreen("player-switcher-menu", openPlayerSwitcherMenu);
}
