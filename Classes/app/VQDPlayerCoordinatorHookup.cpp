/*
 * Connects the player coordinator to the rest of the application, so the player code can reach
 * services, screens and links through functions handed to it. One entry point installs the
 * factories for player services and lyrics aligners and a default player status; the other fills
 * the coordinator's hooks for the audio session, link requests, logging and toasts. The lambdas
 * look up the shared session, coordinator and player UI when they are called, so they hold no
 * pointers to them.
 */
#include "Classes/app/VQDPlayerCoordinatorHookup.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestDelegate.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQDPeravoLocalLyricsAligner.h"
#include "Classes/recognition/VQDPeravoOMRLyricsAligner.h"
#include "Classes/ui/PeravoPlayerStatus.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUToast.h"
#include "PlayerSDK/VQDMusicAssetPlayerService.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerLyricsAligner.h"
#include "PlayerSDK/VQDStreamPlayerService.h"
#include "platform/ui/NavigationController.h"

#include <functional>
#include <memory>

namespace {

// The shell's view of the coordinator.
class CoordinatorPlayerStatus : public PeravoPlayerStatus {
public:
    int playerState() const override {
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        // Asked afresh on each call, so there is no cached state to keep in step with the
        // coordinator.
        return static_cast<int>(coordinator->playerState());
    }
    bool isPlaying() const override { return playerState() == VQDAudioPlayerStatePlaying; }
};

// Tells the coordinator when its link request has finished. The request holds its delegate
// weakly, so the delegate keeps itself until then.
class LinkRequestFinish : public VQDExternalLinkRequestDelegate, public std::enable_shared_from_this<LinkRequestFinish> {
public:
    explicit LinkRequestFinish(std::function<void()> didFinish) : didFinish_(std::move(didFinish)) {}
    // Makes a deliberate ownership cycle, which linkRequestDidFinish breaks; a request that never
    // finishes keeps this object alive. The object must already belong to a shared_ptr.
    void keepUntilFinished() { self_ = shared_from_this(); }
    void linkRequestWillBegin(VQDExternalLinkRequest&) override {}
    void linkRequestDidFinish(VQDExternalLinkRequest&) override {
        // Moving the self reference into a local ends the cycle but keeps the object alive until
        // this method returns, even if the callback drops the last other reference.
        auto keep = std::move(self_);
        // The exchange empties the member before the call, so a second or nested finish does not
        // run the callback again.
        if (auto didFinish = std::exchange(didFinish_, nullptr)) didFinish();
    }

private:
    std::function<void()> didFinish_;
    std::shared_ptr<LinkRequestFinish> self_;
};

} // namespace

void VQDPlayerCoordinatorHookup::install() {
    // The back ends built so far; the others stay stubs until theirs land.
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypePreview,
                                                [] { return std::make_shared<VQDStreamPlayerService>(); });
    // Hands out the one shared service, unlike the preview maker above, which builds a new service
    // for each call.
    VQDPlayerCoordinator::setPlayerServiceMaker(VQDPlayerServiceTypeLibrary,
                                                [] { return VQDMusicAssetPlayerService::sharedInstance(); });
    VQDMusicAssetPlayerService::setLocalLyricsAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container) {
        // The aligner gets a function for the position instead of a number, so it can read the
        // current playback time whenever it needs it.
        return VQDPeravoLyricsAligner::create<VQDPeravoLocalLyricsAligner>(
            container, container->secureAPIHost(), VQSession::sharedInstance()->audioManager(),
            [] { return VQDPlayerCoordinator::sharedInstance()->currentPlaybackTime(); });
    });
    VQULyricsView::setRecognitionAlignerMaker(
        [](const std::shared_ptr<VQDMediaContainer>& container, double startTime, const std::optional<std::string>& searchId) {
            // This aligner is given a start time and the search it belongs to in place of a
            // position function.
            return VQDPeravoLyricsAligner::create<VQDPeravoOMRLyricsAligner>(
                container, startTime, searchId, VQServerHosts::searchHost(), VQSession::sharedInstance()->audioManager());
        });
    // Every service that times lyrics by its player's position.
    VQDPlayerService::setPlayerLyricsAlignerMaker([](const std::shared_ptr<VQDMediaContainer>& container) {
        return VQDPeravoLyricsAligner::create<VQDPlayerLyricsAligner>(container);
    });
    // A status installed before (a test's) stays.
    if (!PeravoPlayerStatus::current()) PeravoPlayerStatus::setCurrent(std::make_shared<CoordinatorPlayerStatus>());
}

void VQDPlayerCoordinatorHookup::handTheCoordinatorItsHooks() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // Starts from a copy of the present hooks, so those not assigned below keep their values when
    // the set is written back.
    VQDPlayerCoordinator::Hooks hooks = coordinator->hooks();
    hooks.changeAudioSessionMixWithOthersOverrideIfNeeded = [](std::function<void(bool)> completion) {
        VQSession::sharedInstance()->audioManager()->changeAudioSessonMixWithOthersOverrideIfNeeded(std::move(completion));
    };
    hooks.submitLinkRequest = [](const std::string& link, std::function<void()> didFinish) {
        auto request = VQDExternalLinkRequestManager::requestForURLStr(link);
        // With no class to take the link there is nothing to wait for, so the coordinator is told
        // at once; otherwise its callback would never run.
        if (!request) {
            didFinish();
            return;
        }
        auto finish = std::make_shared<LinkRequestFinish>(std::move(didFinish));
        // Needed before this function returns: the local pointer is the only other strong
        // reference, and the request's weak one would not keep the delegate alive. The delegate is
        // also set before submitting, so it is in place when the request runs.
        finish->keepUntilFinished();
        request->setDelegate(finish);
        VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    };
    hooks.screenNameForLogging = []() -> std::optional<std::string> {
        // Any missing link in the chain, be it the navigation controller or a visible screen,
        // gives no name.
        auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
        auto visible = navigation ? navigation->visibleViewController() : nullptr;
        return visible ? logGAEventPageIdentity(*visible) : std::nullopt;
    };
    // The coordinator's two words to the user, each in a toast that hides itself, over the
    // full-screen player while it is presented (under it the toast would go unseen).
    hooks.showUnableToPlaySongToast = [](const std::string& text) {
        auto presenter = VQDPlayerUI::sharedInstance()->floatyPlayer()->vcForFullScreenPlayerVCPresentation();
        if (presenter && presenter->presentedViewController()) {
            // While something is presented the toast goes there or nowhere: without a view it is
            // dropped and does not fall through to the navigation view beneath.
            if (auto view = presenter->presentedViewController()->view()) VQUToast::initWithText(text)->showIn(*view, true);
            return;
        }
        auto navigation = VQSession::sharedInstance()->vqController()->navigationController();
        if (navigation && navigation->view()) VQUToast::initWithText(text)->showIn(*navigation->view(), true);
    };
    hooks.showNoConnectionToast = [](const std::string& text) {
        auto presenter = VQDPlayerUI::sharedInstance()->floatyPlayer()->vcForFullScreenPlayerVCPresentation();
        // With nothing presented the presenter stays as it is and its own view carries the toast;
        // this hook does not turn to the navigation controller as the one above does.
        if (presenter && presenter->presentedViewController()) presenter = presenter->presentedViewController();
        if (presenter && presenter->view()) VQUToast::initWithText(text)->showIn(*presenter->view(), true);
    };
    // The coordinator sees none of the assignments above until this call, which replaces its whole
    // set.
    coordinator->setHooks(std::move(hooks));
}
