#include "platform/media/SpeechSynthesizer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/LazyLibrary.h"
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

// What one synthesis produced: the samples and where each word starts.
struct SynthesisOutput {
    std::vector<std::int16_t> samples;
    std::vector<double> wordStarts;
};

int collectSamples(short* wav, int count, espeak_EVENT* events) {
    if (!events) return 0;
    auto* out = static_cast<SynthesisOutput*>(events->user_data);
    if (!out) return 0;
    if (wav && count > 0) out->samples.insert(out->samples.end(), wav, wav + count);
    for (espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event)
        if (event->type == espeakEVENT_WORD) out->wordStarts.push_back(event->audio_position / 1000.0);
    return 0;
}

// espeak-ng's calls: its library is opened by the first synthesis or voice listing.
struct EspeakCalls {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_ListVoices) listVoices = nullptr;
};

EspeakCalls& espeak() {
    static EspeakCalls calls;
    return calls;
}

// espeak-ng keeps one global engine, made once; callers hold synthesisMutex(). Without the
// library (or one of its calls) there is no engine: no voices, and a synthesis is silent.
int espeakEngineRate() {
    static const int rate = [] {
        static LazyLibrary library("libespeak-ng.so.1");
        if (!library.open()) return 0;
        EspeakCalls& c = espeak();
        c.initialize = library.function<decltype(c.initialize)>("espeak_Initialize");
        c.setSynthCallback = library.function<decltype(c.setSynthCallback)>("espeak_SetSynthCallback");
        c.setVoiceByProperties = library.function<decltype(c.setVoiceByProperties)>("espeak_SetVoiceByProperties");
        c.setParameter = library.function<decltype(c.setParameter)>("espeak_SetParameter");
        c.synth = library.function<decltype(c.synth)>("espeak_Synth");
        c.listVoices = library.function<decltype(c.listVoices)>("espeak_ListVoices");
        if (!c.initialize || !c.setSynthCallback || !c.setVoiceByProperties || !c.setParameter || !c.synth || !c.listVoices)
            return 0;
        int r = c.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (r > 0) {
            c.setSynthCallback(collectSamples);
        }
        return r;
    }();
    return rate;
}

std::optional<std::vector<SpeechVoice>>& testVoices() {
    static std::optional<std::vector<SpeechVoice>> voices;
    return voices;
}

// "en-gb" -> "en-GB": a two-letter region is written in capitals.
std::string speechLanguageTag(std::string language) {
    auto dash = language.find('-');
    if (dash != std::string::npos && language.size() - dash - 1 == 2)
        for (std::size_t i = dash + 1; i < language.size(); ++i)
            language[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(language[i])));
    return language;
}

// Synthesis is serialised.
SynthesisOutput espeakVoiceSynthesis(const std::string& text, const std::string& language, int wordsPerMinute,
                                     unsigned& sampleRate) {
    std::lock_guard lock(synthesisMutex());
    const int rate = espeakEngineRate();
    SynthesisOutput output;
    if (rate <= 0) {
        return output;
    }
    sampleRate = static_cast<unsigned>(rate);
    if (!language.empty()) {
        espeak_VOICE voice{};
        std::string name = language;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        voice.languages = name.c_str();
        espeak().setVoiceByProperties(&voice);
    }
    espeak().setParameter(espeakRATE, wordsPerMinute > 0 ? wordsPerMinute : espeakRATE_NORMAL, 0);
    espeak().synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &output);
    return output;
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

void SpeechSynthesizer::resetForTesting() {
    setSynthesisForTesting(nullptr);
    setVoicesForTesting(std::nullopt);
}

std::vector<SpeechVoice> SpeechSynthesizer::speechVoices() {
    std::lock_guard lock(synthesisMutex());
    if (testVoices()) {
        return *testVoices();
    }
    std::vector<SpeechVoice> voices;
    if (espeakEngineRate() <= 0) {
        return voices;
    }
    const espeak_VOICE** list = espeak().listVoices(nullptr);
    for (std::size_t i = 0; list && list[i]; ++i) {
        // The languages field: a priority byte, then the language, repeated; the first is the voice's own.
        const char* languages = list[i]->languages;
        if (!languages || !languages[0] || !languages[1]) {
            continue;
        }
        voices.push_back({speechLanguageTag(languages + 1), list[i]->name ? list[i]->name : ""});
    }
    return voices;
}

std::optional<SpeechVoice> SpeechSynthesizer::voiceWithLanguage(const std::string& language) {
    for (SpeechVoice& voice : speechVoices()) {
        if (voice.language == language) {
            return std::move(voice);
        }
    }
    return std::nullopt;
}

void SpeechSynthesizer::setVoicesForTesting(std::optional<std::vector<SpeechVoice>> voices) {
    std::lock_guard lock(synthesisMutex());
    testVoices() = std::move(voices);
}

int SpeechSynthesizer::wordsPerMinuteForRate(float rate) {
    // The default rate is the engine's usual 175 words a minute; the bounds are its 80 and 450.
    const float r = std::clamp(rate, kMinimumSpeechRate, kMaximumSpeechRate);
    if (r <= kDefaultSpeechRate) {
        return static_cast<int>(80 + (175 - 80) * (r - kMinimumSpeechRate) / (kDefaultSpeechRate - kMinimumSpeechRate));
    }
    return static_cast<int>(175 + (450 - 175) * (r - kDefaultSpeechRate) / (kMaximumSpeechRate - kDefaultSpeechRate));
}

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

std::uint64_t SpeechSynthesizer::speak(const std::string& text, const std::string& language, int wordsPerMinute) {
    std::lock_guard lock(mutex_);
    const std::uint64_t identity = ++nextIdentity_;
    pending_.push_back({text, language, wordsPerMinute, identity});
    if (!speaking_) {
        startNextLocked();
    }
    return identity;
}

void SpeechSynthesizer::startNextLocked() {
    if (pending_.empty()) {
        return;
    }
    Utterance next = std::move(pending_.front());
    pending_.pop_front();
    current_ = next.text;
    currentIdentity_ = next.identity;
    speaking_ = true;
    unsigned rate = 22050;
    SynthesisOutput output;
    if (synthesis_)
        output.samples = synthesis_(current_, next.language, rate);
    else
        output = espeakVoiceSynthesis(next.text, next.language, next.wordsPerMinute, rate);
    if (rate == 0) {
        rate = 22050;
    }
    if (sink_->start(rate)) {
        sink_->write(output.samples.data(), output.samples.size());
    }
    currentWordStarts_ = std::move(output.wordStarts);
    currentStartUptime_ = Clock::current()->uptime();
    std::uint64_t generation = ++generation_;
    std::weak_ptr<SpeechSynthesizer> weak = weak_from_this();
    timer_ = DispatchQueue::main()->after(static_cast<double>(output.samples.size()) / rate, [weak, generation] {
        if (auto self = weak.lock()) {
            self->finished(generation);
        }
    });
    DispatchQueue::main()->async([weak, identity = next.identity, text = next.text] {
        auto self = weak.lock();
        auto delegate = self ? self->delegate() : nullptr;
        if (delegate) delegate->speechSynthesizerDidStartUtterance(*self, identity, text);
    });
}

std::shared_ptr<SpeechSynthesizerDelegate> SpeechSynthesizer::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void SpeechSynthesizer::finished(std::uint64_t generation) {
    std::string text;
    std::uint64_t identity = 0;
    std::shared_ptr<SpeechSynthesizerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || !speaking_) {
            return;
        }
        speaking_ = false;
        text = current_;
        identity = currentIdentity_;
        delegate = delegate_.lock();
        startNextLocked();
    }
    if (delegate) {
        delegate->speechSynthesizerDidFinishUtterance(*this, identity, text);
    }
}

void SpeechSynthesizer::stopSpeakingImmediately() {
    std::string text;
    std::uint64_t identity = 0;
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
        identity = currentIdentity_;
        delegate = delegate_.lock();
    }
    if (delegate) {
        auto self = shared_from_this();
        DispatchQueue::main()->async(
            [self, delegate, identity, text] { delegate->speechSynthesizerDidCancelUtterance(*self, identity, text); });
    }
}

void SpeechSynthesizer::stopSpeakingAtBoundary() {
    std::unique_lock lock(mutex_);
    pending_.clear();
    if (!speaking_) return;
    const double elapsed = Clock::current()->uptime() - currentStartUptime_;
    const auto next =
        std::find_if(currentWordStarts_.begin(), currentWordStarts_.end(), [elapsed](double start) { return start > elapsed; });
    if (next == currentWordStarts_.end()) {
        lock.unlock();
        stopSpeakingImmediately();
        return;
    }
    if (timer_) timer_->cancel();
    std::weak_ptr<SpeechSynthesizer> weak = weak_from_this();
    timer_ = DispatchQueue::main()->after(*next - elapsed, [weak, generation = generation_] {
        if (auto self = weak.lock()) self->stopAt(generation);
    });
}

void SpeechSynthesizer::stopAt(std::uint64_t generation) {
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || !speaking_) return;
    }
    stopSpeakingImmediately();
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
