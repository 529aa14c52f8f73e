#include "platform/media/SpeechSynthesizer.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::mutex& synthesisMutex() {
    static std::mutex mutex;
    return mutex;
}

SpeechSynthesizer::Synthesis& testSynthesis() {
    static SpeechSynthesizer::Synthesis synthesis;
    return synthesis;
}

int collectSamples(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events) {
        auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0;
}

// espeak-ng keeps one global engine: synthesis is serialised and the engine made once.
std::vector<std::int16_t> espeakVoiceSynthesis(const std::string& text, const std::string& language, int wordsPerMinute,
                                               unsigned& sampleRate) {
    std::lock_guard lock(synthesisMutex());
    static const int rate = [] {
        int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (r > 0) {
            espeak_SetSynthCallback(collectSamples);
        }
        return r;
    }();
    std::vector<std::int16_t> samples;
    if (rate <= 0) {
        return samples;
    }
    sampleRate = static_cast<unsigned>(rate);
    if (!language.empty()) {
        espeak_VOICE voice{};
        std::string name = language;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        voice.languages = name.c_str();
        espeak_SetVoiceByProperties(&voice);
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute > 0 ? wordsPerMinute : espeakRATE_NORMAL, 0);
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    return samples;
}

} // namespace

std::shared_ptr<SpeechSynthesizer> SpeechSynthesizer::create() {
    auto synthesizer = std::shared_ptr<SpeechSynthesizer>(new SpeechSynthesizer());
    {
        std::lock_guard lock(synthesisMutex());
        synthesizer->synthesis_ = testSynthesis();
    }
    synthesizer->sink_ = AudioPlaybackSink::nullSink();
    return synthesizer;
}

void SpeechSynthesizer::setSynthesisForTesting(Synthesis synthesis) {
    std::lock_guard lock(synthesisMutex());
    testSynthesis() = std::move(synthesis);
}

void SpeechSynthesizer::resetForTesting() { setSynthesisForTesting(nullptr); }

SpeechSynthesizer::~SpeechSynthesizer() {
    if (timer_) {
        timer_->cancel();
    }
}

void SpeechSynthesizer::setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void SpeechSynthesizer::setOutputSink(std::shared_ptr<AudioPlaybackSink> sink) {
    std::lock_guard lock(mutex_);
    sink_ = sink ? std::move(sink) : AudioPlaybackSink::nullSink();
}

void SpeechSynthesizer::speak(const std::string& text, const std::string& language, int wordsPerMinute) {
    std::lock_guard lock(mutex_);
    pending_.push_back({text, language, wordsPerMinute});
    if (!speaking_) {
        startNextLocked();
    }
}

void SpeechSynthesizer::startNextLocked() {
    if (pending_.empty()) {
        return;
    }
    Utterance next = std::move(pending_.front());
    pending_.pop_front();
    current_ = next.text;
    speaking_ = true;
    unsigned rate = 22050;
    std::vector<std::int16_t> samples = synthesis_ ? synthesis_(current_, next.language, rate)
                                                   : espeakVoiceSynthesis(next.text, next.language, next.wordsPerMinute, rate);
    if (rate == 0) {
        rate = 22050;
    }
    if (sink_->start(rate)) {
        sink_->write(samples.data(), samples.size());
    }
    std::uint64_t generation = ++generation_;
    std::weak_ptr<SpeechSynthesizer> weak = weak_from_this();
    timer_ = DispatchQueue::main()->after(static_cast<double>(samples.size()) / rate, [weak, generation] {
        if (auto self = weak.lock()) {
            self->finished(generation);
        }
    });
}

void SpeechSynthesizer::finished(std::uint64_t generation) {
    std::string text;
    std::shared_ptr<SpeechSynthesizerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || !speaking_) {
            return;
        }
        speaking_ = false;
        text = current_;
        delegate = delegate_.lock();
        startNextLocked();
    }
    if (delegate) {
        delegate->speechSynthesizerDidFinishSpeaking(*this, text);
    }
}

void SpeechSynthesizer::stopSpeakingImmediately() {
    std::string text;
    std::shared_ptr<SpeechSynthesizerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
        if (!speaking_) {
            return;
        }
        speaking_ = false;
        ++generation_;
        if (timer_) {
            timer_->cancel();
            timer_.reset();
        }
        sink_->stop();
        text = current_;
        delegate = delegate_.lock();
    }
    if (delegate) {
        auto self = shared_from_this();
        DispatchQueue::main()->async([self, delegate, text] { delegate->speechSynthesizerDidCancelSpeaking(*self, text); });
    }
}

bool SpeechSynthesizer::isSpeaking() const {
    std::lock_guard lock(mutex_);
    return speaking_;
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kSpeechSynthesizerResetRegistered =
    platform::ResetRegistry::add(&platform::SpeechSynthesizer::resetForTesting);
} // namespace
