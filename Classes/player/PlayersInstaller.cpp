#include "Classes/player/PlayersInstaller.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQScreenCatalogueHookup.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/player/TrackVideoPlaybackCalloutView.h"
#include "Classes/player/VQDPlayerServicesHookup.h"
#include "Classes/player/VQULyricsViewController.h"
#include "Classes/player/VQUPlayButtonsScreen.h"
#include "Classes/player/VQUPlayerControlsViewScreen.h"
#include "Classes/player/VQUPlayerFullScreenLandscapeViewController.h"
#include "Classes/player/VQUPlayerLyricsLandscapeViewController.h"
#include "Classes/player/VQUScrubBarScreen.h"
#include "Classes/player/VarnelloPlayerFullScreenViewController.h"
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButton.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/controls/VQUPopupMenu.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenHooks.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerQueueRowsScreen.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/NotificationToastView.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"
#include "PlayerSDK/VQDAppleMusicPlayerService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MediaItem.h"
#include "platform/system/DeviceOrientation.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>

namespace {

// A catalogue track with a preview, now playing in the preview player, without sound: the
// coordinator's queue, index and active player as a play leaves them.
std::shared_ptr<PeravoTrack> switcherScreenNowPlayingTrack() {
    auto track = PeravoTrack::initWithTrackId("100", std::string("Golden Hour"), std::string("The Lanterns"),
                                              std::string("Evening"), std::nullopt, std::nullopt, std::nullopt);
    track->setPreviewUrl(std::string("http://127.0.0.1/preview/100.m4a"));
    // Its video too, so the menu offers the video player beside the preview.
    track->setIds(PeravoTrack::ServiceIds{{{"type", platform::Value("youtube")}, {"id", platform::Value("hl-lanterns-01")}}});
    // And a song of the device library matched to it, so the menu offers the library player too.
    if (auto cache = VQSession::sharedInstance()->mediaCache()) {
        auto song = std::make_shared<platform::MediaItem>();
        song->persistentID = 0x5eed100;
        song->title = track->title();
        song->artist = track->artistName();
        song->albumTitle = std::string("Evening");
        cache->cacheMediaItem(song);
        cache->setItemUUID(song->persistentID, *track->trackId());
    }
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto entry = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview,
                                                   VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
    coordinator->setQueue(VQDPlayerCoordinator::Items{entry});
    coordinator->setNowPlayingIndex(0);
    coordinator->setActivePlayer(coordinator->playerServiceOfType(VQDPlayerServiceTypePreview)->player());
    return track;
}

// The switcher beside the home screen's top right, its menu open over the app-wide window.
std::optional<VQUScreenCatalogue::ReadyCheck> openPlayerSwitcherMenu(const VQUScreenCatalogue::Parameters&) {
    auto button = std::make_shared<std::shared_ptr<VQDPlayerSwitcherButton>>();
    return VQUScreenCatalogue::ReadyCheck([button] {
        if (!*button) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            auto window = VQUWindowViewController::appWideWindowViewController();
            if (!navigation || navigation->presentedViewController() || !window || !navigation->view()->window()) return false;
            // The library song's association is kept only once the cache has read its own.
            if (auto cache = VQSession::sharedInstance()->mediaCache(); cache && !cache->hasAssociations()) return false;
            // The catalogue subscription connected and the video site enabled, as a session would
            // (in the registered defaults only, so the user's own choices stay): the catalogue's
            // entry is listed faded, the track having no catalogue id.
            platform::UserDefaults::standardUserDefaults().registerDefaults(
                {{VQDAppleMusicPlayerService::kStreamingServiceDefaultsKey,
                  platform::Value(VQDAppleMusicPlayerService::kStreamingServiceType)},
                 {"youtube_enabled", platform::Value(true)}});
            auto track = switcherScreenNowPlayingTrack();
            auto host = navigation->view();
            *button = VQDPlayerSwitcherButton::initWithFrame({host->bounds().width() - 56, 120, 44, 44});
            host->addSubview(*button);
            (*button)->setRootViewController(window);
            (*button)->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
            (*button)->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        }
        auto menu = (*button)->menuPopupVC();
        return menu && menu->isViewLoaded() && menu->view()->window() != nullptr;
    });
}

// A screen of the player controls presented over the home screen once it shows, after prepare;
// ready also waits for what the screen fills in later.
template <class Screen>
VQUScreenCatalogue::ReadyCheck presentPlayerScreen(std::function<void()> prepare = {}, std::function<bool(Screen&)> ready = {}) {
    auto screen = std::make_shared<std::shared_ptr<Screen>>();
    return VQUScreenCatalogue::ReadyCheck([screen, prepare, ready] {
        if (!*screen) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!navigation || navigation->presentedViewController() || !navigation->view()->window()) return false;
            if (prepare) prepare();
            *screen = std::make_shared<Screen>();
            navigation->presentViewController(*screen, false);
        }
        auto& shown = **screen;
        return shown.isViewLoaded() && shown.view()->window() != nullptr && (!ready || ready(shown));
    });
}

template <class Screen>
std::optional<VQUScreenCatalogue::ReadyCheck> openPlayerControlsScreen(const VQUScreenCatalogue::Parameters&) {
    return presentPlayerScreen<Screen>();
}

// Artwork of three horizontal bands, the first the widest, so the waves take their colours.
std::shared_ptr<const platform::Image> playerControlsBandedArtwork(const std::vector<std::array<std::uint8_t, 3>>& bands) {
    constexpr int kSide = 60;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        const auto& band = bands[y < kSide / 2 ? 0 : (y < kSide * 5 / 6 ? 1 : 2)];
        for (int x = 0; x < kSide; ++x) pixels.insert(pixels.end(), {band[0], band[1], band[2], 255});
    }
    return std::make_shared<const platform::Image>(kSide, kSide, 2.0, std::move(pixels));
}

// Three catalogue tracks with previews and their now-playing texts and artwork, queued and not playing.
void playerControlsFixtureQueue() {
    using Bands = std::vector<std::array<std::uint8_t, 3>>;
    const std::vector<std::tuple<std::string, std::string, Bands>> shown = {
        {"Golden Hour", "The Lanterns", Bands{{{230, 140, 40}}, {{200, 60, 50}}, {{250, 210, 90}}}},
        {"Northern Lights", "Harbour Bells", Bands{{{40, 170, 150}}, {{60, 90, 200}}, {{150, 220, 120}}}},
        {"Paper Boats", "Mira Sol", Bands{{{120, 80, 200}}, {{220, 90, 160}}, {{90, 160, 230}}}}};
    VQDPlayerCoordinator::Items queue;
    int id = 200;
    for (const auto& [title, artist, bands] : shown) {
        auto track = PeravoTrack::initWithTrackId(std::to_string(id), title, artist, std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt);
        track->setPreviewUrl("http://127.0.0.1/preview/" + std::to_string(id++) + ".m4a");
        auto entry = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview,
                                                       VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
        entry->setNowPlayingInfo(VQDNowPlayingDictionary{
            {VQDNowPlayingPropertyTitle, title},
            {VQDNowPlayingPropertyArtist, artist},
            {VQDNowPlayingPropertyArtwork, std::make_shared<const VQDNowPlayingArtwork>(playerControlsBandedArtwork(bands))}});
        queue.push_back(entry);
    }
    VQDPlayerCoordinator::sharedInstance()->setQueue(queue);
}

// The controls views of the fixture queue, shown once each has its waves.
std::optional<VQUScreenCatalogue::ReadyCheck> openPlayerControlsViews(const VQUScreenCatalogue::Parameters&) {
    return presentPlayerScreen<VQUPlayerControlsViewScreen>(playerControlsFixtureQueue, [](VQUPlayerControlsViewScreen& shown) {
        for (const auto& controls : shown.controlsViews()) {
            auto generic = std::dynamic_pointer_cast<VQDPlayerUIGenericControlsView>(controls);
            if (generic && !generic->visualizerWrapper()) return false;
        }
        return true;
    });
}

// The fixture queue's first entry now playing in the preview player (without sound), as a play
// leaves the coordinator.
void playerControlsFixturePlayback() {
    playerControlsFixtureQueue();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    coordinator->setNowPlayingIndex(0);
    coordinator->setActivePlayer(coordinator->playerServiceOfType(VQDPlayerServiceTypePreview)->player());
    platform::NotificationCenter::defaultCenter().post(kVQDNowPlayingIndexChangedNotification, coordinator.get());
}

// The fixture queue, not playing, pushed as a page.
std::optional<VQUScreenCatalogue::ReadyCheck> openPlayerQueueRows(const VQUScreenCatalogue::Parameters&) {
    auto screen = std::make_shared<std::shared_ptr<VQUPlayerQueueRowsScreen>>();
    return VQUScreenCatalogue::ReadyCheck([screen] {
        if (!*screen) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!navigation || navigation->presentedViewController() || !navigation->view()->window()) return false;
            playerControlsFixtureQueue();
            *screen = std::make_shared<VQUPlayerQueueRowsScreen>();
            navigation->pushViewController(*screen, false);
        }
        auto& shown = **screen;
        return shown.isViewLoaded() && shown.view()->window() != nullptr;
    });
}

// The waves and the blurred artwork behind them, which comes from another thread: without it the
// strip is a bare black box.
bool miniPlayerShowsWaves(const VQDPlayerUIFloatyPlayer& floaty) {
    auto generic = std::dynamic_pointer_cast<VQDPlayerUIGenericControlsView>(floaty.currentControlsView());
    return generic && generic->visualizerWrapper() && generic->blurImageView()->image();
}

// The floating player over the settled home screen playing the fixture queue, once its controls view has
// its waves; with its introduction when asked, once the introduction's texts have faded in.
// Whether the introduction was shown goes into the registered defaults only, so the user's own
// record stays as it is.
std::optional<VQUScreenCatalogue::ReadyCheck> openMiniPlayer(bool tutorial) {
    auto started = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([started, tutorial] {
        const auto& floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
        if (!*started) {
            if (!floaty->superview() || !floaty->superview()->window()) return false;
            if (!VQScreenCatalogueHookup::homeSettled()) return false;
            auto& defaults = platform::UserDefaults::standardUserDefaults();
            // The tutorial shows once per home: once shown, it never comes again.
            if (tutorial && defaults.boolForKey(VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey)) {
                VQUScreenCatalogue::sharedInstance().cannotBeReady(
                    "the mini player's tutorial shows once, and it was shown in this home (VARNELLO_HOME) already");
                return false;
            }
            defaults.registerDefaults({{VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey, platform::Value(!tutorial)}});
            playerControlsFixturePlayback();
            *started = true;
        }
        if (!miniPlayerShowsWaves(*floaty)) return false;
        if (!tutorial) return true;
        const auto& overlay = floaty->calloutTutorial();
        if (!overlay || overlay->alpha() < 1) return false;
        const auto& content = overlay->subviews();
        return std::all_of(content.begin(), content.end(), [](const platform::ViewPtr& view) { return view->alpha() >= 1; });
    });
}

// The full-screen player presented from the floating player over the fixture queue, its first
// entry playing in the preview player (without sound), once its blurred backdrop shows; on its
// queue face when asked.
// The floating player starts the fixture queue and, once its controls view shows the waves that
// the opening hands over, opens the full-screen player. True once opened. The player's coach
// marks count as seen, as for a user who has played before (in the registered defaults only, so
// the user's own record stays); prepare may ask for one again.
bool openFixtureFullScreenPlayer(int& step, const std::function<void()>& prepare) {
    const auto& floaty = VQDPlayerUI::sharedInstance()->floatyPlayer();
    auto presenter = floaty->vcForFullScreenPlayerVCPresentation();
    if (step == 0) {
        if (!presenter || presenter->presentedViewController() || !floaty->superview() || !floaty->superview()->window())
            return false;
        platform::UserDefaults::standardUserDefaults().registerDefaults(
            {{VQDPlayerUIFloatyPlayer::kTutorialShownOnceDefaultsKey, platform::Value(true)},
             {VQUPlayerFullScreenViewController::kPlayerTutorialKey, platform::Value(true)},
             {VQUPlayerFullScreenViewController::kQueueTutorialKey, platform::Value(true)}});
        playerControlsFixturePlayback();
        if (prepare) prepare();
        step = 1;
    }
    if (step == 1) {
        if (!miniPlayerShowsWaves(*floaty)) return false;
        floaty->presentFullScreenPlayer();
        step = 2;
    }
    return true;
}

std::optional<VQUScreenCatalogue::ReadyCheck> openFullScreenPlayerFace(bool queueFace) {
    auto step = std::make_shared<int>(0);
    return VQUScreenCatalogue::ReadyCheck([step, queueFace] {
        if (!openFixtureFullScreenPlayer(*step, {})) return false;
        auto presenter = VQDPlayerUI::sharedInstance()->floatyPlayer()->vcForFullScreenPlayerVCPresentation();
        auto screen = std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(presenter->presentedViewController());
        if (!screen || !screen->isVisible() || !screen->blurImgView()->image()) return false;
        if (queueFace && screen->mode() != VQUPlayerFullScreenViewController::OperatingMode::queueView) {
            if (!screen->btnQueuePlayer()->isSelected()) screen->toggleQueueView(*screen->btnQueuePlayer());
            return false;
        }
        return true;
    });
}

// The full-screen player the floating player opened over the fixture queue, its first entry
// playing (without sound).
std::shared_ptr<VQUPlayerFullScreenViewController> presentFixtureFullScreenPlayer(int& step,
                                                                                  const std::function<void()>& prepare) {
    if (!openFixtureFullScreenPlayer(step, prepare)) return nullptr;
    auto presenter = VQDPlayerUI::sharedInstance()->floatyPlayer()->vcForFullScreenPlayerVCPresentation();
    auto screen = std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(presenter->presentedViewController());
    return screen && screen->isVisible() ? screen : nullptr;
}

// The full-screen player over the fixture queue with its more menu open from the more button.
std::optional<VQUScreenCatalogue::ReadyCheck> openFullScreenMoreMenu(const VQUScreenCatalogue::Parameters&) {
    auto started = std::make_shared<int>(0);
    auto opened = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([started, opened] {
        auto screen = presentFixtureFullScreenPlayer(*started, {});
        if (!screen || !screen->blurImgView()->image()) return false;
        if (!*opened) {
            screen->view()->layoutIfNeeded();
            screen->btnMore()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            *opened = true;
        }
        const auto& menu = screen->overflowPopupMenu();
        return menu && menu->isViewLoaded() && menu->view()->window() != nullptr;
    });
}

// The full-screen player's coach mark, shown the first time the player appears.
std::optional<VQUScreenCatalogue::ReadyCheck> openFullScreenCoachMark(const VQUScreenCatalogue::Parameters&) {
    auto started = std::make_shared<int>(0);
    return VQUScreenCatalogue::ReadyCheck([started] {
        auto screen = presentFixtureFullScreenPlayer(*started, [] {
            platform::UserDefaults::standardUserDefaults().setBool(false, VQUPlayerFullScreenViewController::kPlayerTutorialKey);
        });
        return screen && screen->blurImgView()->image() && screen->calloutTutorial() && screen->calloutTutorial()->alpha() == 1;
    });
}

// The application's full-screen player after a video was started from the track page: the offer
// to make the video service the default player has slid down.
std::optional<VQUScreenCatalogue::ReadyCheck> openVideoDefaultOffer(const VQUScreenCatalogue::Parameters&) {
    auto started = std::make_shared<int>(0);
    return VQUScreenCatalogue::ReadyCheck([started] {
        auto screen = std::dynamic_pointer_cast<VarnelloPlayerFullScreenViewController>(
            presentFixtureFullScreenPlayer(*started, [] { setPendingYouTubeDefaultPlayerOffer(true); }));
        auto toast = screen ? screen->offerToast() : nullptr;
        return toast && toast->superview() && toast->frame().minY() >= 0 && screen->blurImgView()->image();
    });
}

// The full-screen player turned to landscape over a track with plain lyrics while it plays: the
// lyrics with their tag, no pause overlay over them. The window turns with the device.
std::optional<VQUScreenCatalogue::ReadyCheck> openLandscapePlayer(const VQUScreenCatalogue::Parameters&) {
    auto started = std::make_shared<int>(0);
    auto turned = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([started, turned] {
        auto screen = presentFixtureFullScreenPlayer(*started, [] {
            auto coordinator = VQDPlayerCoordinator::sharedInstance();
            if (auto track = VQDPlayerItemTrack(coordinator->nowPlayingItem()->item()))
                track->setLyricsFull(std::string("Golden hour on the harbour wall\nLanterns lit for one and all\n"
                                                 "Hold the light until it's gone\nEvening hums the same old song"));
        });
        if (!screen || screen->lyricsView()->lyricsType() == VQULyricsView::LyricsTypeNone) return false;
        if (!*turned) {
            *turned = true;
            auto window = platform::Window::keyWindow();
            const auto bounds = window->bounds();
            window->setFrame({0, 0, std::max(bounds.width(), bounds.height()), std::min(bounds.width(), bounds.height())});
            platform::OrientationSensor::setOrientation(platform::DeviceOrientation::LandscapeLeft);
            screen->handleDeviceOrientationDidChangeWithNotification();
        }
        auto landscape = std::dynamic_pointer_cast<VQUPlayerFullScreenLandscapeViewController>(screen->presentedViewController());
        if (!landscape || (landscape->isPauseOverlayBuilt() && landscape->pauseOverlay()->alpha() > 0)) return false;
        auto lyrics = std::dynamic_pointer_cast<VQUPlayerLyricsLandscapeViewController>(landscape->currentChildViewController());
        return lyrics && !lyrics->lyricsView()->isHidden() && landscape->view()->window() != nullptr;
    });
}

// The lyrics page of the service's track with full and timed lyrics, pushed on the home
// navigation once the track's details came from the API host (or could not: then without lyrics).
std::optional<VQUScreenCatalogue::ReadyCheck> openLyricsPage(const VQUScreenCatalogue::Parameters&) {
    auto track = PeravoTrack::initWithTrackId(std::string("200020"), std::string("Golden Hour"), std::string("The Lanterns"),
                                              std::string("Night Ferry"), std::nullopt, std::nullopt, std::nullopt);
    auto container = VQDMediaContainer::initWithItem(track);
    container->setSecureAPIHost(VQServerHosts::apiHost());
    container->run();
    auto page = std::make_shared<std::shared_ptr<VQULyricsViewController>>();
    return VQUScreenCatalogue::ReadyCheck([page, container] {
        if (!*page) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (container->isUpdating() || !navigation || navigation->presentedViewController() || !navigation->view()->window())
                return false;
            *page = VQULyricsViewController::initWithContainer(container, 0);
            navigation->pushViewController(*page, false);
        }
        auto& shown = **page;
        return shown.isViewLoaded() && shown.view()->window() != nullptr && shown.lyricsTableView() &&
               shown.lyricsTableView()->isArtworkSettled();
    });
}

// The track video callout over a page, hanging from the top right of the navigation bar.
std::optional<VQUScreenCatalogue::ReadyCheck> openTrackVideoCallout(const VQUScreenCatalogue::Parameters&) {
    auto callout = std::make_shared<std::shared_ptr<TrackVideoPlaybackCalloutView>>();
    return VQUScreenCatalogue::ReadyCheck([callout] {
        if (!*callout) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            auto page = navigation ? navigation->visibleViewController() : nullptr;
            if (!page || navigation->presentedViewController() || !page->view()->window()) return false;
            // Over the home page once its cards are in: a page still loading is drawn blank.
            if (!VQScreenCatalogueHookup::homeSettled()) return false;
            auto video = PeravoVideo::initWithAttributes(
                {{"title", platform::Value("Golden Hour (Official Video)")}, {"duration", platform::Value("245")}}, nullptr);
            auto track = PeravoTrack::initWithTrackId(std::string("300"), std::string("Golden Hour"), std::string("The Lanterns"),
                                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt);
            *callout = TrackVideoPlaybackCalloutView::initWithTrackAndVideo(track, video);
            page->view()->addSubview(*callout);
            // From the bar's bottom edge: the bar is drawn above the page.
            const auto bar = navigation->navigationBar();
            const platform::Point tip{page->view()->bounds().width() - 30, bar->frame().height()};
            (*callout)->setUpArrowPointsTo(page->view()->convertPointFromView(bar->convertPointToView(tip, nullptr), nullptr));
        }
        return (*callout)->alpha() >= 1;
    });
}

} // namespace

void PlayersInstaller::install() {
    VQDPlayerServicesHookup::install();
    VQUScreenCatalogue::sharedInstance().registerScreen("track-video-callout", openTrackVideoCallout);
    // The lyrics page: from the full-screen player, the lyrics card and its link.
    VQUPlayerFullScreenViewController::setLyricsPageOpener([](std::shared_ptr<VQDMediaContainer> container) {
        VQULyricsViewController::pushForContainer(VarnelloController::sharedInstance()->navigationController(),
                                                  std::move(container), false);
    });
    auto cards = VQUItemCardHooks::current();
    cards.lyricsViewController = [](const std::shared_ptr<VQDMediaContainer>& container, std::uint64_t position) {
        auto page = VQULyricsViewController::initWithContainer(container, long(position));
        if (auto track = container ? std::dynamic_pointer_cast<PeravoTrack>(container->item()) : nullptr) {
            page->setLogPageItemID(track->trackId());
            page->setLogPageItemIDType(std::string("track"));
        }
        return std::static_pointer_cast<platform::ViewController>(page);
    };
    VQUItemCardHooks::install(std::move(cards));
    VQUScreenCatalogue::sharedInstance().registerScreen("lyrics", openLyricsPage);
    PeravoNavigationController::setFullScreenPlayerMaker([] {
        return VarnelloPlayerFullScreenViewController::initWithNibName(VQUPlayerFullScreenViewController::kInterfaceName);
    });
    VQUPlayerFullScreenViewController::setLandscapePlayerMaker(
        [] { return std::make_shared<VQUPlayerFullScreenLandscapeViewController>(); });
    auto fullScreen = VQUPlayerFullScreenHooks::current();
    // The share page opens as the application's own links do; a link no handler takes is dropped.
    fullScreen.openLink = [](const std::string& link) {
        auto request = VQDExternalLinkRequestManager::requestForURLStr(link);
        auto manager = VQSession::sharedInstance()->linkRequestManager();
        if (request && manager) manager->submitRequest(request);
    };
    VQUPlayerFullScreenHooks::install(std::move(fullScreen));
    VQUScreenCatalogue::sharedInstance().registerScreen("player-switcher-menu", openPlayerSwitcherMenu);
    VQUScreenCatalogue::sharedInstance().registerScreen("player-queue-rows", openPlayerQueueRows);
    VQUScreenCatalogue::sharedInstance().registerScreen("dev-play-buttons", openPlayerControlsScreen<VQUPlayButtonsScreen>);
    VQUScreenCatalogue::sharedInstance().registerScreen("dev-scrub-bar", openPlayerControlsScreen<VQUScrubBarScreen>);
    VQUScreenCatalogue::sharedInstance().registerScreen("dev-player-controls", openPlayerControlsViews);
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "mini-player", [](const VQUScreenCatalogue::Parameters&) { return openMiniPlayer(false); });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "mini-player-tutorial", [](const VQUScreenCatalogue::Parameters&) { return openMiniPlayer(true); });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "full-screen-player", [](const VQUScreenCatalogue::Parameters&) { return openFullScreenPlayerFace(false); });
    VQUScreenCatalogue::sharedInstance().registerScreen("video-default-offer", openVideoDefaultOffer);
    VQUScreenCatalogue::sharedInstance().registerScreen("full-screen-more-menu", openFullScreenMoreMenu);
    VQUScreenCatalogue::sharedInstance().registerScreen("full-screen-coach-mark", openFullScreenCoachMark);
    VQUScreenCatalogue::sharedInstance().registerScreen("landscape-player", openLandscapePlayer);
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "full-screen-queue", [](const VQUScreenCatalogue::Parameters&) { return openFullScreenPlayerFace(true); });
}
