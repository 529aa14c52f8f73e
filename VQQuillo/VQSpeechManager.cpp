#include "VQQuillo/VQSpeechManager.h"

#include "VQQuillo/VQAudioDestination.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"

#include <algorithm>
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
    synthesizer_->setDelegate(weak_from_this());
    if (sink_) {
        synthesizer_->setOutputSink(sink_);
    }
    starting_ = false;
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

void VQSpeechManager::speak(const std::string& text, const std::string& language, bool normalSpeed,
                            std::function<void()> completion) {
    const int wordsPerMinute = normalSpeed ? kNormalWordsPerMinute : kAnswerWordsPerMinute;
    queue_->async([self = shared_from_this(), text, language, wordsPerMinute, completion = std::move(completion)]() mutable {
        if (!self->synthesizer_) {
            self->makeSynthesizer();
        }
        self->completion_ = std::move(completion);
        self->starting_ = true;
        self->synthesizer_->speak(text, language, wordsPerMinute);
        self->starting_ = false;
    });
}

void VQSpeechManager::setOutputSink(std::shared_ptr<platform::AudioPlaybackSink> sink) {
    queue_->async([self = shared_from_this(), sink = std::move(sink)] {
        self->sink_ = sink;
        if (self->synthesizer_) {
            self->synthesizer_->setOutputSink(sink);
        }
    });
}

void VQSpeechManager::utteranceEnded(platform::SpeechSynthesizer* synthesizer) {
    queue_->async([self = shared_from_this(), synthesizer] {
        // An utterance of a synthesizer that reset() replaced still ends the wait for speech.
        std::function<void()> completion;
        if (synthesizer == self->synthesizer_.get()) {
            completion = std::move(self->completion_);
            self->completion_ = nullptr;
        } else {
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

void VQSpeechManager::speechSynthesizerDidFinishSpeaking(platform::SpeechSynthesizer& synthesizer, const std::string&) {
    utteranceEnded(&synthesizer);
}

void VQSpeechManager::speechSynthesizerDidCancelSpeaking(platform::SpeechSynthesizer& synthesizer, const std::string&) {
    utteranceEnded(&synthesizer);
}
