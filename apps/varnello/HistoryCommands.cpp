#include "HistoryCommands.h"

#include "Classes/app/VQHistoryCommand.h"
#include "Classes/app/VQResendCommand.h"
#include "ProgramIO.h"

void registerHistoryCommands(CLI::App& app, std::optional<int>& exitCode) {
    app.add_subcommand("history", "List the stored searches, newest first")->callback([&exitCode] {
        auto io = programIO();
        exitCode = VQHistoryCommand::run(false, io);
    });
    app.add_subcommand("pending", "List the searches kept to be sent again")->callback([&exitCode] {
        auto io = programIO();
        exitCode = VQHistoryCommand::run(true, io);
    });
    app.add_subcommand("resend", "Send the pending searches again")->callback([&exitCode] {
        auto io = programIO();
        exitCode = VQResendCommand::run(io);
    });
}
