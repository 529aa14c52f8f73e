#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/SpeechSynthesizer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // The voice language asked for a language code: a preferred region for some ("en" takes the
    // current locale's country when the locale speaks English), others unchanged.
    static std::string priorityLanguageForLanguage(const std::string& language);
    // The installed voice of exactly the preferred language, else the first whose language starts with it.
    static std::optional<platform::SpeechVoice> voiceForLanguage(const std::string& language);
    static bool supportsLanguage(const std::string& language) { return voiceForLanguage(language).has_value(); }

    // Speaks the text in the language's voice ("en", "iw"; empty or none installed: the default
    // voice), cutting off whatever was being said (which then reports nothing). The speed flag
    // does not change the speech. While the application is not active nothing is spoken: the
    // finish notification and the completion come at once. Otherwise the completion runs on the
    // main queue after the finish notification when this utterance ends, spoken or stopped.
    void speak(const std::string& text, const std::string& language, bool normalSpeed, std::function<void()> completion = {});
    void speak(const std::string& text, std::function<void()> completion = {}) { speak(text, {}, true, std::move(completion)); }

    // The synthesizer's output for new synthesizers (tests, the command line).
    void setOutputSink(std::shared_ptr<platform::AudioPlaybackSink> sink);

    void speechSynthesizerDidFinishUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                             const std::string& text) override;
    void speechSynthesizerDidCancelUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                             const std::string& text) override;

    VQSpeechManager();

private:
    void makeSynthesizer();
    void utteranceEnded(platform::SpeechSynthesizer* synthesizer, std::uint64_t utterance);
    void speakWhenActive(const std::string& text, const std::string& language, std::function<void()> completion);

    std::shared_ptr<platform::DispatchQueue> queue_;
    // Only on queue_.
    std::shared_ptr<platform::SpeechSynthesizer> synthesizer_;
    std::shared_ptr<platform::AudioPlaybackSink> sink_;
    std::function<void()> completion_;
    // The utterance completion_ belongs to; reports of others (cut off) are dropped.
    std::uint64_t utterance_ = 0;
    // Synthesizers replaced mid-utterance (identity only) and their utterance's completion.
    std::vector<std::pair<const platform::SpeechSynthesizer*, std::function<void()>>> retired_;
    // From a speak request until the text reached the synthesizer or was skipped.
    std::atomic<bool> starting_{false};
};
