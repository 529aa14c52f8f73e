#pragma once

#include "Classes/Model/MediaRepresentative.h"
#include "platform/media/MediaItem.h"

class PeravoTrack;

// A track plays from its preview stream, or from the device when the library holds a copy that
// the player can open.
class TrackMediaRepresentative : public MediaRepresentative {
public:
    TrackMediaRepresentative(std::shared_ptr<PeravoTrack> track, std::shared_ptr<VQDMediaCache> cache);

    std::shared_ptr<PeravoTrack> track() const;
    const std::shared_ptr<const platform::MediaItem>& mediaItem() const { return mediaItem_; }

protected:
    void doItemLookup() override;
    void finishItemLookup() override;

private:
    std::shared_ptr<const platform::MediaItem> mediaItem_;
};
