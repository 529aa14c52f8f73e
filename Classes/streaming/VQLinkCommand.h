#pragma once

#include "Classes/app/VQCommandIO.h"

#include <string>

// `varnello link spotify|twitter connect|status|disconnect`: the streaming link of the signed-in
// own account, or the social network's link for sharing. Against the local service, connect
// answers the authorisation page as a browser would; elsewhere it names the page to finish in a
// browser.
// Disconnect tells the server when the link is the active service. Tokens are never printed.
// Exit 0 done, 1 refused (the error's text), 2 wrong arguments or a transport failure.
class VQLinkCommand {
public:
    struct Options {
        std::string network; // spotify twitter
        std::string action;  // connect status disconnect
    };
    static constexpr double kMaximumWait = 30;
    // How long a stored link's check at launch may take before the status is printed.
    static constexpr double kCheckWait = 5;

    static int run(const Options& options, VQCommandIO& io);
};
