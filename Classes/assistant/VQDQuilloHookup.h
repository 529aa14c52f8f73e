#pragma once

// Connects the voice manager to the shell: the session document's switch and hints. The
// launch also attaches the raw-audio stage to the audio manager.
class VQDQuilloHookup {
public:
    static void install();
    // Gives the audio manager the stage that feeds the SDK; makes the voice manager.
    static void attachAudio();
};
