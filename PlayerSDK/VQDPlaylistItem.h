#pragma once

#include "Classes/Model/VQDNowPlayingInfo.h"
#include "Classes/Model/VQDPlayerServiceType.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>

inline constexpr const char* kVQDPlaylistItemNowPlayingInfoChangedNotification = "playlistItemNowPlayingInfoChangedNotification";

// One entry of the coordinator's queue and of every playlist. Main thread.
class VQDPlaylistItem : public std::enable_shared_from_this<VQDPlaylistItem> {
public:
    // Played by the given service.
    static std::shared_ptr<VQDPlaylistItem> initWithItemType(std::int64_t itemType, VQDPlayerItem item);
    // The coordinator chooses the service by its own priorities.
    static std::shared_ptr<VQDPlaylistItem> initWithItem(VQDPlayerItem item);
    static const char* playlistItemNowPlayingInfoChangedNotification() {
        return kVQDPlaylistItemNowPlayingInfoChangedNotification;
    }

    VQDPlaylistItem(std::int64_t itemType, VQDPlayerItem item, bool ignoreItemType)
        : itemType_(itemType), item_(std::move(item)), ignoreItemType_(ignoreItemType) {}

    std::int64_t itemType() const { return itemType_; }
    void setItemType(std::int64_t type) { itemType_ = type; }
    const VQDPlayerItem& item() const { return item_; }
    void setItem(VQDPlayerItem item) { item_ = std::move(item); }
    const platform::Value& userInfo() const { return userInfo_; }
    void setUserInfo(platform::Value userInfo) { userInfo_ = std::move(userInfo); }
    bool ignoreItemType() const { return ignoreItemType_; }
    void setIgnoreItemType(bool ignore) { ignoreItemType_ = ignore; }

    const std::optional<VQDNowPlayingDictionary>& nowPlayingInfo() const { return nowPlayingInfo_; }
    // An empty or absent dictionary keeps the stored one; a dictionary without an artist gets the
    // unknown-artist text. Every call posts the change notification with the item as object.
    void setNowPlayingInfo(const std::optional<VQDNowPlayingDictionary>& info);

private:
    std::int64_t itemType_;
    VQDPlayerItem item_;
    platform::Value userInfo_;
    bool ignoreItemType_;
    std::optional<VQDNowPlayingDictionary> nowPlayingInfo_;
};
