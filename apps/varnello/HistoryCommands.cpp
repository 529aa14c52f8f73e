#include "HistoryCommands.h"

#include "Classes/app/VQHistoryCommand.h"
#include "Classes/app/VQResendCommand.h"
#include "Classes/migration/PRVModelDumper.h"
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
    // A diagnosis aid: prints a file an older release left, as the data migration reads it.
    auto* dump = app.add_subcommand("dump-model", "Print an older search-history or bookmark file");
    static std::string file;
    static unsigned type = 1, format = 2;
    static bool details = false;
    dump->add_option("FILE", file, "The format-1 file or format-2 package")->required();
    dump->add_option("--type", type, "1 search history, 2 bookmarks")->check(CLI::Range(1, 2));
    dump->add_option("--format", format, "1 or 2")->check(CLI::Range(1, 2));
    dump->add_flag("--details", details, "Every item in full, lists opened");
    dump->callback([&exitCode] {
        PRVModelDumper dumper(file, type, format);
        dumper.includeGeneralDetails = dumper.includeArtistAlbumTrackDrillDown = details;
        dumper.includeExternalLinkDetails = dumper.includeLyricsDetails = details;
        dumper.includeGalleryImageDetails = dumper.includeTextDetails = details;
        programIO().out << dumper.dumpToString() << std::endl;
        exitCode = 0;
    });
}
