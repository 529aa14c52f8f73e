#pragma once

// The rows of the catalogue's item kinds beside tracks: artists, albums, users, search terms,
// web sites and stations.
struct VQUItemKindRows {
    // Registers each as the row kind of its items.
    static void registerAll();
};
