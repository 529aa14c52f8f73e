#pragma once

// Registers the player controls' screens for `varnello screen`. Main thread, before the
// screens are asked for.
class VQUPlayerScreensHookup {
public:
    static void install();
};
