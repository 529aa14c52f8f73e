/*
 * Connects a link route and three screen names to the pages that show them. For a screen, the
 * registered function checks its parameters and returns a ready check without opening anything
 * yet. The first call of that check that finds the navigation free opens the page, and later calls
 * reuse the page and report whether its content has arrived. A call that answers false is
 * therefore an invitation to ask again, not a failure.
 */
#include "Classes/itempages/VQUItemPagesHookup.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/itempages/FullScreenLyricsController.h"
#include "Classes/itempages/MiniBrowserController.h"
#include "Classes/itempages/VQFullVideoViewController.h"
#include "Classes/itempages/VQUInfoScreensHookup.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/VQULandscapeNC.h"
#include "Classes/ui/VQUScreenCatalogue.h"

#include "platform/ui/NavigationController.h"

// Hands the new browser back so that a caller can follow its loading. The navigation controller is
// looked up first, so no browser is created when there is nowhere to push it.
std::shared_ptr<MiniBrowserController> VQUItemPagesHookup::pushBrowser(const std::string& url, bool animated) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return nullptr;
    auto browser = MiniBrowserController::initWithURLStr(url);
    navigation->pushViewController(browser, animated);
    return browser;
}

void VQUItemPagesHookup::install() {
    VQUInfoScreensHookup::install();
    // Nullopt tells the caller that nothing was opened, which happens when there is no navigation
    // stack.
    VQDExternalLinkRoutes::setRoute("browser", [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        if (!pushBrowser(request.urlStr(), true)) return std::nullopt;
        return "opened in the in-app browser";
    });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "browser", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto url = parameters.find("url");
            // A missing or empty address gives no ready check at all, so such a request ends here
            // and does not wait for a page that cannot come.
            if (url == parameters.end() || url->second.empty()) return std::nullopt;
            // The page sits in a shared box because the lambda cannot assign to its own captures
            // and may be copied: whichever copy pushes the page, the others see it and do not push
            // a second one.
            auto browser = std::make_shared<std::shared_ptr<MiniBrowserController>>();
            const std::string address = url->second;
            // Ready once the page shows, or its failure does.
            return [browser, address] {
                if (!*browser) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    // While something is presented over the stack a pushed page would be covered,
                    // so the check answers false and tries again on its next call.
                    if (!navigation || navigation->presentedViewController()) return false;
                    *browser = pushBrowser(address, false);
                    if (!*browser) return false;
                }
                auto& page = **browser;
                // The order matters: isViewLoaded guards view(), and the web view is tested for
                // null before the next line uses it.
                if (!page.isViewLoaded() || !page.view()->window() || !page.webView()) return false;
                // A hidden web view with no failure view means that the address is still loading.
                return !page.webView()->isHidden() || page.failureView() != nullptr;
            };
        });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "video", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = parameters.find("video_id");
            if (id == parameters.end() || id->second.empty()) return std::nullopt;
            // Only an absent provider becomes "videoSite"; one given as an empty string is passed
            // on as it stands.
            const auto provider = parameters.count("provider") ? parameters.at("provider") : std::string("videoSite");
            auto page = std::make_shared<std::shared_ptr<VQFullVideoViewController>>();
            const std::string videoId = id->second;
            return [page, videoId, provider] {
                if (!*page) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    if (!navigation || navigation->presentedViewController()) return false;
                    *page = VQFullVideoViewController::initWithVideoIdAndProvider(videoId, provider);
                    navigation->pushViewController(*page, false);
                }
                auto& shown = **page;
                // Being on screen is not enough here: the player view must exist and report itself
                // ready too.
                return shown.isViewLoaded() && shown.view()->window() && shown.playerView() && shown.playerView()->isReady();
            };
        });
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "lyrics-landscape",
        [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = parameters.find("track_id");
            if (id == parameters.end() || id->second.empty()) return std::nullopt;
            auto page = std::make_shared<std::shared_ptr<FullScreenLyricsController>>();
            const std::string trackId = id->second;
            return [page, trackId] {
                if (!*page) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    if (!navigation || navigation->presentedViewController()) return false;
                    // The track's title, artist and lyrics come from the server's track lookup.
                    auto track = PeravoTrack::initWithTrackId(trackId, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                              std::nullopt, std::nullopt);
                    auto container = VQDMediaContainer::initWithItem(track);
                    // The host is set before run(), so that the container knows its server when it
                    // starts working.
                    container->setSecureAPIHost(VQServerHosts::apiHost());
                    *page = FullScreenLyricsController::init();
                    (*page)->setContainer(container);
                    container->run();
                    // Presented in its own landscape navigation controller, where the other two
                    // screens are pushed. Filling the box beforehand matters, since later calls
                    // would otherwise stop at the test for a presented controller.
                    navigation->presentViewController(VQULandscapeNC::initWithRootViewController(*page), false);
                }
                auto& shown = **page;
                if (!shown.isViewLoaded() || !shown.view()->window() || !shown.container() || shown.container()->isUpdating())
                    return false;
                // The page received its container while only the track ID was known, so its texts
                // and its lyrics scroller are filled again once the container has stopped
                // updating.
                shown.updateTrackInfoText();
                shown.lyricsScroller()->setContainer(shown.container());
                return true;
            };
        });
}
