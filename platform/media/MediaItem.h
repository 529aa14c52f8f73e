#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// One song of the device music library as the library read it. A value it lacks is absent.
// The persistent ID stays the same for the same file across scans and runs; 0 is never used.
struct MediaItem {
    using PersistentID = std::uint64_t;
    // What a file holds, as bits: a library's audio is one of the first four.
    enum MediaType : std::int64_t {
        MediaTypeMusic = 1,
        MediaTypePodcast = 2,
        MediaTypeAudioBook = 4,
        MediaTypeAudioITunesU = 8,
        MediaTypeAnyAudio = 0xff,
        MediaTypeMusicVideo = 2048,
    };

    PersistentID persistentID = 0;
    std::int64_t mediaType = MediaTypeMusic;
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> albumArtist;
    std::optional<std::string> albumTitle;
    std::optional<std::int64_t> albumTrackNumber;
    std::optional<std::string> genre;
    std::optional<std::string> composer;
    std::optional<std::string> podcastTitle;
    std::optional<std::int64_t> rating;
    double playbackDuration = 0; // seconds
    // A "file://" address of the audio; absent for a song the device cannot open (protected,
    // or in the cloud and not downloaded).
    std::optional<std::string> assetURL;
    bool isCloudItem = false;
    // The embedded cover picture's encoded bytes (JPEG or PNG).
    std::optional<Data> artwork;
};

} // namespace platform
