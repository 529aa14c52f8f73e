#pragma once

// Registers the playlist card kinds: the collection of a service's playlists and one playlist's
// tracks, with their content classes. The card kinds' installer calls it once.
class VQUPlaylistCardKinds {
public:
    static void registerKinds();
};
