#pragma once

// Connects the player coordinator to the shell at launch: the back ends' services, the audio
// manager's switch away from mixing, the application's own links (the full-song chooser), the
// screen name for logging, and the shell's question whether anything plays. Creating the coordinator here also registers the
// lock-screen commands and applies the stored default player.
class VQDPlayerCoordinatorHookup {
public:
    static void install();
};
