#pragma once

#include "platform/foundation/Result.h"

#include <memory>

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SoundDevice {
    int index = -1; // the sound system's number, valid while a SoundSystem is open
    std::string name;
    std::string hostAPI;
    int inputChannels = 0;
    int outputChannels = 0;
    double defaultSampleRate = 0;
    bool isDefaultInput = false;
    bool isDefaultOutput = false;
};

// The machine's sound devices through PortAudio. While one of these lives the sound system is
// open (it is reference-counted, so several may). Opening it quiets the back ends' own
// diagnostics, which on a machine without sound hardware would fill standard error.
class SoundSystem {
public:
    static constexpr const char* kErrorDomain = "SoundDeviceErrorDomain";
    enum ErrorCode { CannotOpen = 1, NoDevice = 2, NoSuchDevice = 3, StreamFailed = 4 };

    static Result<std::shared_ptr<SoundSystem>> open();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Every device, in the sound system's order; empty without sound hardware.
    std::vector<SoundDevice> devices() const;
    // The device with that exact name that can capture (or play); absent name: the default
    // one. A clear error when there is none.
    Result<SoundDevice> inputDevice(const std::optional<std::string>& name) const;
    Result<SoundDevice> outputDevice(const std::optional<std::string>& name) const;

    static Error error(ErrorCode code, const std::string& description);

private:
    SoundSystem() = default;
    Result<SoundDevice> device(const std::optional<std::string>& name, bool input) const;
};

} // namespace platform
