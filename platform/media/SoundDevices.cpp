#include "platform/media/SoundDevices.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <portaudio.h>

#include <mutex>

namespace platform {
namespace {

void quietALSA(const char*, int, const char*, int, const char*, ...) {}
void quietJACK(const char*) {}

// The back ends print to standard error while PortAudio probes them; their diagnostics say
// nothing the returned errors do not.
void quietBackEnds() {
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(quietALSA);
        jack_set_error_function(quietJACK);
        jack_set_info_function(quietJACK);
    });
}

} // namespace

Error SoundSystem::error(ErrorCode code, const std::string& description) { return Error(kErrorDomain, code, description); }

Result<std::shared_ptr<SoundSystem>> SoundSystem::open() {
    quietBackEnds();
    PaError status = Pa_Initialize();
    if (status != paNoError) return error(CannotOpen, std::string("cannot open the sound system: ") + Pa_GetErrorText(status));
    return std::shared_ptr<SoundSystem>(new SoundSystem());
}

SoundSystem::~SoundSystem() { Pa_Terminate(); }

std::vector<SoundDevice> SoundSystem::devices() const {
    std::vector<SoundDevice> out;
    const int count = Pa_GetDeviceCount();
    const int defaultInput = Pa_GetDefaultInputDevice();
    const int defaultOutput = Pa_GetDefaultOutputDevice();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (!info) continue;
        const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi);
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
