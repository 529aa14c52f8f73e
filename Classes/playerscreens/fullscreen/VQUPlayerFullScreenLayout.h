#pragma once

#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

class PeravoTrack;
namespace platform {
class UserDefaults;
}

// The full-screen player's arithmetic and rules, apart from any view so that they can be checked
// on their own.
class VQUPlayerFullScreenLayout {
public:
    using LoopMode = VQDPlayerCoordinator::LoopMode;

    // Where the artwork area ends, as a fraction of the player's height: 0.6 on screens taller
    // than 480 points, else 0.65.
    static double collectionViewBottomPercent(double screenHeight);
    // The gap between the artwork area and the transport row: 44 on screens taller than 480 points, else 12.
    static double transportGap(double screenHeight);
    // Full width, ending at h × p, min(h × p − 166, w × 9/16) tall.
    static platform::Rect artworkArea(double width, double height, double percent);
    // The 44-point control k places right of the centre (k from −2 to 2).
    static platform::Rect transportButtonFrame(const platform::Rect& artwork, double centerX, double gap, int k);
    // The lyrics panel at the bottom, 6 points in from the sides and above the safe area.
    static platform::Rect lyricsPanelFrame(platform::Size player, double bottomInset);
    // 36 tall, its top 9 points above the artwork area's bottom edge.
    static platform::Rect scrubBarFrame(const platform::Rect& artwork, double width);

    // Whether the previous control restarts the item rather than going back: at 3 seconds or
    // later, or on the first item without looping. No player counts as the start.
    static bool previousRestarts(std::optional<double> playbackTime, std::int64_t nowPlayingIndex, LoopMode loopMode);
    // The repeat button's cycle: off → all → single song → off.
    static LoopMode nextRepeatMode(LoopMode mode);
    static std::string loopModeName(LoopMode mode);
    // The application's share-page link for a track, each value percent-encoded on its own so
    // that a value holding "&" or "=" cannot add or change a parameter.
    static std::string shareLink(const PeravoTrack& track);

    // Whether a swipe may move on to the next item: not from the last one (or from none)
    // unless the queue loops; never without a queue.
    static bool canSwipeToNextItem(std::optional<std::size_t> queueCount, std::int64_t nowPlayingIndex, LoopMode loopMode);
    // The queue index a spoken track number names: counted from 1, or from the end ("tail":
    // −1 the last); none outside the queue.
    static std::optional<std::size_t> numberedTrackIndex(std::int64_t number, std::size_t queueCount, bool fromTail);
    // The voice button's log parameters: the trigger and the three silence settings as stored
    // (a decimal text), −1 for any that is absent or no number.
    static std::string voiceParameters(const platform::UserDefaults& defaults);
    // The lyrics tap's "lyricsType" value for the lyrics view's type.
    static std::string lyricsTypeName(long lyricsType);
};
