#pragma once

// Connects card pages to the shell at launch: the page builders and card kinds, the root
// navigation controller pages push on, and the way a card opens a link, handing the objects it
// carries to the in-app page the link names.
class VQUCardPageHookup {
public:
    static void install();
};
