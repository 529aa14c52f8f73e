/*
 * Wraps a fixed list of queue items as a playlist and hands it over without any fetching. Both
 * factories end in the same constructor.
 */
#include "PlayerSDK/VQDGenericPlaylist.h"

#include "Classes/Model/PeravoTrack.h"
#include "PlayerSDK/VQDPlaylistItem.h"

std::shared_ptr<VQDGenericPlaylist> VQDGenericPlaylist::initWithPlaylistItems(Items playlistItems,
                                                                              std::optional<std::string> name) {
    return std::make_shared<VQDGenericPlaylist>(std::move(playlistItems), std::move(name));
}

std::shared_ptr<VQDGenericPlaylist> VQDGenericPlaylist::initWithItems(const std::vector<std::shared_ptr<PeravoItem>>& objects,
                                                                      std::optional<std::string> name) {
    Items items;
    // Order and duplicates are kept; null entries and other kinds fail the cast and are skipped,
    // so track, null, track gives two items.
    for (const auto& object : objects)
        if (std::dynamic_pointer_cast<PeravoTrack>(object)) items.push_back(VQDPlaylistItem::initWithItem(object));
    return initWithPlaylistItems(std::move(items), std::move(name));
}

void VQDGenericPlaylist::loadItems(LoadCompletion completion) const {
    // Answers before returning, so callers must be ready for re-entry.
    if (completion) completion(playlistItems_, std::nullopt, std::nullopt);
}
