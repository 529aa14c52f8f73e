#pragma once

#include "platform/media/AudioPlaybackSink.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SpeechSynthesizer;
class Timer;

// Told on the main queue when an utterance starts and when it has been spoken to its end or stopped.
class SpeechSynthesizerDelegate {
public:
    virtual ~SpeechSynthesizerDelegate() = default;
    virtual void speechSynthesizerDidStartUtterance(SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                                    const std::string& text) {}
    virtual void speechSynthesizerDidFinishSpeaking(SpeechSynthesizer& synthesizer, const std::string& text) {}
    virtual void speechSynthesizerDidCancelSpeaking(SpeechSynthesizer& synthesizer, const std::string& text) {}
    // The same reports with the utterance's identity (what speak answered); by default the above.
    virtual void speechSynthesizerDidFinishUtterance(SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                                     const std::string& text) {
        speechSynthesizerDidFinishSpeaking(synthesizer, text);
    }
    virtual void speechSynthesizerDidCancelUtterance(SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                                     const std::string& text) {
        speechSynthesizerDidCancelSpeaking(synthesizer, text);
    }
};

// An installed voice: its language as a tag ("en-GB") and its name.
struct SpeechVoice {
    std::string language;
    std::string name;
    bool operator==(const SpeechVoice&) const = default;
};

// Speaks texts one after another with espeak-ng into its output sink (the null sink unless
// set). An utterance lasts as long as its samples at the synthesis rate on the process clock,
// so under a test clock it ends when the test moves time past it.
class SpeechSynthesizer : public std::enable_shared_from_this<SpeechSynthesizer> {
public:
    // Turns a text in a language (as given to speak) into 16-bit mono samples and their rate.
    using Synthesis =
        std::function<std::vector<std::int16_t>(const std::string& text, const std::string& language, unsigned& sampleRate)>;

    static std::shared_ptr<SpeechSynthesizer> create();
    // Replaces espeak-ng for every synthesizer made afterwards (null: espeak-ng again).
    static void setSynthesisForTesting(Synthesis synthesis);
    static void resetForTesting();

    // The installed voices in the engine's order (espeak-ng's list, "en-gb" read as "en-GB").
    static std::vector<SpeechVoice> speechVoices();
    // The voice of exactly this language tag, if one is installed.
    static std::optional<SpeechVoice> voiceWithLanguage(const std::string& language);
    // Replaces the engine's list (none: the engine's again).
    static void setVoicesForTesting(std::optional<std::vector<SpeechVoice>> voices);
    // Speech rates as the platform counts them, and the words per minute each gives.
    static constexpr float kMinimumSpeechRate = 0.0f;
    static constexpr float kMaximumSpeechRate = 1.0f;
    static constexpr float kDefaultSpeechRate = 0.5f;
    static int wordsPerMinuteForRate(float rate);

    ~SpeechSynthesizer();

    void setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate);
    void setOutputSink(std::shared_ptr<AudioPlaybackSink> sink);

    // Queued behind the utterances not yet spoken. The language is a tag such as "en" or
    // "pt-PT" (empty: the engine's default voice; an unknown one keeps the previous voice);
    // the rate is in words per minute (0: the engine's default).
    // Answers the utterance's identity, which its end report carries.
    std::uint64_t speak(const std::string& text, const std::string& language = {}, int wordsPerMinute = 0);
    // Ends the current utterance at once and drops the queued ones; the current one is reported cancelled.
    void stopSpeakingImmediately();
    // Drops the queued utterances and ends the current one where its next word starts (at once
    // when no word of it is left); it is reported cancelled.
    void stopSpeakingAtBoundary();
    bool isSpeaking() const;

private:
    SpeechSynthesizer() = default;
    void startNextLocked();
    void finished(std::uint64_t generation);
    void stopAt(std::uint64_t generation);
    std::shared_ptr<SpeechSynthesizerDelegate> delegate() const;

    Synthesis synthesis_; // the test hook taken at creation; none: espeak-ng
    mutable std::mutex mutex_;
    std::weak_ptr<SpeechSynthesizerDelegate> delegate_;
    std::shared_ptr<AudioPlaybackSink> sink_;
    struct Utterance {
        std::string text;
        std::string language;
        int wordsPerMinute = 0;
        std::uint64_t identity = 0;
    };
    std::deque<Utterance> pending_;
    bool speaking_ = false;
    std::string current_;
    std::uint64_t currentIdentity_ = 0;
    std::vector<double> currentWordStarts_; // seconds into the current utterance
    double currentStartUptime_ = 0;
    std::uint64_t nextIdentity_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<Timer> timer_;
};

} // namespace platform
