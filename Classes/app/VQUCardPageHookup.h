#pragma once

// Connects card pages to the shell: the root navigation controller pages push on, and the way a
// card opens a link, handing the objects it carries to the in-app page the link names. Part of
// the shell's installer; main thread.
class VQUCardPageHookup {
public:
    static void install();
};
