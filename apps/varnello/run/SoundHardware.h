#pragma once

#include "apps/varnello/request/ProgramRequest.h"

// Gives the launched application the microphone and loudspeaker the command line names: a sound
// device (PortAudio; "default": the system's) or a file heard as a microphone hears it, then
// silence; a device or a WAV file to play on. The voice SDK captures the same way, so a voice
// query hears what a recognition hears. Nothing named: the application keeps its own. False,
// having said why on standard error, when one cannot be opened. Main thread, before the launch.
[[nodiscard]] bool useSoundHardware(const ProgramRequest& request);
