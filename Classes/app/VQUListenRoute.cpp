#include "Classes/app/VQUListenRoute.h"

#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQRecognitionRun.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>

namespace {

// The search the last tap started; kept to its end (and after: the next tap replaces it).
std::shared_ptr<VQRecognitionRun>& currentRun() {
    static std::shared_ptr<VQRecognitionRun> run;
    return run;
}

platform::SequenceChecker& mainSequence() {
    static platform::SequenceChecker checker;
    return checker;
}

std::function<void(bool)>& hotPhraseSwitch() {
    static std::function<void(bool)> hook;
    return hook;
}

void setHotPhrase(bool enable) {
    if (const auto& hook = hotPhraseSwitch()) hook(enable);
}

[[maybe_unused]] const bool kResetRegistered = platform::ResetRegistry::add([] {
    currentRun().reset();
    hotPhraseSwitch() = nullptr;
});

} // namespace

void VQUListenRoute::install() {
    VQDExternalLinkRoutes::setRoute("autolisten", [](VQDExternalLinkRequest&) -> std::optional<std::string> {
        mainSequence().checkCalledOnValidSequence();
        auto& run = currentRun();
        if (run && !run->isDone()) return std::string("a search runs already");
        auto manager = VQSession::sharedInstance()->audioManager();
        if (!manager) return std::nullopt;
        run = VQRecognitionRun::live(std::move(manager), VQServerHosts::searchHost());
        setHotPhrase(false);
        run->setSettledHandler([] { setHotPhrase(true); });
        run->start();
        return std::string("listening");
    });
}

void VQUListenRoute::setHotPhraseSwitch(std::function<void(bool enable)> setEnableHotPhrase) {
    mainSequence().checkCalledOnValidSequence();
    hotPhraseSwitch() = std::move(setEnableHotPhrase);
}
