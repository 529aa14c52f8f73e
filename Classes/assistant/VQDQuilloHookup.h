#pragma once

// Connects the voice manager to the shell: the session document's switch and hints, and the own
// links "page=quillonet" (a voice query; "source" names who asked) and "page=quillonet_text"
// (a typed query of "query"). The launch also attaches the raw-audio stage to the audio manager.
class VQDQuilloHookup {
public:
    static constexpr const char* kVoiceRoute = "quillonet";
    static constexpr const char* kTextRoute = "quillonet_text";

    static void install();
    // Gives the audio manager the stage that feeds the SDK; makes the voice manager.
    static void attachAudio();
};
