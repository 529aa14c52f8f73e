#include "platform/media/SoundDevices.h"

#include "platform/media/PortAudioLibrary.h"

namespace platform {

Error SoundSystem::error(ErrorCode code, const std::string& description) { return Error(kErrorDomain, code, description); }

Result<std::shared_ptr<SoundSystem>> SoundSystem::open() {
    auto portAudio = PortAudioLibrary::open();
    if (!portAudio) return error(CannotOpen, "cannot open the sound system: " + portAudio.error().description);
    PaError status = (*portAudio)->initialize();
    if (status != paNoError)
        return error(CannotOpen, std::string("cannot open the sound system: ") + (*portAudio)->errorText(status));
    return std::shared_ptr<SoundSystem>(new SoundSystem());
}

SoundSystem::~SoundSystem() { PortAudioLibrary::opened().terminate(); }

std::vector<SoundDevice> SoundSystem::devices() const {
    std::vector<SoundDevice> out;
    const PortAudioLibrary& pa = PortAudioLibrary::opened();
    const int count = pa.deviceCount();
    const int defaultInput = pa.defaultInputDevice();
    const int defaultOutput = pa.defaultOutputDevice();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = pa.deviceInfo(i);
        if (!info) continue;
        const PaHostApiInfo* host = pa.hostApiInfo(info->hostApi);
        out.push_back(SoundDevice{i, info->name ? info->name : "", host && host->name ? host->name : "", info->maxInputChannels,
                                  info->maxOutputChannels, info->defaultSampleRate, i == defaultInput, i == defaultOutput});
    }
    return out;
}

Result<SoundDevice> SoundSystem::device(const std::optional<std::string>& name, bool input) const {
    const char* what = input ? "input" : "output";
    for (const SoundDevice& d : devices()) {
        bool usable = input ? d.inputChannels > 0 : d.outputChannels > 0;
        bool chosen = name ? d.name == *name : (input ? d.isDefaultInput : d.isDefaultOutput);
        if (usable && chosen) return d;
    }
    if (name) return error(NoSuchDevice, std::string("no sound ") + what + " device named \"" + *name + "\"");
    return error(NoDevice, std::string("no sound ") + what + " device on this machine");
}

Result<SoundDevice> SoundSystem::inputDevice(const std::optional<std::string>& name) const { return device(name, true); }

Result<SoundDevice> SoundSystem::outputDevice(const std::optional<std::string>& name) const { return device(name, false); }

} // namespace platform
