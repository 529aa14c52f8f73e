#pragma once

#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/DispatchQueue.h"

#include <mutex>
#include <string>
#include <vector>

// A last stage that records what reaches it, answering handlers as a stage without a
// destination does (on the main queue). It notes whether each call came on the main thread.
class SdkAudioRecorder : public VQAudioDestination {
public:
    bool refuseData = false;   // answer data with audioDestinationDidCancel
    bool takesRate = true;     // implements the optional rate operation
    bool neverAnswers = false; // keeps every handler, as the detector does

    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::string> controlEvents() const {
        std::vector<std::string> out;
        for (auto& e : events()) {
            if (e != "data") {
                out.push_back(e);
            }
        }
        return out;
    }
    platform::Data bytes() const {
        std::lock_guard lock(mutex_);
        platform::Data all;
        for (auto& d : data_) {
            all.insert(all.end(), d->begin(), d->end());
        }
        return all;
    }
    std::vector<VQAudioData> data() const {
        std::lock_guard lock(mutex_);
        return data_;
    }
    std::vector<const VQAudioSource*> sources() const {
        std::lock_guard lock(mutex_);
        return sources_;
    }

    bool implementsSetInputSampleRate() const override { return takesRate; }
    void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t rate) override {
        add(source, "rate " + std::to_string(rate));
    }
    void audioSourceWillBeginSending(VQAudioSource* source) override { add(source, "begin"); }
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override {
        if (refuseData) {
            add(source, "refused");
            if (source && source->implementsAudioDestinationDidCancel()) {
                source->audioDestinationDidCancel(this);
            }
            return;
        }
        std::lock_guard lock(mutex_);
        events_.push_back("data");
        sources_.push_back(source);
        data_.push_back(std::move(data));
    }
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completion) override {
        add(source, completion ? "finish+handler" : "finish");
        if (completion && !neverAnswers) {
            dispatch_main_queue([completion] { completion(true); });
        }
    }
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completion) override {
        add(source, "cancel");
        if (completion && !neverAnswers) {
            dispatch_main_queue(completion);
        }
    }
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override {
        add(source, "caughtUp");
        if (block && !neverAnswers) {
            dispatch_main_queue(block);
        }
    }

private:
    void add(VQAudioSource* source, std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        sources_.push_back(source);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<const VQAudioSource*> sources_;
    std::vector<VQAudioData> data_;
};

inline VQAudioData pcmData(const std::vector<std::int16_t>& samples, std::size_t from = 0, std::size_t count = SIZE_MAX) {
    count = std::min(count, samples.size() - from);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data() + from);
    return std::make_shared<const platform::Data>(bytes, bytes + count * 2);
}
