#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The player's analytics: track-played and track-ended events, player-UI events and the
// messaging service's profile attributes. The event logger installs its sink at launch; until
// then (and in tests that install none) the events go nowhere.
class VQDPlayerEventLog {
public:
    struct TrackEvent {
        std::string vqTrackId, streamingServiceId, title, queueIndex, streamingService, screenName, pageName, playlistName;
        bool operator==(const TrackEvent&) const = default;
    };
    struct PlayerUIEvent {
        std::string vqTrackId, screenName, pageName, playerScreen, playerUIElement, impression, destination, extraParams;
        bool operator==(const PlayerUIEvent&) const = default;
    };
    struct Sink {
        std::function<void(const TrackEvent&)> trackPlayed{};
        std::function<void(const TrackEvent&)> trackEnded{};
        std::function<void(const PlayerUIEvent&)> playerUIEvent{};
        std::function<void(std::int64_t amount, const std::string& attribute)> incrementProfileAttribute{};
        std::function<void(platform::Date value, const std::string& attribute)> setProfileAttribute{};
    };

    static void setSink(Sink sink);
    static void resetForTesting();

    static void logTrackPlayed(const TrackEvent& event);
    static void logTrackEnded(const TrackEvent& event);
    static void logPlayerUIEvent(const PlayerUIEvent& event);
    static void incrementValueBy(std::int64_t amount, const std::string& attribute);
    static void setValue(platform::Date value, const std::string& attribute);
};
