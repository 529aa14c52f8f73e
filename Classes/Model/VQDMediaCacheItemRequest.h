/*
 * Carries the names of one artist search to the work queue and its songs back to the delegate. The
 * names are set by the factory and have no setters.
 */
#pragma once

#include "Classes/Model/VQDMediaCacheRequest.h"
#include "platform/media/MediaLibrary.h"

#include <optional>
#include <string>
#include <vector>

// Finds the device songs of artists, optionally narrowed to an album or a title.
class VQDMediaCacheItemRequest : public VQDMediaCacheRequest {
public:
    static std::shared_ptr<VQDMediaCacheItemRequest> cacheRequestItemsForArtists(std::vector<std::string> artistNames,
                                                                                 std::optional<std::string> albumName,
                                                                                 std::optional<std::string> title);

    const std::optional<std::string>& title() const { return title_; }
    const std::vector<std::string>& artistNames() const { return artistNames_; }
    const std::optional<std::string>& albumName() const { return albumName_; }
    // Written on the work queue, so read it once the delegate has been told. Empty before the
    // search and also when nothing matched; didComplete() tells the two apart.
    const platform::MediaLibrary::Items& items() const { return items_; }

    std::string description() const override;

protected:
    void doRequest() override;

private:
    platform::MediaLibrary::Items query(const VQDMediaCache& owner, const std::vector<std::string>& names) const;

    // Tested for presence, not content: an empty string still counts as given.
    std::optional<std::string> title_, albumName_;
    std::vector<std::string> artistNames_;
    platform::MediaLibrary::Items items_;
};
