#pragma once

#include <any>

// Options a page hands to its cards.
class VQFPageOptions {
public:
    bool shouldAutoAddTrackToSpotifyPlaylist() const { return shouldAutoAddTrackToSpotifyPlaylist_; }
    void setShouldAutoAddTrackToSpotifyPlaylist(bool v) { shouldAutoAddTrackToSpotifyPlaylist_ = v; }
    // The page's player container; its kind belongs to the player.
    const std::any& audioPlayerContainer() const { return audioPlayerContainer_; }
    void setAudioPlayerContainer(std::any v) { audioPlayerContainer_ = std::move(v); }
    bool shouldAutoPlayAudioPreview() const { return shouldAutoPlayAudioPreview_; }
    void setShouldAutoPlayAudioPreview(bool v) { shouldAutoPlayAudioPreview_ = v; }

private:
    bool shouldAutoAddTrackToSpotifyPlaylist_ = false;
    std::any audioPlayerContainer_;
    bool shouldAutoPlayAudioPreview_ = false;
};
