#include "Classes/assistant/VQDQuilloHookup.h"

#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQSession.h"
#include "Classes/assistant/VQDAudioQuilloDestination.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/recognition/VQDAudioManager.h"

void VQDQuilloHookup::install() {
    PRVAppSession::setQuilloHooks({
        .setQuilloEnabledByServer = [](bool enabled) { VQDQuilloManager::sharedInstance()->setQuilloEnabledByServer(enabled); },
        .setHints =
            [](const std::vector<std::string>& titles, const std::vector<std::string>& subtitles) {
                VQDQuilloManager::sharedInstance()->setHints(titles, subtitles);
            },
    });
}

void VQDQuilloHookup::attachAudio() {
    if (auto audio = VQSession::sharedInstance()->audioManager())
        audio->setQuilloDestination(std::make_shared<VQDAudioQuilloDestination>());
}
