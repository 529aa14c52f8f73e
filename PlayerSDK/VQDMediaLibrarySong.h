#pragma once

#include "Classes/Model/VQDNowPlayingInfo.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "platform/media/MediaItem.h"

#include <memory>

// A song of the device library as a player item: the library player plays it, and it describes
// itself for the now-playing display.
class VQDMediaLibrarySong : public VQDPlayerObject, public VQDNowPlayingInfo {
public:
    explicit VQDMediaLibrarySong(std::shared_ptr<const platform::MediaItem> mediaItem) : mediaItem_(std::move(mediaItem)) {}

    const std::shared_ptr<const platform::MediaItem>& mediaItem() const { return mediaItem_; }
    // The library song an item is, or none.
    static std::shared_ptr<const platform::MediaItem> mediaItemOf(const VQDPlayerItem& item);

    // Title, artist, album artist and album title (the empty text when missing), the duration and,
    // only with artwork, the artwork. The completion, when given, gets the same dictionary later
    // on the main queue.
    std::optional<VQDNowPlayingDictionary> nowPlayingInfo(Completion completion) const override;

private:
    std::shared_ptr<const platform::MediaItem> mediaItem_;
};
