/*
 * Keeps the most recent stretch of incoming audio, so that a recording can begin with sound from
 * before it was asked for. Input goes through a resampler to the nested destination, which stores
 * the converted bytes and passes them to a multiplexer serving the attached recordings. One mutex
 * covers this path, and methods ending in Locked expect it to be held once the object is in use. A
 * new output rate waits until no recording is attached, so the rate does not change in the middle
 * of one.
 */
#include "Classes/recognition/VQDPrebufferCoordinator.h"

#include "Classes/recognition/VQDAudioStage.h"

#include <vector>

// Receives the converted audio: keeps it and hands it to the recordings.
class VQDPrebufferCoordinator::Buffer : public VQDAudioDestination {
public:
    explicit Buffer(VQDPrebufferCoordinator& owner) : owner_(owner) {}

    // The coordinator announces the start to the multiplexer itself; doing it here too could
    // repeat it after each rebuild.
    void audioSourceWillBeginSending(VQDAudioSource* source) override {}
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override {
        // Runs inside the coordinator's input call, under its lock.
        if (owner_.maximumDuration_ > 0) {
            owner_.audio_.insert(owner_.audio_.end(), bytes, bytes + length);
            owner_.trimLocked();
        }
        owner_.fanOut_->audioSourceAvailableBytes(source, bytes, length);
    }
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override {
        if (completion) {
            VQDRunOnMainQueue([completion] { completion(true); });
        }
    }
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override {
        if (completion) {
            VQDRunOnMainQueue(completion);
        }
    }
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override {
        owner_.fanOut_->audioSourceRunBlockWhenCaughtUp(source, std::move(block));
    }

private:
    VQDPrebufferCoordinator& owner_;
};

VQDPrebufferCoordinator::VQDPrebufferCoordinator()
    : buffer_(std::make_shared<Buffer>(*this)), fanOut_(std::make_shared<VQDAudioMultiplexer>()) {
    rebuildLocked();
}

void VQDPrebufferCoordinator::rebuildLocked() {
    // The stored bytes are at the old rate or from before a gap, so they must not precede what the
    // new resampler delivers.
    audio_.clear();
    resampler_ = std::make_shared<VQDAudioResampler>();
    resampler_->setInputSampleRate(inputSampleRate_);
    resampler_->setOutputSampleRate(sampleRate_);
    resampler_->setAudioDestination(buffer_);
    // audioSourceWillBeginSending ignores repeated calls, so a resampler made after the start has
    // to be told here.
    if (began_) {
        resampler_->audioSourceWillBeginSending(nullptr);
    }
    fanOut_->audioSourceSetInputSampleRate(nullptr, sampleRate_);
}

void VQDPrebufferCoordinator::trimLocked() {
    // Two bytes per sample: 2 seconds at 16000 give 64000 bytes, and of 70000 the oldest 6000 go.
    // Doubling after the cast keeps the limit even, so it falls between samples.
    std::size_t limit = static_cast<std::size_t>(maximumDuration_ * sampleRate_) * 2;
    if (audio_.size() > limit) {
        audio_.erase(audio_.begin(), audio_.begin() + static_cast<std::ptrdiff_t>(audio_.size() - limit));
    }
}

void VQDPrebufferCoordinator::setEncodingOptions(const VQDAudioEncoderOptions& options, unsigned sampleRate) {
    std::lock_guard lock(mutex_);
    options_ = options;
    // Zero means no change of rate; both it and the current rate withdraw a change that was still
    // waiting. The options themselves apply at once.
    if (sampleRate == 0 || sampleRate == sampleRate_) {
        pendingSampleRate_ = 0;
        return;
    }
    if (fanOut_->audioDestinations().empty()) {
        sampleRate_ = sampleRate;
        rebuildLocked();
    } else {
        pendingSampleRate_ = sampleRate;
    }
}

VQDAudioEncoderOptions VQDPrebufferCoordinator::encodingOptions() const {
    std::lock_guard lock(mutex_);
    return options_;
}

unsigned VQDPrebufferCoordinator::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void VQDPrebufferCoordinator::setMaximumPrebufferDuration(double seconds) {
    std::lock_guard lock(mutex_);
    maximumDuration_ = seconds > 0 ? seconds : 0;
    trimLocked();
}

double VQDPrebufferCoordinator::maximumPrebufferDuration() const {
    std::lock_guard lock(mutex_);
    return maximumDuration_;
}

double VQDPrebufferCoordinator::bufferedDuration() const {
    std::lock_guard lock(mutex_);
    return static_cast<double>(audio_.size() / 2) / sampleRate_;
}

// The lead-in is copied and the destination attached under the lock that input also takes, so no
// chunk can slip in between stored and live audio. The result is the length of the lead-in in
// seconds: 48000 bytes at 16000 are 1.5, and without a lead-in it is 0.
double VQDPrebufferCoordinator::addAudioDestination(std::shared_ptr<VQDAudioDestination> destination, bool includePrebuffer) {
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> leadIn;
    if (includePrebuffer && fanOut_->isSending()) {
        leadIn.assign(audio_.begin(), audio_.end());
    }
    fanOut_->addAudioDestination(std::move(destination), leadIn);
    return static_cast<double>(leadIn.size() / 2) / sampleRate_;
}

void VQDPrebufferCoordinator::discardBufferedAudio() {
    std::lock_guard lock(mutex_);
    // A fresh converter too: the old one's history belongs to the audio before the gap.
    rebuildLocked();
}

bool VQDPrebufferCoordinator::detachAudioDestination(const VQDAudioDestination* destination) {
    std::lock_guard lock(mutex_);
    bool found = fanOut_->detachAudioDestination(destination);
    // The waiting rate takes effect when the last recording leaves; the rebuild then empties the
    // prebuffer as well.
    if (found && pendingSampleRate_ && fanOut_->audioDestinations().empty()) {
        sampleRate_ = pendingSampleRate_;
        pendingSampleRate_ = 0;
        rebuildLocked();
    }
    return found;
}

bool VQDPrebufferCoordinator::hasAudioDestinations() const {
    std::lock_guard lock(mutex_);
    return !fanOut_->audioDestinations().empty();
}

void VQDPrebufferCoordinator::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    std::lock_guard lock(mutex_);
    // Remembered so that rebuildLocked can give it to the next resampler.
    inputSampleRate_ = sampleRate;
    resampler_->audioSourceSetInputSampleRate(nullptr, sampleRate);
}

void VQDPrebufferCoordinator::audioSourceWillBeginSending(VQDAudioSource* source) {
    std::lock_guard lock(mutex_);
    if (began_) {
        return;
    }
    began_ = true;
    resampler_->audioSourceWillBeginSending(nullptr);
    fanOut_->audioSourceWillBeginSending(nullptr);
}

void VQDPrebufferCoordinator::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard lock(mutex_);
    resampler_->audioSourceAvailableBytes(nullptr, bytes, length);
}

// Neither the resampler nor the multiplexer hears of the finish, so attached recordings stay
// attached; the handler simply gets true on the main queue.
void VQDPrebufferCoordinator::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    if (completion) {
        VQDRunOnMainQueue([completion = std::move(completion)] { completion(true); });
    }
}

void VQDPrebufferCoordinator::audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) {
    if (completion) {
        VQDRunOnMainQueue(std::move(completion));
    }
}

void VQDPrebufferCoordinator::audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) {
    std::lock_guard lock(mutex_);
    fanOut_->audioSourceRunBlockWhenCaughtUp(nullptr, std::move(block));
}
