#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/SpeechSynthesizer.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Posted on the main queue (no object) whenever an utterance ends, spoken out or stopped.
inline constexpr const char* VQSpeechManagerDidFinishSpeakingNotification = "VQSpeechManagerDidFinishSpeakingNotification";

// The SDK's spoken output: one synthesizer, touched only on the ".speech" queue.
class VQ_EXPORT VQSpeechManager : public platform::SpeechSynthesizerDelegate,
                                  public std::enable_shared_from_this<VQSpeechManager> {
public:
    static std::shared_ptr<VQSpeechManager> instance();
    static void resetForTesting();

    // Queued: a new synthesizer replaces the old one.
    void reset();
    // Waits on the queue: true while an utterance is being spoken or started.
    bool isSpeaking();
    // Queued: ends the utterance at once; it is reported as cancelled.
    void stopSpeaking();
    // Words per minute of the two speeds: the engine's usual pace, and a slower one for answers.
    static constexpr int kNormalWordsPerMinute = 175;
    static constexpr int kAnswerWordsPerMinute = 160;

    // Queued: speaks the text in the language ("en", "pt-PT"; empty: the default voice) at the
    // normal or the answer speed; the completion runs on the main queue when it ends, spoken or
    // stopped, after the finish notification (a newer speak replaces a pending completion,
    // which then never runs).
    void speak(const std::string& text, const std::string& language, bool normalSpeed, std::function<void()> completion = {});
    void speak(const std::string& text, std::function<void()> completion = {}) { speak(text, {}, true, std::move(completion)); }

    // The synthesizer's output for new synthesizers (tests, the command line).
    void setOutputSink(std::shared_ptr<platform::AudioPlaybackSink> sink);

    void speechSynthesizerDidFinishSpeaking(platform::SpeechSynthesizer& synthesizer, const std::string& text) override;
    void speechSynthesizerDidCancelSpeaking(platform::SpeechSynthesizer& synthesizer, const std::string& text) override;

    VQSpeechManager();

private:
    void makeSynthesizer();
    void utteranceEnded(platform::SpeechSynthesizer* synthesizer);

    std::shared_ptr<platform::DispatchQueue> queue_;
    // Only on queue_.
    std::shared_ptr<platform::SpeechSynthesizer> synthesizer_;
    std::shared_ptr<platform::AudioPlaybackSink> sink_;
    std::function<void()> completion_;
    // Synthesizers replaced mid-utterance (identity only) and their utterance's completion.
    std::vector<std::pair<const platform::SpeechSynthesizer*, std::function<void()>>> retired_;
    bool starting_ = false;
};
