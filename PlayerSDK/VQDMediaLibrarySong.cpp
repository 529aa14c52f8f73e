/*
 * Unwraps a library song from a player item and builds its now-playing dictionary from the media
 * item's fields.
 */
#include "PlayerSDK/VQDMediaLibrarySong.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/ui/Image.h"

std::shared_ptr<const platform::MediaItem> VQDMediaLibrarySong::mediaItemOf(const VQDPlayerItem& item) {
    // An item holding another alternative, or another kind of object, gives null.
    const auto* object = std::get_if<std::shared_ptr<VQDPlayerObject>>(&item);
    auto song = object ? std::dynamic_pointer_cast<VQDMediaLibrarySong>(*object) : nullptr;
    return song ? song->mediaItem() : nullptr;
}

std::optional<VQDNowPlayingDictionary> VQDMediaLibrarySong::nowPlayingInfo(Completion completion) const {
    // Without a media item the completion never runs; the empty return is the only answer.
    if (!mediaItem_) return std::nullopt;
    const auto& song = *mediaItem_;
    VQDNowPlayingDictionary info{
        {VQDNowPlayingPropertyTitle, song.title.value_or("")},
        {VQDNowPlayingPropertyArtist, song.artist.value_or("")},
        {VQDNowPlayingPropertyAlbumArtist, song.albumArtist.value_or("")},
        {VQDNowPlayingPropertyAlbumTitle, song.albumTitle.value_or("")},
        {platform::kMediaItemPropertyPlaybackDuration, song.playbackDuration},
    };
    if (song.artwork) {
        // Data that yields no image leaves the artwork key out.
        if (auto image = platform::Image::imageWithData(*song.artwork))
            info[VQDNowPlayingPropertyArtwork] = std::make_shared<const VQDNowPlayingArtwork>(*image);
    }
    // Delivered later on the main queue with its own copy, after the caller has the returned
    // dictionary if it is on the main thread.
    if (completion) platform::DispatchQueue::main()->async([completion, info] { completion(info); });
    return info;
}
