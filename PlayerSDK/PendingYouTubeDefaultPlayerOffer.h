#pragma once

// Set when the user starts a video from a place that asks for it (the track page's video button,
// the track video callout); the application's full-screen player reads and clears it when it
// offers, once, to make the video service the default player. Process-wide, false at launch,
// never stored. Main thread only.
bool pendingYouTubeDefaultPlayerOffer();
void setPendingYouTubeDefaultPlayerOffer(bool pending);
