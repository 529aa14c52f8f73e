#pragma once

// Connects the player coordinator to the shell: the back ends' services, the lyrics aligners and
// the shell's question whether anything plays (the shell's installer); at the launch's audio
// step, the audio manager's switch away from mixing, the application's own links (the full-song
// chooser) and the screen name for logging. Main thread.
class VQDPlayerCoordinatorHookup {
public:
    static void install();
    // Makes the coordinator, which registers the lock-screen commands and applies the stored
    // default player, so the launch runs it once the defaults are registered.
    static void handTheCoordinatorItsHooks();
};
