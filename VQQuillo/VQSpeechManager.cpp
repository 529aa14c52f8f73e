#include "VQQuillo/VQSpeechManager.h"

#include "VQQuillo/VQAudioDestination.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/ApplicationHost.h"
#include "platform/system/Device.h"
#include "platform/system/Locale.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

std::shared_ptr<VQSpeechManager> VQSpeechManager::instance() {
    return platform::SharedInstance<VQSpeechManager>::get([] {
        auto manager = std::make_shared<VQSpeechManager>();
        manager->reset();
        return manager;
    });
}

void VQSpeechManager::resetForTesting() {
    auto old = platform::SharedInstance<VQSpeechManager>::current();
    platform::SharedInstance<VQSpeechManager>::reset();
    if (old) {
        old->queue_->sync([&] {
            if (old->synthesizer_) {
                old->synthesizer_->setDelegate({});
            }
            old->synthesizer_.reset();
            old->completion_ = nullptr;
            old->retired_.clear();
        });
    }
}

VQSpeechManager::VQSpeechManager() : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".speech")) {}

void VQSpeechManager::makeSynthesizer() {
    if (synthesizer_ && synthesizer_->isSpeaking()) {
        // Its cancel still reaches us and runs its utterance's completion, so that a wait for
        // the end of speech ends.
        retired_.emplace_back(synthesizer_.get(), std::move(completion_));
        completion_ = nullptr;
        synthesizer_->stopSpeakingImmediately();
    } else if (synthesizer_) {
        synthesizer_->setDelegate({});
    }
    synthesizer_ = platform::SpeechSynthesizer::create();
    utterance_ = 0;
    synthesizer_->setDelegate(weak_from_this());
    if (sink_) {
        synthesizer_->setOutputSink(sink_);
    }
}

void VQSpeechManager::reset() {
    queue_->async([self = shared_from_this()] { self->makeSynthesizer(); });
}

bool VQSpeechManager::isSpeaking() {
    bool speaking = false;
    queue_->sync([&] { speaking = starting_ || (synthesizer_ && synthesizer_->isSpeaking()); });
    return speaking;
}

void VQSpeechManager::stopSpeaking() {
    queue_->async([self = shared_from_this()] {
        if (self->synthesizer_) {
            self->synthesizer_->stopSpeakingImmediately();
        }
    });
}

std::string VQSpeechManager::priorityLanguageForLanguage(const std::string& language) {
    if (language == "nl") return "nl-NL";
    if (language == "en") {
        const platform::Locale locale = platform::Locale::current();
        if (locale.languageCode() == language) return "en-" + locale.countryCode();
        return "en-US";
    }
    if (language == "fr") return "fr-FR";
    if (language == "pt") return "pt-BR";
    if (language == "es") return "es-MX";
    if (language == "iw") return "he-IL";
    return language;
}

std::optional<platform::SpeechVoice> VQSpeechManager::voiceForLanguage(const std::string& language) {
    const std::string preferred = priorityLanguageForLanguage(language);
    if (auto exact = platform::SpeechSynthesizer::voiceWithLanguage(preferred)) return exact;
    for (auto& voice : platform::SpeechSynthesizer::speechVoices())
        if (voice.language.starts_with(preferred)) return voice;
    return std::nullopt;
}

void VQSpeechManager::speak(const std::string& text, const std::string& language, bool, std::function<void()> completion) {
    starting_ = true;
    // The application's state is read on the main queue, the synthesizer touched on our own.
    dispatch_main_queue([self = shared_from_this(), text, language, completion = std::move(completion)]() mutable {
        const bool active = platform::ApplicationHost::sharedApplicationState() == platform::ApplicationState::Active;
        self->queue_->async([self, active, text, language, completion = std::move(completion)]() mutable {
            if (active) return self->speakWhenActive(text, language, std::move(completion));
            self->starting_ = false;
            // Nothing is spoken, so nothing will end: report now. The stored completion runs
            // once, so it goes as an end report takes it.
            auto stored = std::move(self->completion_);
            self->completion_ = nullptr;
            dispatch_main_queue([stored = std::move(stored), completion = std::move(completion)] {
                platform::NotificationCenter::defaultCenter().post(VQSpeechManagerDidFinishSpeakingNotification);
                if (stored) stored();
                if (completion) completion();
            });
        });
    });
}

void VQSpeechManager::speakWhenActive(const std::string& text, const std::string& language, std::function<void()> completion) {
    if (!synthesizer_) makeSynthesizer();
    // The cut-off utterance's report names it, not the new one, and is dropped.
    synthesizer_->stopSpeakingImmediately();
    completion_ = std::move(completion);
    int wordsPerMinute = 0;
    if (std::strtod(platform::Device::systemVersion().c_str(), nullptr) < 9) {
        using Synth = platform::SpeechSynthesizer;
        wordsPerMinute = Synth::wordsPerMinuteForRate(Synth::kMinimumSpeechRate +
                                                      0.15f * (Synth::kMaximumSpeechRate - Synth::kMinimumSpeechRate));
    }
    std::string voice;
    if (!language.empty())
        if (auto found = voiceForLanguage(language)) voice = found->language;
    utterance_ = synthesizer_->speak(text, voice, wordsPerMinute);
    starting_ = false;
}

void VQSpeechManager::setOutputSink(std::shared_ptr<platform::AudioPlaybackSink> sink) {
    queue_->async([self = shared_from_this(), sink = std::move(sink)] {
        self->sink_ = sink;
        if (self->synthesizer_) {
            self->synthesizer_->setOutputSink(sink);
        }
    });
}

void VQSpeechManager::utteranceEnded(platform::SpeechSynthesizer* synthesizer, std::uint64_t utterance) {
    queue_->async([self = shared_from_this(), synthesizer, utterance] {
        std::function<void()> completion;
        if (synthesizer == self->synthesizer_.get()) {
            if (utterance != self->utterance_) return;
            completion = std::move(self->completion_);
            self->completion_ = nullptr;
        } else {
            // An utterance of a synthesizer that reset() replaced still ends the wait for speech.
            auto& retired = self->retired_;
            auto found = std::find_if(retired.begin(), retired.end(), [&](const auto& r) { return r.first == synthesizer; });
            if (found != retired.end()) {
                completion = std::move(found->second);
                retired.erase(found);
            }
        }
        dispatch_main_queue([completion = std::move(completion)] {
            platform::NotificationCenter::defaultCenter().post(VQSpeechManagerDidFinishSpeakingNotification);
            if (completion) {
                completion();
            }
        });
    });
}

void VQSpeechManager::speechSynthesizerDidFinishUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                                          const std::string&) {
    utteranceEnded(&synthesizer, utterance);
}

void VQSpeechManager::speechSynthesizerDidCancelUtterance(platform::SpeechSynthesizer& synthesizer, std::uint64_t utterance,
                                                          const std::string&) {
    utteranceEnded(&synthesizer, utterance);
}
