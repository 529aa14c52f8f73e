#pragma once

#include "Classes/app/VQCommandIO.h"

#include <filesystem>
#include <optional>
#include <string>

// `varnello map world [TYPE] [lat= lon= lat_span= lon_span=] [filter=F] [--png FILE]`,
// `varnello map mine [time=today|week|month|all] [lat= lon= lat_span= lon_span=]`,
// `varnello map places|filters`: the music map on a headless 375 x 667 map view. The world map
// prints its request and the markers added, kept and removed; the user's map prints its markers
// and clusters; the lists print the built-in entries, then the server's. Exit codes: 0 shown,
// 1 nothing found, 2 failed.
class VQMapCommand {
public:
    enum ExitCode { Shown = 0, NothingFound = 1, Failure = 2 };
    static constexpr double kMapWidth = 375;
    static constexpr double kMapHeight = 667;
    static constexpr double kAnswerWait = 40; // seconds: the request's own time-out and some

    struct Options {
        std::string kind = "world";          // world, mine, places or filters
        std::string type = "recent";         // the live map id of the world map
        std::vector<std::string> parameters; // KEY=VALUE: lat, lon, lat_span, lon_span, filter, time
        std::filesystem::path png;           // the map drawn, when set
    };

    static int run(const Options& options, VQCommandIO& io);
};
