#include "Classes/assistant/VQDQuilloHookup.h"

#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/assistant/VQDAudioQuilloDestination.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQDQuilloSDK.h"
#include "Classes/assistant/tips/VQUGenericWithMicrophonePageViewController.h"
#include "Classes/assistant/tips/VQUQuillonetTipsInstaller.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "PlayerSDK/VQDYouTubePlayer.h"
#include "platform/ui/NavigationController.h"

namespace {

// Selects the Play tab; the voice landing page, when it is then on top, shows the named tutorial
// at its next reveal.
std::optional<std::string> showTutorial(VQDExternalLinkRequest& request) {
    const auto name =
        request.url() ? request.url()->parameter(VQDExternalLinkVarnelloLinkRequest::kShowTutorialRoute) : std::nullopt;
    VQUNavigationTabBar::sharedInstance()->selectTabWithIdentifier(VQUTabIdentifier::play);
    auto controller = VQSession::sharedInstance()->vqController();
    auto navigation = controller ? controller->navigationController() : nullptr;
    auto page = std::dynamic_pointer_cast<VQUGenericWithMicrophonePageViewController>(navigation ? navigation->topViewController()
                                                                                                 : nullptr);
    if (!page) return std::string("selected the Play tab");
    page->setTutorialToShow(name);
    return "selected the Play tab for the tutorial \"" + name.value_or("") + "\"";
}

} // namespace

void VQDQuilloHookup::install() {
    VQUQuillonetTipsInstaller::install();
    PRVAppSession::setQuilloHooks({
        .setQuilloEnabledByServer = [](bool enabled) { VQDQuilloManager::sharedInstance()->setQuilloEnabledByServer(enabled); },
        .setHints =
            [](const std::vector<std::string>& titles, const std::vector<std::string>& subtitles) {
                VQDQuilloManager::sharedInstance()->setHints(titles, subtitles);
            },
    });
    VQDExternalLinkRoutes::setRoute(kVoiceRoute, [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        const auto& url = request.url();
        VQDQuilloManager::setQuillonetDeepLinkSourceForLogging(url ? url->parameter("source").value_or("") : "");
        VQDQuilloManager::sharedInstance()->startSearchFromView(nullptr, QuilloActivationType::deepLink);
        return std::string("started a voice query");
    });
    VQDExternalLinkRoutes::setRoute(kTextRoute, [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        const auto query = request.url() ? request.url()->parameter("query") : std::nullopt;
        if (!query) return std::nullopt;
        VQDQuilloManager::sharedInstance()->startTextSearchWithTextQuery(*query);
        return std::string("started a typed query");
    });
    VQDExternalLinkRoutes::setRoute(VQDExternalLinkVarnelloLinkRequest::kShowTutorialRoute, showTutorial);
    // Videos that ask for it switch the wake phrase off while they play.
    VQDYouTubePlayer::hooks().setEnableHotPhrase = [](bool enable) {
        if (const auto& set = VQDQuilloSDK::current().setEnableHotPhrase) set(enable);
    };
}

void VQDQuilloHookup::attachAudio() {
    if (auto audio = VQSession::sharedInstance()->audioManager())
        audio->setQuilloDestination(std::make_shared<VQDAudioQuilloDestination>());
}
