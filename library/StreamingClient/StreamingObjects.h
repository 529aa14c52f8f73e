#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the streaming service's Web API describes, as the client hands it on: plain records,
// shared read-only once parsed.

struct StreamingImage {
    std::int64_t width = 0; // pixels
    std::optional<std::string> url;
};

struct StreamingArtist {
    std::optional<std::string> name;
};

struct StreamingAlbum {
    std::optional<std::string> name;
    std::vector<StreamingImage> images;
};

struct StreamingTrack {
    std::optional<std::string> playableURI; // none for a track that cannot be played
    std::optional<std::string> name;
    std::optional<StreamingAlbum> album;
    std::optional<std::vector<StreamingArtist>> artists;
    std::int64_t trackNumber = 0;
    std::int64_t discNumber = 0;
    bool isExplicit = false;
    double duration = 0; // seconds
    // Where the track's sound is, for a signed-in listener; only in a single track's answer.
    std::optional<std::string> audioURL;
};

struct StreamingPlaylistSummary {
    std::optional<std::string> name;
    std::optional<std::string> uri;
    std::int64_t trackCount = 0;
    std::vector<StreamingImage> images;
};

// One page of a list: its items and where the next page is (none on the last page).
struct StreamingTrackPage {
    std::vector<std::shared_ptr<const StreamingTrack>> items;
    std::int64_t total = 0;
    std::optional<std::string> nextURL;
};

struct StreamingPlaylistPage {
    std::vector<std::shared_ptr<const StreamingPlaylistSummary>> items;
    std::int64_t total = 0;
    std::optional<std::string> nextURL;
};

struct StreamingFullPlaylist {
    std::shared_ptr<const StreamingPlaylistSummary> summary;
    std::shared_ptr<const StreamingTrackPage> firstTrackPage; // none when the answer had no tracks
};
