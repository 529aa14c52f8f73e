#pragma once

#include "Classes/Model/MediaRepresentative.h"
#include "platform/media/MediaLibrary.h"

class PeravoArtist;

// An artist plays from the device when the library holds any song of theirs.
class ArtistMediaRepresentative : public MediaRepresentative {
public:
    ArtistMediaRepresentative(std::shared_ptr<PeravoArtist> artist, std::shared_ptr<VQDMediaCache> cache);

    std::shared_ptr<PeravoArtist> artist() const;
    const platform::MediaLibrary::Items& mediaItems() const { return mediaItems_; }
    void mediaCacheRequestDidComplete(const std::shared_ptr<VQDMediaCacheRequest>& request) override;

protected:
    void doItemLookup() override;
    void finishItemLookup() override { setState(kStateFinished); }

private:
    platform::MediaLibrary::Items mediaItems_;
};
