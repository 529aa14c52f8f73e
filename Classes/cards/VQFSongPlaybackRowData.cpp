#include "Classes/cards/VQFSongPlaybackRowData.h"

VQFSongPlaybackRowData::VQFSongPlaybackRowData(std::optional<std::string> title, std::optional<std::string> subtitle,
                                               std::optional<std::string> accessibilityLabel,
                                               std::shared_ptr<const platform::Image> image, bool showSwitch) {
    setTitle(std::move(title));
    setSubtitle(std::move(subtitle));
    setAccessibilityLabel(std::move(accessibilityLabel));
    setImage(std::move(image));
    setShowSwitch(showSwitch);
}
