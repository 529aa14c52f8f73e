/*
 * Builds queue entries that either name their service or leave it open, and completes their
 * now-playing dictionary before announcing it.
 */
#include "PlayerSDK/VQDPlaylistItem.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

std::shared_ptr<VQDPlaylistItem> VQDPlaylistItem::initWithItemType(std::int64_t itemType, VQDPlayerItem item) {
    return std::make_shared<VQDPlaylistItem>(itemType, std::move(item), false);
}

std::shared_ptr<VQDPlaylistItem> VQDPlaylistItem::initWithItem(VQDPlayerItem item) {
    return std::make_shared<VQDPlaylistItem>(VQDPlayerServiceTypePreview, std::move(item), true);
}

void VQDPlaylistItem::setNowPlayingInfo(const std::optional<VQDNowPlayingDictionary>& info) {
    if (info && !info->empty()) {
        nowPlayingInfo_ = info;
        if (!nowPlayingInfo_->count(VQDNowPlayingPropertyArtist)) {
            auto completed = *nowPlayingInfo_;
            completed[VQDNowPlayingPropertyArtist] = VQULocalizedString::libraryCellUnknownArtistStringKey();
            // The nested call finds an artist present, so it goes one level deep at most. Such a
            // dictionary posts the notification twice: once from the nested call, once from this
            // one.
            setNowPlayingInfo(completed);
        }
    }
    platform::NotificationCenter::defaultCenter().post(kVQDPlaylistItemNowPlayingInfoChangedNotification, this);
}
