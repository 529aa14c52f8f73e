#pragma once

// Installs the feed, promotion and item-page card kinds: their content classes and their
// controllers. Called once by the card pages' installer at launch.
class VQUFeedCardsInstaller {
public:
    static void install();
};
