#pragma once

#include "platform/media/MediaItem.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// One playlist of the device music library, its entries in playlist order.
struct MediaPlaylist {
    MediaItem::PersistentID persistentID = 0;
    std::string name;
    std::vector<std::shared_ptr<const MediaItem>> items;
};

} // namespace platform
