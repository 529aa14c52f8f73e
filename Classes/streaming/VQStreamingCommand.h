#pragma once

#include "Classes/app/VQCommandIO.h"

#include <string>

// `varnello streaming status|connect NAME|disconnect|add ID|auto-add on|off`: shows the connected
// service, the offered ones and the auto-add setting; connects a service by its name
// ("spotify", "applemusic"), disconnects the connected one (telling the server), adds a track by
// its catalogue ID to the connected service's playlist, or changes the auto-add setting.
// Connecting the streaming service needs a signed-in user with a link, and says so at once
// without; the program answers the connect popups and the subscription sheet for the user. Exit 0
// done, 1 the service or server refused, 2 wrong arguments or no launch.
class VQStreamingCommand {
public:
    struct Options {
        std::string action; // status connect disconnect add auto-add
        std::string argument;
    };
    static constexpr double kMaximumWait = 30;
    static constexpr double kSessionWait = 10;
    static constexpr double kCheckWait = 5; // the launch's check of a stored streaming link

    static int run(const Options& options, VQCommandIO& io);
};
