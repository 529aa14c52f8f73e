#pragma once

// Installs the playlist card kinds: the collection of a service's playlists and one playlist's
// tracks, with their content classes. Called once by the card pages' installer at launch.
class VQUPlaylistCardsInstaller {
public:
    static void install();
};
