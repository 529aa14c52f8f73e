#pragma once

#include "platform/foundation/Result.h"

#include <portaudio.h>

namespace platform {

// PortAudio's calls, its library opened on the first use (with ALSA's and JACK's diagnostics
// quieted: on a machine without sound hardware they would fill standard error while PortAudio
// probes them). The sound system opens it; the streams of an open sound system use it. Safe to
// use from any thread.
struct PortAudioLibrary {
    decltype(&Pa_Initialize) initialize = nullptr;
    decltype(&Pa_Terminate) terminate = nullptr;
    decltype(&Pa_GetErrorText) errorText = nullptr;
    decltype(&Pa_GetDeviceCount) deviceCount = nullptr;
    decltype(&Pa_GetDefaultInputDevice) defaultInputDevice = nullptr;
    decltype(&Pa_GetDefaultOutputDevice) defaultOutputDevice = nullptr;
    decltype(&Pa_GetDeviceInfo) deviceInfo = nullptr;
    decltype(&Pa_GetHostApiInfo) hostApiInfo = nullptr;
    decltype(&Pa_OpenStream) openStream = nullptr;
    decltype(&Pa_StartStream) startStream = nullptr;
    decltype(&Pa_StopStream) stopStream = nullptr;
    decltype(&Pa_AbortStream) abortStream = nullptr;
    decltype(&Pa_CloseStream) closeStream = nullptr;
    decltype(&Pa_ReadStream) readStream = nullptr;

    // The calls; an error when the library or one of its calls is missing.
    static Result<const PortAudioLibrary*> open();
    // The calls once open() has succeeded.
    static const PortAudioLibrary& opened();
};

} // namespace platform
