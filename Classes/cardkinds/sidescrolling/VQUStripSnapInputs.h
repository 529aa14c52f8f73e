#pragma once

#include <functional>

// What the side-scrolling strips' snapping reads besides the scroll itself: a random number for
// their one-in-three short snaps (scriptable by tests) and the width the strips scroll in.
class VQUStripSnapInputs {
public:
    static unsigned randomNumber();
    // Nothing: the process's own random engine.
    static void setRandomSourceForTesting(std::function<unsigned()> source);
    // The key window's root view, or the screen before there is one.
    static double windowWidth();
};
