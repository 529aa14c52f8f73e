/*
 * Declares the feedback subcommand, storing the form's fields in request.feedback and selecting
 * the command; sending happens outside this function.
 */
#include "apps/varnello/FeedbackCommand.h"

void addFeedbackCommand(CLI::App& app, ProgramRequest& request) {
    auto& options = request.feedback;
    auto* command = app.add_subcommand(
        "feedback", "Fill in the contact form and send it (client credentials: QUILLO_CLIENT_ID, QUILLO_CLIENT_KEY)");
    command->add_option("--email", options.email, "The reply address")->required();
    command->add_option("--subject", options.subject, "The subject")->required();
    command->add_option("--message", options.message, "The message")->required();
    command->add_option("--name", options.name, "The sender's name (default: the signed-in account's)");
    command->add_flag("--no-logs", options.noLogs, "Send the form without the log files");
    // Positional, so the pairs need no option name and may stand between the options; their
    // KEY=VALUE shape is not checked at this point.
    command->add_option("EXTRA", options.extras, "KEY=VALUE lines added to the message");
    command->callback([&request] { request.command = ProgramRequest::Command::Feedback; });
}
