/*
 * Speaks one text at a time request by request through a shared synthesizer and gives the audio
 * back afterwards. A request passes the settings check, pauses the player, silences other audio
 * and only then reaches the synthesizer, with its completion filed under synthesizer and
 * utterance. The finish and cancel callbacks meet in one method that undoes those steps in reverse
 * order, runs the completion and posts the new state. Two flags carry what has to be resumed from
 * start to end, one here and one in VQDQuilloManager.
 */
#include "Classes/assistant/VQUTextToSpeech.h"

#include "Classes/app/VQSession.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// A function-local static is built on first use, so it does not depend on the order in which files
// are initialized.
std::shared_ptr<VQUTextToSpeech>& sharedSlot() {
    static std::shared_ptr<VQUTextToSpeech> instance;
    return instance;
}

[[maybe_unused]] const bool kTextToSpeechResetRegistered = platform::ResetRegistry::add(&VQUTextToSpeech::resetForTesting);

} // namespace

std::shared_ptr<VQUTextToSpeech> VQUTextToSpeech::sharedInstance() {
    auto& instance = sharedSlot();
    if (!instance) instance = std::make_shared<VQUTextToSpeech>();
    return instance;
}

void VQUTextToSpeech::resetForTesting() { sharedSlot().reset(); }

// The synthesizer is made on first demand, so even a query such as isSpeaking can create it.
// weak_from_this only yields a usable delegate when a shared_ptr owns this object, as in
// sharedInstance.
const std::shared_ptr<platform::SpeechSynthesizer>& VQUTextToSpeech::speechSynthesizer() {
    mainThread_.checkCalledOnValidSequence();
    if (!speechSynthesizer_) {
        speechSynthesizer_ = platform::SpeechSynthesizer::create();
        speechSynthesizer_->setDelegate(weak_from_this());
    }
    return speechSynthesizer_;
}

void VQUTextToSpeech::resetSpeechSynthesizer() {
    mainThread_.checkCalledOnValidSequence();
    // The new synthesizer is in place before the old one is stopped, so callbacks caused by the
    // stop already find it. The local pointer keeps the old one alive during that call.
    auto previous = std::exchange(speechSynthesizer_, nullptr);
    (void)speechSynthesizer();
    if (previous) previous->stopSpeakingImmediately();
}

void VQUTextToSpeech::stopSpeakingAtBoundary() { speechSynthesizer()->stopSpeakingAtBoundary(); }

bool VQUTextToSpeech::isSpeaking() { return speechSynthesizer()->isSpeaking(); }

void VQUTextToSpeech::textToSpeech(const std::optional<std::string>& text, std::function<void()> completion) {
    mainThread_.checkCalledOnValidSequence();
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Both settings must be on. On this early way out the completion runs before the method
    // returns, and the player and the resume flags are left alone.
    if (!text || text->empty() || !defaults.boolForKey(VQDQuilloManager::kSpokenResponseEnabledKey) ||
        !defaults.boolForKey(VQDQuilloManager::kEnabledByServerKey)) {
        if (completion) completion();
        return;
    }
    auto player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    // Read before the pause below, which would change the answer. Without a player the state
    // counts as idle, so nothing is resumed later.
    shouldPlayPlayerAfterCompletion_ = (player ? player->state() : VQDAudioPlayerStateIdle) == VQDAudioPlayerStatePlaying;
    std::weak_ptr<VQUTextToSpeech> weak = weak_from_this();
    auto afterPause = [weak, text = *text, completion = std::move(completion)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        VQSession::sharedInstance()->audioManager()->stopPrimaryAudioIfNeededWithCompletionHandler(
            [weak, text = std::move(text), completion = std::move(completion)](bool silencedOthers) mutable {
                // Recorded only if something was really silenced; finish reads this flag to decide
                // whether other audio has to be resumed.
                if (silencedOthers) VQDQuilloManager::setShouldResumePrimaryAudioPlaybackAfterSpokenResponse(true);
                if (auto self = weak.lock()) self->speak(text, std::move(completion));
            });
    };
    if (player)
        player->pause(std::move(afterPause));
    else
        afterPause();
}

void VQUTextToSpeech::speak(const std::string& text, std::function<void()> completion) {
    auto& synthesizer = speechSynthesizer();
    // The rate lies a fixed fraction of the way from slowest to fastest: with limits of 0 and 1
    // and the fraction 0.55 it would be 0.55, which is then converted to words per minute.
    const int wordsPerMinute = platform::SpeechSynthesizer::wordsPerMinuteForRate(
        platform::SpeechSynthesizer::kMinimumSpeechRate +
        kSpeechRateFraction *
            (platform::SpeechSynthesizer::kMaximumSpeechRate - platform::SpeechSynthesizer::kMinimumSpeechRate));
    // The wrapper is filed before speaking: a test synthesis may end the utterance at once.
    auto wrapper = std::make_shared<BlockWrapper>(std::move(completion));
    const auto identity = synthesizer->speak(text, {}, wordsPerMinute);
    wrappers_[{synthesizer.get(), identity}] = std::move(wrapper);
}

void VQUTextToSpeech::postState(platform::SpeechSynthesizer& synthesizer) {
    platform::NotificationCenter::defaultCenter().post(kVQUTextToSpeechStateChangedNotification, nullptr,
                                                       {{kActiveKey, platform::Value(synthesizer.isSpeaking())}});
}

void VQUTextToSpeech::speechSynthesizerDidStartUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t,
                                                         const std::string&) {
    mainThread_.checkCalledOnValidSequence();
    postState(synthesizer);
}

void VQUTextToSpeech::speechSynthesizerDidFinishUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                                          const std::string&) {
    finish(synthesizer, utterance);
}

void VQUTextToSpeech::speechSynthesizerDidCancelUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                                          const std::string&) {
    finish(synthesizer, utterance);
}

void VQUTextToSpeech::finish(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance) {
    mainThread_.checkCalledOnValidSequence();
    std::shared_ptr<BlockWrapper> wrapper;
    // The entry leaves the map before its completion runs, so a second callback for the same
    // utterance cannot run it again.
    if (auto found = wrappers_.find({&synthesizer, utterance}); found != wrappers_.end()) {
        wrapper = std::move(found->second);
        wrappers_.erase(found);
    }
    std::weak_ptr<VQUTextToSpeech> weak = weak_from_this();
    // After resetSpeechSynthesizer nothing else here holds the old synthesizer, yet postState
    // still needs it once the resuming is done.
    auto spoken = synthesizer.shared_from_this();
    auto callCompletion = [wrapper, spoken, weak] {
        if (wrapper && wrapper->completionBlock) wrapper->completionBlock();
        if (auto self = weak.lock()) self->postState(*spoken);
    };
    // The flag is read when this step runs, not when the utterance ends, so a change made while
    // other audio was resuming still counts.
    auto resumePlayer = [weak, callCompletion] {
        auto self = weak.lock();
        if (self && self->shouldPlayPlayerAfterCompletion_)
            VQDPlayerCoordinator::sharedInstance()->resume(callCompletion);
        else
            callCompletion();
    };
    if (VQDQuilloManager::shouldResumePrimaryAudioPlaybackAfterSpokenResponse()) {
        // Cleared before the resume starts, so another utterance ending meanwhile does not resume
        // the same audio twice.
        VQDQuilloManager::setShouldResumePrimaryAudioPlaybackAfterSpokenResponse(false);
        VQSession::sharedInstance()->audioManager()->resumePrimaryAudioWithCompletionHandler(resumePlayer);
        return;
    }
    resumePlayer();
}
