#pragma once

// Registers the side-scrolling, video and offer card kinds: their content classes and their
// controllers. The card kinds' installer calls it once.
class VQUSideScrollingCardKinds {
public:
    static void registerKinds();
};
