#pragma once

#include "Classes/Model/MediaRepresentative.h"
#include "platform/media/MediaLibrary.h"

#include <optional>

class PeravoAlbum;

// An album plays from the device when the library holds at least one of its tracks; its tracks
// are matched to the artist's songs of that album by title.
class AlbumMediaRepresentative : public MediaRepresentative {
public:
    // Titles at least this close (Levenshtein accuracy) name the same track.
    static constexpr double kTitleAccuracyThreshold = 0.55;

    AlbumMediaRepresentative(std::shared_ptr<PeravoAlbum> album, std::shared_ptr<VQDMediaCache> cache);

    std::shared_ptr<PeravoAlbum> album() const;
    const std::optional<platform::MediaLibrary::Items>& mediaItems() const { return mediaItems_; }
    bool hasAlbumItemsOnDisk() const;
    void mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) override;

protected:
    void doItemLookup() override;
    void finishItemLookup() override;

private:
    bool anyTrackOnDevice() const;

    std::optional<platform::MediaLibrary::Items> mediaItems_;
};
