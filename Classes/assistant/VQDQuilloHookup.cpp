#include "Classes/assistant/VQDQuilloHookup.h"

#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/assistant/VQDAudioQuilloDestination.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/tips/VQUQuillonetTipsInstaller.h"
#include "Classes/recognition/VQDAudioManager.h"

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
}

void VQDQuilloHookup::attachAudio() {
    if (auto audio = VQSession::sharedInstance()->audioManager())
        audio->setQuilloDestination(std::make_shared<VQDAudioQuilloDestination>());
}
