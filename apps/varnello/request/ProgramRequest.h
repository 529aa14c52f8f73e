#pragma once

#include "Classes/app/VQAccountCommand.h"
#include "Classes/app/VQAnalyticsCommand.h"
#include "Classes/app/VQAskCommand.h"
#include "Classes/app/VQDetectCommand.h"
#include "Classes/app/VQPlayCommand.h"
#include "Classes/app/VQRecognizeCommand.h"
#include "Classes/cards/VQFPageReport.h"
#include "Classes/mapscreens/VQMapCommand.h"
#include "Classes/settings/VQFeedbackCommand.h"
#include "Classes/social/VQShareCommand.h"
#include "Classes/streaming/VQLinkCommand.h"
#include "Classes/streaming/VQStreamingCommand.h"

#include <optional>
#include <string>
#include <vector>

// What the command line asked for. The program reads it without the application, so help,
// version and device listing never load the user-interface libraries; the application's
// library is loaded only to run a command that needs it (see ApplicationLibrary).
struct ProgramRequest {
    enum class Command {
        Launch,
        Recognize,
        History,
        Pending,
        Resend,
        DumpModel,
        Page,
        Open,
        Screen,
        Detect,
        Analytics,
        Account,
        Play,
        Ask,
        Bookmarks,
        Sync,
        Feedback,
        Favorites,
        Share,
        Ads,
        Map,
        Streaming,
        Link
    };

    Command command = Command::Launch;
    std::optional<std::string> service; // --service HOST:PORT
    std::string inputDevice;            // Launch: capture device
    std::string outputDevice;           // Launch: playback device
    std::string inputFile;              // Launch: a microphone hearing this file, then silence
    std::string microphone;             // Launch: the microphone permission, "granted", "denied" or "undetermined"
    bool headless = false;              // Launch without a window, as a display-less machine must
    bool verbose = false;               // Launch: the steps taken and the log's place
    double windowScale = 1;             // pixels per point of the window
    bool traceScreens = false;          // a line on standard error for each screen shown
    VQRecognizeCommand::Options recognize;
    VQFPageReport::Options page;
    std::string url;                          // Open
    std::optional<std::string> dropPendingID; // pending --drop ID
    struct Change {
        std::string action; // "", "add", "remove" or "clear"
        std::string id;
    };
    Change historyChange;       // history remove ID | clear
    Change bookmarks;           // bookmarks add TRACK_ID | remove ID | clear
    bool listJSON = false;      // history, bookmarks, pending: one JSON array
    bool mailFavorites = false; // favorites --mail
    struct Screen {
        std::string name;
        std::vector<std::string> parameters; // KEY=VALUE
        std::string png;                     // written when not empty
        bool text = false;                   // the view tree (also when no PNG is asked for)
        double scale = 2;
    } screen;
    struct Ads {
        std::string zone;
        std::string type = "banner";         // "banner" or "tile"
        std::vector<std::string> parameters; // targets as KEY=VALUE
        std::string png;                     // written when not empty
    } ads;
    VQDetectCommand::Options detect;
    VQAnalyticsCommand::Options analytics;
    VQAccountCommand::Options account;
    bool passwordStdin = false; // account: passwords from standard input, one a line
    bool yes = false;           // account delete, history clear: confirmed on the command line
    VQPlayCommand::Options play;
    VQAskCommand::Options ask;
    VQFeedbackCommand::Options feedback;
    VQShareCommand::Options share;
    VQStreamingCommand::Options streaming;
    VQLinkCommand::Options link;
    VQMapCommand::Options map;
    struct DumpModel {
        std::string file;
        unsigned type = 1;   // 1 search history, 2 bookmarks
        unsigned format = 2; // 1 or 2
        bool details = false;
    } dumpModel;
};

// The application library's entry: runs the request and gives the program's exit code.
extern "C" int varnelloRunRequest(const ProgramRequest* request);
inline constexpr const char* kRunRequestSymbol = "varnelloRunRequest";
