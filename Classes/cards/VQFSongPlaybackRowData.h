#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Image;
}

// One row of the song-playback section of the settings screen: a playback service the user can
// pick as the default player, and whether the row carries the default-player check mark.
class VQFSongPlaybackRowData {
public:
    VQFSongPlaybackRowData() = default;
    VQFSongPlaybackRowData(std::optional<std::string> title, std::optional<std::string> subtitle,
                           std::optional<std::string> accessibilityLabel, std::shared_ptr<const platform::Image> image,
                           bool showSwitch);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }
    const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
    const std::shared_ptr<const platform::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const platform::Image> image) { image_ = std::move(image); }
    bool showSwitch() const { return showSwitch_; }
    void setShowSwitch(bool show) { showSwitch_ = show; }

private:
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> accessibilityLabel_;
    std::shared_ptr<const platform::Image> image_;
    bool showSwitch_ = false;
};
