#pragma once

#include "Classes/app/VQCommandIO.h"

#include <optional>
#include <string>
#include <vector>

// `varnello [--service H:P] feedback --email E --subject S --message M [--name N] [--no-logs]
// [K=V...]`: launches the application, fills the contact form as a user would, taps Send and
// prints the outcome. The voice platform's client ID and key come from QUILLO_CLIENT_ID and
// QUILLO_CLIENT_KEY, else from the credential store. Exit codes: 0 sent, 1 invalid or refused,
// 2 no reply (or the application could not run).
class VQFeedbackCommand {
public:
    enum ExitCode { Sent = 0, Refused = 1, NoReply = 2 };

    struct Options {
        std::string email;
        std::string subject;
        std::string message;
        std::optional<std::string> name;
        bool noLogs = false;
        std::vector<std::string> extras; // KEY=VALUE lines added to the message
    };

    // Long enough for the post, its one resend and their time-outs.
    static constexpr double kMaximumWait = 75;

    static int run(const Options& options, VQCommandIO& io);
};
