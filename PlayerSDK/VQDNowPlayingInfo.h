#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <variant>

// The media-item property names of the now-playing display.
inline constexpr const char* VQDNowPlayingPropertyTitle = "title";
inline constexpr const char* VQDNowPlayingPropertyArtist = "artist";
inline constexpr const char* VQDNowPlayingPropertyAlbumArtist = "albumArtist";
inline constexpr const char* VQDNowPlayingPropertyAlbumTitle = "albumTitle";
inline constexpr const char* VQDNowPlayingPropertyArtwork = "artwork";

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

using VQDNowPlayingValue = std::variant<std::string, std::shared_ptr<const VQDNowPlayingArtwork>>;
using VQDNowPlayingDictionary = std::map<std::string, VQDNowPlayingValue>;

// What catalogue and device-library items answer for the now-playing display: the dictionary at
// once, and later, on the main queue, the same dictionary completed (with artwork, say).
class VQDNowPlayingInfo {
public:
    using Completion = std::function<void(const VQDNowPlayingDictionary&)>;
    virtual ~VQDNowPlayingInfo() = default;
    virtual std::optional<VQDNowPlayingDictionary> nowPlayingInfo(Completion completion) const = 0;
};
