#pragma once

#include "Classes/app/VQCommandIO.h"

#include <optional>
#include <string>

// `varnello share KIND ID [--target NAME] [--json]`: fetches the server's texts for a track,
// artist, album, station, chart (ID: its type), site or a plain text, and posts them to one target, printing what it
// did (the URL opened, the pasteboard text, the composer's fields, the picture's file, the
// status: what the target, mostly an in-process stand-in, did with it; a failure's reason);
// without a target, the share sheet's rows in order; "more" hands the link to the desktop's opener. The program stands in for the user:
// composers are sent and dialogs posted as soon as they show. Exit 0 shared, 1 the target failed
// (an unlinked network at once), 2 the texts could not be fetched (an item the service does not
// know) or the arguments were wrong.
class VQShareCommand {
public:
    struct Options {
        std::string kind; // track artist album station chart site text
        std::string id;   // the item's ID, or the text
        std::optional<std::string> target;
        bool json = false;
    };
    static constexpr double kMaximumWait = 30;

    static int run(const Options& options, VQCommandIO& io);
};
