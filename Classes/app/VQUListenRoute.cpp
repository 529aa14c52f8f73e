#include "Classes/app/VQUListenRoute.h"

#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VQUOMRListeningViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/recognition/VQDAudioLevelMeter.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/recognition/VQRecognitionRun.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/NavigationController.h"

#include <memory>
#include <utility>

namespace {

// The search the last tap started, with what it shows and hears; kept to its end (and after:
// the next tap replaces it).
struct Listening {
    std::shared_ptr<VQRecognitionRun> run;
    std::shared_ptr<VQDAudioManager> manager;
    std::shared_ptr<VQDAudioLevelMeter> meter;
    std::weak_ptr<VQUOMRListeningViewController> screen;
};

Listening& current() {
    static Listening listening;
    return listening;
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
    current() = {};
    hotPhraseSwitch() = nullptr;
});

void stopMeter() {
    auto& listening = current();
    if (listening.meter && listening.manager)
        listening.manager->cancelRecordingToAudioDestination(std::exchange(listening.meter, nullptr), nullptr);
}

// The search is over for the screen: nothing more is heard for the ring, and the wake phrase may
// listen again.
void searchEnded() {
    stopMeter();
    setHotPhrase(true);
}

// Over whatever the central navigation shows, so the screen is never refused.
std::shared_ptr<VQUOMRListeningViewController> presentScreen(std::shared_ptr<VQUOMRListeningViewController> screen) {
    platform::ViewControllerPtr top = VarnelloController::sharedInstance()->navigationController();
    if (!top) return nullptr;
    while (auto presented = top->presentedViewController()) top = presented;
    if (!top->presentViewController(screen, false)) return nullptr;
    return screen;
}

std::optional<std::string> listen() {
    mainSequence().checkCalledOnValidSequence();
    auto& listening = current();
    if (listening.run && !listening.run->isDone()) return std::string("a search runs already");
    if (platform::AudioSession::sharedInstance().recordPermission() != platform::RecordPermission::Granted) {
        if (const auto& ask = VQUInfoScreenHooks::current().presentMicrophonePermission) ask();
        return std::string("the microphone may not be used");
    }
    auto manager = VQSession::sharedInstance()->audioManager();
    if (!manager) return std::nullopt;
    auto run = VQRecognitionRun::live(manager, VQServerHosts::searchHost());
    setHotPhrase(false);
    run->start();
    if (!manager->isRecording()) {
        // Nothing to hear from: no search is made, and the screen says why.
        run->cancel();
        listening = {};
        setHotPhrase(true);
        auto screen = std::make_shared<VQUOMRListeningViewController>(nullptr, nullptr);
        screen->showState(VQUOMRListeningViewController::State::NoMicrophone);
        presentScreen(screen);
        return std::string("no microphone");
    }
    // A second, plain recording gives the level the screen's ring follows.
    auto meter = std::make_shared<VQDAudioLevelMeter>();
    manager->startSyncRecordingToAudioDestination(meter, VQDAudioEncoderOptions{.codecName = "wav", .sampleRate = 8000});
    auto screen = presentScreen(std::make_shared<VQUOMRListeningViewController>(run, meter));
    listening = {run, manager, meter, screen};

    std::weak_ptr<VQRecognitionRun> weakRun = run;
    // The answer's page is open by now: the screen goes at once, showing it.
    run->setAnswerHandler([weakScreen = listening.screen](VQRecognitionRun::Outcome) {
        stopMeter();
        if (auto shown = weakScreen.lock()) shown->closeForAnswer();
    });
    // A failure leaves the screen saying so (it sees the outcome) until the user closes it.
    run->setSettledHandler([weakRun] {
        if (current().run == weakRun.lock()) searchEnded();
    });
    if (screen)
        screen->setClosedHandler([weakRun](VQUOMRListeningViewController::State closedIn) {
            auto closed = weakRun.lock();
            if (!closed || current().run != closed || closed->isDone()) return;
            using State = VQUOMRListeningViewController::State;
            if (closedIn == State::Listening || closedIn == State::Searching) {
                // The user gave up on it: nothing is sent or kept, and the microphone goes off.
                closed->cancel();
                searchEnded();
                current() = {};
            } else {
                // The service cannot be reached: what was heard is kept to send again.
                closed->stopRecording();
                stopMeter();
            }
        });
    return std::string("listening");
}

} // namespace

void VQUListenRoute::install() {
    VQDExternalLinkRoutes::setRoute("autolisten", [](VQDExternalLinkRequest&) { return listen(); });
}

void VQUListenRoute::setHotPhraseSwitch(std::function<void(bool enable)> setEnableHotPhrase) {
    mainSequence().checkCalledOnValidSequence();
    hotPhraseSwitch() = std::move(setEnableHotPhrase);
}
