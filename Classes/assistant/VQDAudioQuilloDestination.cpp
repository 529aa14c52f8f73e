#include "Classes/assistant/VQDAudioQuilloDestination.h"

#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQDQuilloSDK.h"
#include "platform/system/CrashReporter.h"

#include <memory>

VQDAudioQuilloDestination::VQDAudioQuilloDestination() { (void)VQDQuilloManager::sharedInstance(); }

bool VQDAudioQuilloDestination::allowedToWriteData() const {
    std::lock_guard lock(mutex_);
    return allowedToWriteData_;
}

void VQDAudioQuilloDestination::audioSourceAvailableBytes(VQDAudioSource*, const std::uint8_t* bytes, std::size_t length) {
    auto data = std::make_shared<const platform::Data>(bytes, bytes + length);
    // Written under the lock, so nothing overtakes the held audio; the SDK only queues it.
    std::lock_guard lock(mutex_);
    if (allowedToWriteData_) {
        VQDQuilloSDK::current().writeRawAudioData(std::move(data));
        return;
    }
    heldBytes_ += data->size();
    held_.push_back(std::move(data));
    while (heldBytes_ > maximumHeldBytes_ && !held_.empty()) {
        heldBytes_ -= held_.front()->size();
        held_.pop_front();
    }
}

void VQDAudioQuilloDestination::audioSourceDidFinishSending(VQDAudioSource*, FinishHandler completion) {
    if (completion) completion(true);
}

void VQDAudioQuilloDestination::audioSourceDidCancel(VQDAudioSource*, CancelHandler completion) {
    if (completion) completion();
}

void VQDAudioQuilloDestination::audioSourceRunBlockWhenCaughtUp(VQDAudioSource*, Block block) {
    if (block) block();
}

void VQDAudioQuilloDestination::audioSourceSetInputSampleRate(VQDAudioSource*, unsigned sampleRate) {
    std::uint64_t setup = 0;
    {
        std::lock_guard lock(mutex_);
        setup = ++setup_;
        allowedToWriteData_ = false;
        maximumHeldBytes_ = static_cast<std::size_t>(kMaximumHeldSeconds * sampleRate) * 2;
    }
    std::weak_ptr<VQDAudioQuilloDestination> weak = weak_from_this();
    VQDQuilloSDK::current().setupWithInputSampleRate(
        static_cast<double>(sampleRate), [weak, setup](const std::optional<platform::Error>& error) {
            if (error)
                platform::CrashReporter::recordError(
                    *error, {{"non_fatal_error_description",
                              "VarnelloQuillonet.instance().setup(withInputSampleRate: sampleRate) failed."}});
            if (auto self = weak.lock()) self->setupDone(setup);
        });
}

void VQDAudioQuilloDestination::setupDone(std::uint64_t setup) {
    std::lock_guard lock(mutex_);
    if (setup != setup_) return;
    for (auto& data : held_) VQDQuilloSDK::current().writeRawAudioData(std::move(data));
    held_.clear();
    heldBytes_ = 0;
    allowedToWriteData_ = true;
}
