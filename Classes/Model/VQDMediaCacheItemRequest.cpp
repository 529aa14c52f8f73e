/*
 * Runs an artist search over the device library on the cache's work queue and hands the outcome
 * over on the main queue. The factory fills in the names, doRequest() picks the cache query
 * through query() and keeps the songs in items_, and the base class then tells the delegate. A
 * search that finds nothing is tried once more with hyphens in the artist names turned into
 * spaces.
 */
#include "Classes/Model/VQDMediaCacheItemRequest.h"

#include "Classes/Model/VQDMediaCache.h"
#include "platform/foundation/DispatchQueue.h"

#include <algorithm>

std::shared_ptr<VQDMediaCacheItemRequest>
VQDMediaCacheItemRequest::cacheRequestItemsForArtists(std::vector<std::string> artistNames, std::optional<std::string> albumName,
                                                      std::optional<std::string> title) {
    auto request = std::make_shared<VQDMediaCacheItemRequest>();
    request->artistNames_ = std::move(artistNames);
    request->albumName_ = std::move(albumName);
    request->title_ = std::move(title);
    return request;
}

platform::MediaLibrary::Items VQDMediaCacheItemRequest::query(const VQDMediaCache& owner,
                                                              const std::vector<std::string>& names) const {
    if (title_) {
        return albumName_ ? owner.queryMediaLibraryForItemsWithArtistsAlbumTitle(names, albumName_, title_)
                          : owner.queryMediaLibraryForItemsWithArtists(names);
    }
    return albumName_ ? owner.queryMediaLibraryForItemsWithArtistsAlbum(names, albumName_)
                      : owner.queryMediaLibraryForItemsWithArtists(names);
}

void VQDMediaCacheItemRequest::doRequest() {
    // The request holds its cache weakly; this strong reference keeps the cache alive for the
    // whole search.
    auto owner = cache();
    if (!owner) return;
    if (!artistNames_.empty()) {
        items_ = query(*owner, artistNames_);
        if (items_.empty()) {
            // "Jean-Luc" is often "Jean Luc" in a library.
            auto spaced = artistNames_;
            bool changed = false;
            for (auto& name : spaced) {
                if (name.find('-') == std::string::npos) continue;
                std::replace(name.begin(), name.end(), '-', ' ');
                changed = true;
            }
            // Repeated only when a name changed, as the same names were just searched.
            // {"Jean-Luc", "Ana"} becomes {"Jean Luc", "Ana"}, while {"Ana"} alone is not searched
            // twice.
            if (changed) items_ = query(*owner, spaced);
        }
    }
    // Cancellation is tested on the main queue, so a cancel made there cannot fall between the
    // test and the delegate call.
    platform::DispatchQueue::main()->sync([&] {
        if (wasCancelled())
            setDidComplete(true);
        else
            notifyDelegate();
    });
}

std::string VQDMediaCacheItemRequest::description() const {
    std::string artists;
    for (const auto& name : artistNames_) artists += (artists.empty() ? "" : ", ") + name;
    return baseDescription("VQDMediaCacheItemRequest") + "\n\ttitle: " + title_.value_or("(null)") + "\n\tartistNames: (" +
           artists + ")" + "\n\talbumName: " + albumName_.value_or("(null)") + "\n\titems: " + std::to_string(items_.size());
}
