#pragma once

#include "Classes/ui/VQUGlobalUITask.h"

#include <cstdint>
#include <optional>
#include <string>

enum VQUGlobalUITaskAddTrackToSpotifyPlaylistStatus : std::uint64_t {
    VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusNotFinished = 0, // or not attempted
    VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusAdded = 1,
    VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusFailed = 2,
};

// Hands one track to the streaming account's playlist through the session's streaming account
// manager; the status tells the outcome once the task has finished. It may run beside other
// tasks of execution type 2. Main thread only.
class VQUGlobalUITaskAddTrackToSpotifyPlaylist : public VQUGlobalUITask {
public:
    static constexpr const char* kAddedProfileAttribute = "Added Song to Spotify";

    VQUGlobalUITaskAddTrackToSpotifyPlaylist(std::optional<std::string> spotifyTrackID, bool isAutoAdd)
        : isAutoAdd_(isAutoAdd), spotifyTrackID_(std::move(spotifyTrackID)) {}

    long executionType() const override { return 2; }
    bool isAutoAdd() const { return isAutoAdd_; }
    const std::optional<std::string>& spotifyTrackID() const { return spotifyTrackID_; }
    std::uint64_t status() const { return status_; }

    // Nothing once cancelled or finished.
    void start() override;
    // Without a track or a signed-in account the task finishes unattempted.
    void addTrackToPlaylist();

private:
    const bool isAutoAdd_;
    const std::optional<std::string> spotifyTrackID_;
    std::uint64_t status_ = VQUGlobalUITaskAddTrackToSpotifyPlaylistStatusNotFinished;
};
