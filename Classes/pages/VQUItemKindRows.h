#pragma once

// The rows of the catalogue's item kinds beside tracks (artists, albums, users, search terms,
// web sites and stations) and the track rows of particular lists: a station's playlist, a
// ticker, an album's tracks, and a track's album and singers.
struct VQUItemKindRows {
    // Registers each as the row kind of its items.
    static void registerAll();
};
