#pragma once

#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

// The media-item property names of the now-playing display: the lock screen's own.
inline constexpr const char* VQDNowPlayingPropertyTitle = platform::kMediaItemPropertyTitle;
inline constexpr const char* VQDNowPlayingPropertyArtist = platform::kMediaItemPropertyArtist;
inline constexpr const char* VQDNowPlayingPropertyAlbumArtist = platform::kMediaItemPropertyAlbumArtist;
inline constexpr const char* VQDNowPlayingPropertyAlbumTitle = platform::kMediaItemPropertyAlbumTitle;
inline constexpr const char* VQDNowPlayingPropertyArtwork = platform::kMediaItemPropertyArtwork;

// Artwork of a fixed size that answers its one image whatever size is asked for.
class VQDNowPlayingArtwork {
public:
    explicit VQDNowPlayingArtwork(std::shared_ptr<const platform::Image> image)
        : image_(std::move(image)), boundsSize_(image_ ? image_->size() : platform::Size{}) {}
    platform::Size boundsSize() const { return boundsSize_; }
    std::shared_ptr<const platform::Image> imageWithSize(platform::Size) const { return image_; }

private:
    std::shared_ptr<const platform::Image> image_;
    platform::Size boundsSize_;
};

// Texts and artwork from the items; times, indexes and the rate from the coordinator.
using VQDNowPlayingValue = std::variant<std::string, std::shared_ptr<const VQDNowPlayingArtwork>, double, std::int64_t>;
using VQDNowPlayingDictionary = std::map<std::string, VQDNowPlayingValue>;

// What catalogue and device-library items answer for the now-playing display: the dictionary at
// once, and later, on the main queue, the same dictionary completed (with artwork, say).
class VQDNowPlayingInfo {
public:
    using Completion = std::function<void(const VQDNowPlayingDictionary&)>;
    virtual ~VQDNowPlayingInfo() = default;
    virtual std::optional<VQDNowPlayingDictionary> nowPlayingInfo(Completion completion) const = 0;
};
