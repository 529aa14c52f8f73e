#pragma once

#include "Classes/assistant/BlockWrapper.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/SpeechSynthesizer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The assistant's one voice: speaks answers with the player paused and other applications'
// audio silenced, then hands both back and calls each utterance's completion. Main thread.
class VQUTextToSpeech : public platform::SpeechSynthesizerDelegate, public std::enable_shared_from_this<VQUTextToSpeech> {
public:
    // userInfo "VQUTextToSpeechActive": whether the synthesizer is speaking at the time of posting.
    static constexpr const char* kVQUTextToSpeechStateChangedNotification = "kVQUTextToSpeechStateChangedNotification";
    static constexpr const char* kActiveKey = "VQUTextToSpeechActive";
    // The platform's rate scale point the answers are spoken at.
    static constexpr float kSpeechRateFraction = 0.55f;

    static std::shared_ptr<VQUTextToSpeech> sharedInstance();
    static void resetForTesting();

    // Speaks the text, or calls the completion at once when there is nothing to say or spoken
    // answers are off.
    void textToSpeech(const std::optional<std::string>& text, std::function<void()> completion);
    bool shouldPlayPlayerAfterCompletion() const { return shouldPlayPlayerAfterCompletion_; }
    void setShouldPlayPlayerAfterCompletion(bool play) { shouldPlayPlayerAfterCompletion_ = play; }
    // A fresh synthesizer after the audio pipeline was rebuilt; the old one's utterances end as
    // stopped, so their completions still run.
    void resetSpeechSynthesizer();
    const std::shared_ptr<platform::SpeechSynthesizer>& speechSynthesizer();
    // Stops at the next word; the finishing runs as for a spoken end.
    void stopSpeakingAtBoundary();
    bool isSpeaking();

    void speechSynthesizerDidStartUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                            const std::string& text) override;
    void speechSynthesizerDidFinishUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                             const std::string& text) override;
    void speechSynthesizerDidCancelUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                             const std::string& text) override;

private:
    using UtteranceKey = std::pair<const platform::SpeechSynthesizer*, std::uint64_t>;

    void speak(const std::string& text, std::function<void()> completion);
    void finish(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance);
    void postState(platform::SpeechSynthesizer& synthesizer);

    std::shared_ptr<platform::SpeechSynthesizer> speechSynthesizer_;
    std::map<UtteranceKey, std::shared_ptr<BlockWrapper>> wrappers_;
    bool shouldPlayPlayerAfterCompletion_ = false;
    platform::SequenceChecker mainThread_;
};
