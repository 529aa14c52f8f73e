#pragma once

#include "Classes/Model/VQDNowPlayingInfo.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "PlayerSDK/VQDReverseLookupID.h"
#include "library/StreamingClient/StreamingObjects.h"

#include <memory>
#include <optional>
#include <string>

// A track of the streaming service as the players and rows take it: its lock-screen
// description, its logging identity and its catalogue look-up by URI. Main thread.
class VQDSpotifyTrack : public VQDPlayerObject, public VQDNowPlayingInfo, public VQDReverseLookupID {
public:
    explicit VQDSpotifyTrack(std::shared_ptr<const StreamingTrack> track) : track_(std::move(track)) {}
    static VQDPlayerItem item(std::shared_ptr<const StreamingTrack> track) {
        return std::static_pointer_cast<VQDPlayerObject>(std::make_shared<VQDSpotifyTrack>(std::move(track)));
    }
    // The streaming track an item is, or none.
    static std::shared_ptr<const VQDSpotifyTrack> of(const VQDPlayerItem& item);

    const std::shared_ptr<const StreamingTrack>& track() const { return track_; }

    // The dictionary at once; with a completion, the same with the album cover for 60 points once
    // it has loaded (not called when there is no cover to load).
    std::optional<VQDNowPlayingDictionary> nowPlayingInfo(VQDNowPlayingInfo::Completion completion) const override;
    // The playable URI, or empty.
    std::string loggingID() const;
    std::string loggingServiceName() const { return "spotify"; }
    std::string playableURIText() const { return loggingID(); }

    std::string reverseLookupIDType() const override { return "spotify"; }
    std::optional<std::string> reverseLookupID() const override;

private:
    std::shared_ptr<const StreamingTrack> track_;
};
