/*
 * Computes the full-screen player's frames, its queue and loop decisions and its link and log
 * texts from the arguments alone, keeping no state. The frames build on each other: the bottom
 * percentage feeds artworkArea, and the rectangle it returns then positions the transport row and
 * the scrub bar.
 */
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenLayout.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/cards/VQUItemTextHTML.h"
#include "library/VQFoundation/NSDictionary+VQF.h"
#include "platform/foundation/UserDefaults.h"

#include <charconv>

#include <algorithm>

double VQUPlayerFullScreenLayout::collectionViewBottomPercent(double screenHeight) { return screenHeight > 480 ? 0.6 : 0.65; }

double VQUPlayerFullScreenLayout::transportGap(double screenHeight) { return screenHeight > 480 ? 44 : 12; }

// The bottom edge is fixed and the height grows upwards from it. For 320 by 568 at 0.6 the bottom
// is 340.8; 174.8 is less than the 180 the width allows, so the area starts at 166. For 375 by 667
// the width decides: about 210.9 tall, starting near 189.3.
platform::Rect VQUPlayerFullScreenLayout::artworkArea(double width, double height, double percent) {
    const double bottom = height * percent;
    const double side = std::min(bottom - 166, width * (9 * 0.0625));
    return {0, bottom - side, width, side};
}

platform::Rect VQUPlayerFullScreenLayout::transportButtonFrame(const platform::Rect& artwork, double centerX, double gap, int k) {
    // A step of 56 is the 44-point control plus a 12-point space. Around a centre of 160, k = −2
    // starts at 26 and k = 2 ends at 294.
    return {centerX - 22 + k * 56.0, artwork.maxY() + gap, 44, 44};
}

platform::Rect VQUPlayerFullScreenLayout::lyricsPanelFrame(platform::Size player, double bottomInset) {
    return {6, player.height - 105 - 6 - bottomInset, player.width - 12, 105};
}

platform::Rect VQUPlayerFullScreenLayout::scrubBarFrame(const platform::Rect& artwork, double width) {
    return {0, artwork.maxY() - 9, width, 36};
}

bool VQUPlayerFullScreenLayout::previousRestarts(std::optional<double> playbackTime, std::int64_t nowPlayingIndex,
                                                 LoopMode loopMode) {
    // On the first item, looping the whole queue or the single song lets the control go back
    // instead; from 3 seconds on the loop mode no longer matters.
    return playbackTime.value_or(0) >= 3.0 || (nowPlayingIndex == 0 && loopMode == LoopMode::LoopModeOff);
}

VQUPlayerFullScreenLayout::LoopMode VQUPlayerFullScreenLayout::nextRepeatMode(LoopMode mode) {
    switch (mode) {
    case LoopMode::LoopModeOff: return LoopMode::LoopModeAll;
    case LoopMode::LoopModeAll: return LoopMode::LoopModeSingleSong;
    case LoopMode::LoopModeSingleSong: return LoopMode::LoopModeOff;
    }
    // Reached only by a value outside the enumeration, which is treated as off.
    return LoopMode::LoopModeOff;
}

std::string VQUPlayerFullScreenLayout::loopModeName(LoopMode mode) {
    switch (mode) {
    case LoopMode::LoopModeOff: return "Off";
    case LoopMode::LoopModeSingleSong: return "One";
    case LoopMode::LoopModeAll: return "All";
    }
    return "Off";
}

std::string VQUPlayerFullScreenLayout::shareLink(const PeravoTrack& track) {
    std::string link = "varnello://www.varnello.net/?page=share_page";
    // An absent value leaves out its whole parameter. The image address is handled apart because
    // that parameter is always written, from the album image or, failing that, the artist's.
    const auto append = [&link](const char* key, const std::optional<std::string>& value) {
        if (value) link += std::string("&") + key + "=" + VQUItemTextHTML::percentEncoded(*value);
    };
    append("t", track.trackId());
    append("track_name", track.title());
    append("album_name", track.albumName());
    append("artist_name", track.artistDisplayName());
    auto image = track.albumImageUrl();
    if (!image) image = track.artistImageUrl();
    link += "&image_url=" + VQUItemTextHTML::percentEncoded(image.value_or(""));
    return link;
}

bool VQUPlayerFullScreenLayout::canSwipeToNextItem(std::optional<std::size_t> queueCount, std::int64_t nowPlayingIndex,
                                                   LoopMode loopMode) {
    if (!queueCount) return false;
    // Signed arithmetic makes this −1 for an empty queue instead of wrapping round to a huge
    // index.
    const auto last = static_cast<std::int64_t>(*queueCount) - 1;
    if (nowPlayingIndex == -1 || nowPlayingIndex == last) return loopMode != LoopMode::LoopModeOff;
    return true;
}

std::optional<std::size_t> VQUPlayerFullScreenLayout::numberedTrackIndex(std::int64_t number, std::size_t queueCount,
                                                                         bool fromTail) {
    const auto count = static_cast<std::int64_t>(queueCount);
    // With 10 entries, 3 gives index 2; from the tail, −1 gives 9 and −10 gives 0. A 0 falls
    // outside either way, as −1 or as 10, and is refused below.
    const std::int64_t position = fromTail ? number + count : number - 1;
    if (position < 0 || position >= count) return std::nullopt;
    return static_cast<std::size_t>(position);
}

std::string VQUPlayerFullScreenLayout::voiceParameters(const platform::UserDefaults& defaults) {
    const auto seconds = [&defaults](const char* key) -> double {
        const auto stored = defaults.objectForKey(key).stringValue();
        if (!defaults.objectForKey(key).isString() || !stored || stored->empty()) return -1;
        float value = 0;
        const char* end = stored->data() + stored->size();
        const auto [last, error] = std::from_chars(stored->data(), end, value);
        // The whole text has to be a number: "2.5" is accepted, while "2.5s" or a leading space
        // gives −1, and so does a value out of float's range.
        return error == std::errc() && last == end ? static_cast<double>(value) : -1;
    };
    return loggingCompatibleString(platform::Dictionary{
        {"quillonetTrigger", platform::Value(std::string("quillonetButton"))},
        {"maxSilenceSeconds", platform::Value(seconds("Max Silence Seconds"))},
        {"maxSilenceAfterFullQuerySeconds", platform::Value(seconds("Max Silence After Full Query Seconds"))},
        {"maxSilenceAfterPartialQuerySeconds", platform::Value(seconds("Max Silence After Partial Query Seconds"))},
    });
}

std::string VQUPlayerFullScreenLayout::lyricsTypeName(long lyricsType) {
    return lyricsType == 1 ? "staticLyrics" : lyricsType == 2 ? "versefall" : "nolyrics";
}
