#include "HistoryCommands.h"

void registerHistoryCommands(CLI::App& app, ProgramRequest& request) {
    app.add_subcommand("history", "List the stored searches, newest first")->callback([&request] {
        request.command = ProgramRequest::Command::History;
    });
    auto* pending = app.add_subcommand("pending", "List the searches kept to be sent again");
    pending->add_option("--drop", request.dropPendingID, "Remove the pending search with this ID (as listed)");
    pending->callback([&request] { request.command = ProgramRequest::Command::Pending; });
    app.add_subcommand("resend", "Send the pending searches again")->callback([&request] {
        request.command = ProgramRequest::Command::Resend;
    });
    auto* analytics = app.add_subcommand("analytics", "List the stored analytics sessions and events");
    analytics->add_flag("--upload", request.analytics.upload, "Send every stored event now and print the outcome");
    analytics->add_flag("--json", request.analytics.json, "Print the sessions and events as one JSON object");
    analytics->callback([&request] { request.command = ProgramRequest::Command::Analytics; });
    // A diagnosis aid: prints a file an older release left, as the data migration reads it.
    auto* dump = app.add_subcommand("dump-model", "Print an older search-history or bookmark file");
    auto& options = request.dumpModel;
    dump->add_option("FILE", options.file, "The format-1 file or format-2 package")->required();
    dump->add_option("--type", options.type, "1 search history, 2 bookmarks")->check(CLI::Range(1, 2));
    dump->add_option("--format", options.format, "1 or 2")->check(CLI::Range(1, 2));
    dump->add_flag("--details", options.details, "Every item in full, lists opened");
    dump->callback([&request] { request.command = ProgramRequest::Command::DumpModel; });
}
