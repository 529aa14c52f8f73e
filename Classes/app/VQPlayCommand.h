#pragma once

#include "Classes/app/VQCommandIO.h"

#include <cstdint>
#include <filesystem>
#include <string>

// `varnello play [SEARCH] [--index N] [--query] [--video ID] [--playlist NAME]
// [--streaming-playlist NAME] [--lyrics]`: launches the application and plays a stored search's tracks
// (SEARCH: its sync ID; default: the newest search with a result) from the Nth on, with --query
// its recording (default: the newest search with one), a video of the video site, the songs of a
// device-library playlist, or the tracks of a playlist of the linked streaming account, through the player
// coordinator, to the sound output, a named device or a WAV file. Prints each
// now-playing "title - artist (service)" on `out`, the states and the end on `err`. With --lyrics,
// each line of the track's timed lyrics follows on `out` as it becomes current where the player's
// service times them; a preview or a video times none, so its lyrics, like untimed ones, come all
// at once as the track plays. Exit codes:
// With a snapshot, the full-screen player opens once the first item plays and is drawn to the
// file, and the run stops there. 0 after playing, 1 when nothing could play (the toast on `err`), 2 on errors.
class VQPlayCommand {
public:
    enum ExitCode { Played = 0, NothingPlayed = 1, Failure = 2 };

    struct Options {
        std::string search{};               // empty: the newest search with a result
        std::int64_t index = 0;             // the first track to play
        bool query = false;                 // the search's recording instead of its tracks
        std::string playlist{};             // a device-library playlist instead of a search
        std::string streamingPlaylist{};    // a playlist of the linked streaming account instead
        std::string video{};                // a video of the video site instead of a search
        std::string outputDevice{};         // empty or "default": the system's
        std::filesystem::path outputFile{}; // a WAV file instead of a device
        std::filesystem::path snapshot{};   // draws the full-screen player here once the first item plays, then stops
        bool lyrics = false;                // prints the now-playing track's lyrics, timed where its player times them
    };

    // The longest one track may take, loading included.
    static constexpr double kMaximumTrackWait = 600;
    // How long an entry may take to start playing: a stream's load limit and a little more.
    static constexpr double kStartLimit = 30;
    // How much longer than its length an entry may play before the run stops it.
    static constexpr double kLengthMargin = 10;
    // How long a stream that reads stopped at its end may take to report that end.
    static constexpr double kEndReportWait = 10;
    // How long a run waits for the network's first report before it starts.
    static constexpr double kReachabilityWait = 30;
    // How long the full-screen player may take to show once the first item plays.
    static constexpr double kSnapshotWait = 30;

    static int run(const Options& options, VQCommandIO& io);
};
