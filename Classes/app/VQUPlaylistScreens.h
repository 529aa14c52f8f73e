#pragma once

class VQUScreenCatalogue;

// "playlist-detail": the playlists page, then the detail page a tap on a playlist's row opens
// ("row=N", default 0).
void registerPlaylistScreens(VQUScreenCatalogue& catalogue);
