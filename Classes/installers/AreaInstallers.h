#pragma once

// What is wired before the application runs: every area's installer, lowest area first, so a
// higher area's entries land on what the lower ones installed. The program runs it before any
// command; tests that need the program's wiring run it too. Main thread.
class AreaInstallers {
public:
    static void installAll();
    // What only the interactive launch wires: the permission pre-screen and the assistant's audio
    // stage. After installAll.
    static void installForLaunch();
};
