#include "Classes/assistant/VQDAudioQuilloDestination.h"

#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQDQuilloSDK.h"
#include "platform/system/CrashReporter.h"

#include <memory>

VQDAudioQuilloDestination::VQDAudioQuilloDestination() { (void)VQDQuilloManager::sharedInstance(); }

void VQDAudioQuilloDestination::audioSourceAvailableBytes(VQDAudioSource*, const std::uint8_t* bytes, std::size_t length) {
    if (!allowedToWriteData_.load()) return;
    VQDQuilloSDK::current().writeRawAudioData(std::make_shared<const platform::Data>(bytes, bytes + length));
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
    std::weak_ptr<VQDAudioQuilloDestination> weak = weak_from_this();
    VQDQuilloSDK::current().setupWithInputSampleRate(
        static_cast<double>(sampleRate), [weak](const std::optional<platform::Error>& error) {
            if (error)
                platform::CrashReporter::recordError(
                    *error, {{"non_fatal_error_description",
                              "VarnelloQuillonet.instance().setup(withInputSampleRate: sampleRate) failed."}});
            if (auto self = weak.lock()) self->allowedToWriteData_.store(true);
        });
}
