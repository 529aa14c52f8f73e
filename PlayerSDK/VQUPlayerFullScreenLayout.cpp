#include "PlayerSDK/VQUPlayerFullScreenLayout.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/cards/VQUItemTextHTML.h"

#include <algorithm>

double VQUPlayerFullScreenLayout::collectionViewBottomPercent(double screenHeight) { return screenHeight > 480 ? 0.6 : 0.65; }

double VQUPlayerFullScreenLayout::transportGap(double screenHeight) { return screenHeight > 480 ? 44 : 12; }

platform::Rect VQUPlayerFullScreenLayout::artworkArea(double width, double height, double percent) {
    const double bottom = height * percent;
    const double side = std::min(bottom - 166, width * (9 * 0.0625));
    return {0, bottom - side, width, side};
}

platform::Rect VQUPlayerFullScreenLayout::transportButtonFrame(const platform::Rect& artwork, double centerX, double gap, int k) {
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
    return playbackTime.value_or(0) >= 3.0 || (nowPlayingIndex == 0 && loopMode == LoopMode::LoopModeOff);
}

VQUPlayerFullScreenLayout::LoopMode VQUPlayerFullScreenLayout::nextRepeatMode(LoopMode mode) {
    switch (mode) {
    case LoopMode::LoopModeOff: return LoopMode::LoopModeAll;
    case LoopMode::LoopModeAll: return LoopMode::LoopModeSingleSong;
    case LoopMode::LoopModeSingleSong: return LoopMode::LoopModeOff;
    }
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
