#pragma once

#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The media-item and now-playing property names the lock screen reads. Items that describe
// themselves for the now-playing display use the same names.
inline constexpr const char* kMediaItemPropertyTitle = "title";
inline constexpr const char* kMediaItemPropertyArtist = "artist";
inline constexpr const char* kMediaItemPropertyAlbumArtist = "albumArtist";
inline constexpr const char* kMediaItemPropertyAlbumTitle = "albumTitle";
inline constexpr const char* kMediaItemPropertyArtwork = "artwork";
inline constexpr const char* kMediaItemPropertyPlaybackDuration = "playbackDuration";
inline constexpr const char* kMediaItemPropertyAlbumTrackNumber = "albumTrackNumber";
inline constexpr const char* kMediaItemPropertyDiscNumber = "discNumber";
inline constexpr const char* kMediaItemPropertyIsExplicit = "isExplicit";
inline constexpr const char* kNowPlayingInfoPropertyElapsedPlaybackTime = "MPNowPlayingInfoPropertyElapsedPlaybackTime";
inline constexpr const char* kNowPlayingInfoPropertyPlaybackQueueIndex = "MPNowPlayingInfoPropertyPlaybackQueueIndex";
inline constexpr const char* kNowPlayingInfoPropertyPlaybackQueueCount = "MPNowPlayingInfoPropertyPlaybackQueueCount";
inline constexpr const char* kNowPlayingInfoPropertyPlaybackRate = "MPNowPlayingInfoPropertyPlaybackRate";

// Posted on the default centre, with the centre as object, whenever the information is assigned.
inline constexpr const char* kNowPlayingInfoCenterDidChangeNotification = "NowPlayingInfoCenterDidChangeNotification";

// What the system shows on the lock screen about the item now playing: one dictionary, or none.
// Values are the writer's own (texts, numbers, artwork); readers cast them.
class NowPlayingInfoCenter {
public:
    using Info = std::map<std::string, std::any>;

    static std::shared_ptr<NowPlayingInfoCenter> defaultCenter();
    static void resetForTesting();

    std::optional<Info> nowPlayingInfo() const;
    void setNowPlayingInfo(std::optional<Info> info);

private:
    mutable std::mutex mutex_;
    std::optional<Info> info_;
};

} // namespace platform
