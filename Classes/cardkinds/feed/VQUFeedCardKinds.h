#pragma once

// Registers the feed, promotion and item-page card kinds: their content classes and their
// controllers. The card kinds' installer calls it once.
class VQUFeedCardKinds {
public:
    static void registerKinds();
};
