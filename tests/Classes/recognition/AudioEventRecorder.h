/*
 * Ends a chain of audio stages in tests and keeps what the last stage hands over. Control calls
 * and data calls go into one event list in order of arrival, while the audio is kept twice, joined
 * and cut as it came. One mutex guards the lists and the rate, and the getters return copies, so a
 * test may look while another thread is still feeding. Completion handlers are posted and not run
 * inside the call, so a test has to run the main queue before it sees their answer.
 */
#pragma once

#include "Classes/recognition/VQDAudioStage.h"

#include <mutex>
#include <string>
#include <vector>

// A last stage that records what reaches it: the events in order, the bytes and the chunks.
// Handlers are answered as a stage without a destination would, on the main queue.
class AudioEventRecorder : public VQDAudioDestination {
public:
    // Read without the mutex, so set it before the feeding starts.
    bool refuseData = false; // answer data with audioDestinationDidCancel

    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::uint8_t> bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    std::vector<std::vector<std::uint8_t>> chunks() const {
        std::lock_guard lock(mutex_);
        return chunks_;
    }
    unsigned rate() const {
        std::lock_guard lock(mutex_);
        return rate_;
    }
    // The events without the data entries.
    std::vector<std::string> controlEvents() const {
        std::vector<std::string> out;
        // events() takes the lock and returns a copy, so this method must not lock the mutex
        // itself.
        for (auto& e : events()) {
            if (e != "data") {
                out.push_back(e);
            }
        }
        return out;
    }

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource*, unsigned sampleRate) override {
        std::lock_guard lock(mutex_);
        rate_ = sampleRate;
        events_.push_back("rate " + std::to_string(sampleRate));
    }
    void audioSourceWillBeginSending(VQDAudioSource*) override { add("begin"); }
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override {
        if (refuseData) {
            // Refused bytes are not stored. The mutex is free again before the source is told,
            // because the source may call back into this recorder and the mutex is not recursive.
            add("refused");
            if (source) {
                source->audioDestinationDidCancel(this);
            }
            return;
        }
        // One lock for all three, so a reader between two calls finds as many chunks as "data"
        // events.
        std::lock_guard lock(mutex_);
        events_.push_back("data");
        bytes_.insert(bytes_.end(), bytes, bytes + length);
        chunks_.emplace_back(bytes, bytes + length);
    }
    void audioSourceDidFinishSending(VQDAudioSource*, FinishHandler completion) override {
        add("finish");
        if (completion) {
            VQDRunOnMainQueue([completion] { completion(true); });
        }
    }
    void audioSourceDidCancel(VQDAudioSource*, CancelHandler completion) override {
        add("cancel");
        if (completion) {
            VQDRunOnMainQueue(completion);
        }
    }
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource*, Block block) override {
        add("caughtUp");
        if (block) {
            VQDRunOnMainQueue(block);
        }
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }

    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::vector<std::uint8_t>> chunks_;
    unsigned rate_ = 0;
};
