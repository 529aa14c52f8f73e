#pragma once

// Connects the voice manager to the shell: the session document's switch and hints, the own
// links "page=quillonet" (a voice query; "source" names who asked), "page=quillonet_text" (a
// typed query of "query") and "page=quillonet_command" (a command of "name" and its arguments,
// run on the visible screen); pages run their commands through it, and the history screens and
// the audio manager reach the assistant's voice and written response. The launch also attaches
// the raw-audio stage to the audio manager.
class AssistantInstaller {
public:
    static constexpr const char* kVoiceRoute = "quillonet";
    static constexpr const char* kTextRoute = "quillonet_text";
    static constexpr const char* kCommandRoute = "quillonet_command";

    static void install();
    // Gives the audio manager the stage that feeds the SDK; makes the voice manager.
    static void attachAudio();
};
