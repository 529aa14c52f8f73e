#pragma once

#include "Classes/Model/VQDMediaCacheRequest.h"

#include <optional>
#include <string>
#include <vector>

class PeravoTrack;

// Finds the device song of one server track and associates the two in the cache.
class VQDMediaCacheItemUUIDRequest : public VQDMediaCacheRequest {
public:
    static std::shared_ptr<VQDMediaCacheItemUUIDRequest> cacheRequestItemUUIDForTrack(const PeravoTrack& track);

    const std::optional<std::string>& trackID() const { return trackID_; }
    const std::optional<std::string>& trackTitleName() const { return trackTitleName_; }
    const std::vector<std::string>& trackArtists() const { return trackArtists_; }
    const std::optional<std::string>& trackAlbumName() const { return trackAlbumName_; }
    // The persistent ID found; none until found.
    const std::optional<std::uint64_t>& itemUUID() const { return itemUUID_; }

    std::string description() const override;

protected:
    void doRequest() override;

private:
    std::optional<std::string> trackID_, trackTitleName_, trackAlbumName_;
    std::vector<std::string> trackArtists_;
    std::optional<std::uint64_t> itemUUID_;
};
