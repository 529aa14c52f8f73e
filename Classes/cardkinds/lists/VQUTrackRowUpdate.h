#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItem;
class PeravoTrack;
class VQUCardRow;
class VQUTopSongListPresenter;

namespace platform {
class ViewController;
}

// What a list presenter asks of a track-with-preview row: the track, its place, the playlist
// its play button plays, the row style (0 no artwork nor play button, 1 number and play,
// 2 large preview icon, 3 small preview icon), whether buy buttons show, and who is told of the
// row's buy and player-selection buttons. The row's kind installs the updater that applies it.
struct VQUTrackRowUpdate {
    using Updater = std::function<void(VQUCardRow& row, const VQUTrackRowUpdate& update)>;

    std::shared_ptr<PeravoTrack> track;
    long index = 0;
    std::vector<std::shared_ptr<PeravoItem>> completePlaylist;
    std::optional<std::string> playlistName;
    long style = 0;
    std::optional<bool> showBuy; // none: the call without it
    std::shared_ptr<platform::ViewController> controller;
    std::weak_ptr<VQUTopSongListPresenter> delegate; // none: the row's delegate is left alone
    std::optional<std::string> cardName;

    static void installUpdater(Updater updater);
    // False when no row kind installed one.
    static bool apply(VQUCardRow& row, const VQUTrackRowUpdate& update);
    static void resetForTesting();
};
