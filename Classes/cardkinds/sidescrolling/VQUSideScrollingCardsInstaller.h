#pragma once

// Installs the side-scrolling, video and offer card kinds: their content classes and their
// controllers. Called once by the card pages' installer at launch.
class VQUSideScrollingCardsInstaller {
public:
    static void install();
};
