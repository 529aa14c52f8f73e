#pragma once

// Registers the item page card kinds (track header, lyrics, single artist) with their content.
// The card kinds' installer calls it once.
class VQUItemCardKinds {
public:
    static void registerKinds();
};
