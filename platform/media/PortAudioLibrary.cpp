#include "platform/media/PortAudioLibrary.h"

#include "platform/foundation/LazyLibrary.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cassert>
#include <string>

namespace platform {
namespace {

void quietALSA(const char*, int, const char*, int, const char*, ...) {}
void quietJACK(const char*) {}

// The back ends' libraries come with PortAudio's; one missing is no error, only not quieted.
void quietBackEnds() {
    static LazyLibrary alsa("libasound.so.2");
    if (alsa.open())
        if (auto setHandler = alsa.function<decltype(&snd_lib_error_set_handler)>("snd_lib_error_set_handler"))
            setHandler(quietALSA);
    static LazyLibrary jack("libjack.so.0");
    if (jack.open()) {
        if (auto setError = jack.function<decltype(&jack_set_error_function)>("jack_set_error_function")) setError(quietJACK);
        if (auto setInfo = jack.function<decltype(&jack_set_info_function)>("jack_set_info_function")) setInfo(quietJACK);
    }
}

struct Loaded {
    PortAudioLibrary calls;
    Status status;
};

constexpr const char* kLibrary = "libportaudio.so.2";

Loaded load() {
    static LazyLibrary library(kLibrary);
    Loaded loaded;
    loaded.status = library.open();
    if (!loaded.status) return loaded;
    PortAudioLibrary& c = loaded.calls;
    const bool complete = library.bind(c.initialize, "Pa_Initialize") && library.bind(c.terminate, "Pa_Terminate") &&
                          library.bind(c.errorText, "Pa_GetErrorText") && library.bind(c.deviceCount, "Pa_GetDeviceCount") &&
                          library.bind(c.defaultInputDevice, "Pa_GetDefaultInputDevice") &&
                          library.bind(c.defaultOutputDevice, "Pa_GetDefaultOutputDevice") &&
                          library.bind(c.deviceInfo, "Pa_GetDeviceInfo") && library.bind(c.hostApiInfo, "Pa_GetHostApiInfo") &&
                          library.bind(c.openStream, "Pa_OpenStream") && library.bind(c.startStream, "Pa_StartStream") &&
                          library.bind(c.stopStream, "Pa_StopStream") && library.bind(c.abortStream, "Pa_AbortStream") &&
                          library.bind(c.closeStream, "Pa_CloseStream") && library.bind(c.readStream, "Pa_ReadStream");
    if (!complete) {
        loaded.status = Error(LazyLibrary::kErrorDomain, LazyLibrary::kErrorMissingCall,
                              std::string(kLibrary) + " lacks a call the sound system uses");
        return loaded;
    }
    quietBackEnds();
    return loaded;
}

const Loaded& loadedOnce() {
    static const Loaded loaded = load(); // made once, whichever thread asks first
    return loaded;
}

} // namespace

Result<const PortAudioLibrary*> PortAudioLibrary::open() {
    const Loaded& loaded = loadedOnce();
    if (!loaded.status) return loaded.status.error();
    return &loaded.calls;
}

const PortAudioLibrary& PortAudioLibrary::opened() {
    const Loaded& loaded = loadedOnce();
    assert(loaded.status);
    return loaded.calls;
}

} // namespace platform
