/*
 * Holds one map marker whose fields have getters but no setters: the two static methods fill a new
 * object and return it shared. As an item it answers with its track's id, while its own id is read
 * separately.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"

#include <optional>
#include <string>

// A marker of the music map: a place where a track was recognised.
class PeravoMapMarker : public PeravoItem {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
        // Compares both numbers exactly, with no tolerance, so coordinates a rounding step apart
        // are different.
        bool operator==(const Coordinate&) const = default;
    };

    // From a "map_marker" element; reads no children.
    static std::shared_ptr<PeravoMapMarker> initWithAttributes(const platform::Dictionary& attributes);
    static std::shared_ptr<PeravoMapMarker>
    initWithMarkerID(std::optional<std::string> markerId, std::optional<std::string> trackId, std::optional<std::string> title,
                     std::optional<std::string> subtitle, Coordinate coordinate, std::optional<std::string> URLString,
                     std::optional<std::string> imageURLString, std::optional<std::string> audioPreviewURLString,
                     bool exactLocation);

    // The marker names its track.
    std::optional<std::string> itemId() const override { return trackId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeMapMarker; }

    // Markers of the same track share one itemId, so this is the value that can tell them apart;
    // it may be none.
    const std::optional<std::string>& markerId() const { return markerId_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    const std::optional<std::string>& urlStr() const { return urlStr_; }
    const std::optional<std::string>& audioPreviewUrlStr() const { return audioPreviewUrlStr_; }
    const std::optional<std::string>& imageUrlStr() const { return imageUrlStr_; }
    Coordinate coordinate() const { return coordinate_; }
    bool isExact() const { return isExact_; }

private:
    // None and an empty text stay distinct in these optional fields. A marker made without the
    // static methods has none in all of them, lies at 0, 0 and is not exact.
    std::optional<std::string> markerId_;
    std::optional<std::string> trackId_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> urlStr_;
    std::optional<std::string> audioPreviewUrlStr_;
    std::optional<std::string> imageUrlStr_;
    Coordinate coordinate_;
    bool isExact_ = false;
};
