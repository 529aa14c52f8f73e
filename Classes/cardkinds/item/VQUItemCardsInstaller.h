#pragma once

// Installs the item page card kinds (track header, lyrics, single artist) with their content:
// the launch runs it with the other card-kind groups, before the home page.
class VQUItemCardsInstaller {
public:
    static void install();
};
