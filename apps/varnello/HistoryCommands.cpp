#include "HistoryCommands.h"

void registerHistoryCommands(CLI::App& app, ProgramRequest& request) {
    app.add_subcommand("history", "List the stored searches, newest first")->callback([&request] {
        request.command = ProgramRequest::Command::History;
    });
    app.add_subcommand("pending", "List the searches kept to be sent again")->callback([&request] {
        request.command = ProgramRequest::Command::Pending;
    });
    app.add_subcommand("resend", "Send the pending searches again")->callback([&request] {
        request.command = ProgramRequest::Command::Resend;
    });
}
