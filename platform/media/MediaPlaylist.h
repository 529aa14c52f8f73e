#pragma once

#include "platform/media/MediaItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One playlist of the device music library, its entries in playlist order. The catalogue songs
// it names are in the cloud library, not on the device: they are listed by product ID only.
struct MediaPlaylist {
    MediaItem::PersistentID persistentID = 0;
    std::string name;
    std::vector<std::shared_ptr<const MediaItem>> items;
    std::optional<std::string> uuid; // lower case, when an application made it
    std::string authorDisplayName;
    std::string descriptionText;
    std::vector<std::string> productIDs;
};

} // namespace platform
