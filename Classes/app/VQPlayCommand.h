#pragma once

#include "Classes/app/VQCommandIO.h"

#include <cstdint>
#include <filesystem>
#include <string>

// `varnello play [SEARCH] [--index N]`: launches the application and plays a stored search's
// tracks (SEARCH: its sync ID; default: the newest search with a result) from the Nth on,
// through the player coordinator, to the sound output, a named device or a WAV file. Prints each
// now-playing "title - artist (service)" on `out`, the states and the end on `err`. Exit codes:
// 0 after playing, 1 when nothing could play (the toast on `err`), 2 on errors.
class VQPlayCommand {
public:
    enum ExitCode { Played = 0, NothingPlayed = 1, Failure = 2 };

    struct Options {
        std::string search;               // empty: the newest search with a result
        std::int64_t index = 0;           // the first track to play
        std::string outputDevice;         // empty or "default": the system's
        std::filesystem::path outputFile; // a WAV file instead of a device
    };

    // The longest one track may take, loading included.
    static constexpr double kMaximumTrackWait = 600;

    static int run(const Options& options, VQCommandIO& io);
};
