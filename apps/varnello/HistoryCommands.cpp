/*
 * Declares the commands that list or change stored data, from searches and bookmarks to analytics
 * and old model files. The callback of each top-level command sets request.command, and those of
 * nested subcommands set only an action string. CLI11 runs a nested callback and then its
 * parent's, so one parse fills both halves. Some fields are shared between commands and mean
 * something only together with the command selected. request must outlive the parse.
 */
#include "HistoryCommands.h"

void registerHistoryCommands(CLI::App& app, ProgramRequest& request) {
    auto* history = app.add_subcommand("history", "List the stored searches, newest first");
    history->add_flag("--json", request.listJSON, "Print the searches as one JSON array");
    // Runs for "history remove" and "history clear" too; with neither, the action keeps its
    // initial value and the command stands for the plain list.
    history->callback([&request] { request.command = ProgramRequest::Command::History; });
    auto* removeSearch =
        history->add_subcommand("remove", "Remove the search with this ID (as listed and as recognize prints it)");
    removeSearch->add_option("ID", request.historyChange.id)->required();
    // With "history remove 42", id is 42, the action is "remove" and the parent's callback adds
    // Command::History.
    removeSearch->callback([&request] { request.historyChange.action = "remove"; });
    auto* clearHistory = history->add_subcommand("clear", "Remove every search (asks first)");
    // The same field that "account delete" fills with its own --yes.
    clearHistory->add_flag("--yes", request.yes, "Remove without asking");
    clearHistory->callback([&request] { request.historyChange.action = "clear"; });
    app.add_subcommand("sync", "Sync bookmarks and searches once as the signed-in user")->callback([&request] {
        request.command = ProgramRequest::Command::Sync;
    });
    auto* bookmarks = app.add_subcommand("bookmarks", "List the bookmarks");
    bookmarks->add_flag("--json", request.listJSON, "Print the bookmarks as one JSON array");
    bookmarks->callback([&request] { request.command = ProgramRequest::Command::Bookmarks; });
    auto* addBookmark = bookmarks->add_subcommand("add", "Bookmark a track that a stored search found");
    // add and remove share bookmarks.id: a track ID here, a bookmark ID below, told apart by the
    // action.
    addBookmark->add_option("TRACK_ID", request.bookmarks.id)->required();
    addBookmark->callback([&request] { request.bookmarks.action = "add"; });
    auto* removeBookmark = bookmarks->add_subcommand("remove", "Remove the bookmark with this ID (as listed)");
    removeBookmark->add_option("ID", request.bookmarks.id)->required();
    removeBookmark->callback([&request] { request.bookmarks.action = "remove"; });
    bookmarks->add_subcommand("clear", "Remove every bookmark")->callback([&request] { request.bookmarks.action = "clear"; });
    auto* favorites = app.add_subcommand("favorites", "List the favourites by kind, newest first");
    favorites->add_flag("--mail", request.mailFavorites, "Mail them as HTML and print the message file written");
    favorites->callback([&request] { request.command = ProgramRequest::Command::Favorites; });
    auto* pending = app.add_subcommand("pending", "List the searches kept to be sent again");
    // An option and not a subcommand, so dropping a search still selects Command::Pending.
    pending->add_option("--drop", request.dropPendingID, "Remove the pending search with this ID (as listed)");
    pending->add_flag("--json", request.listJSON, "Print the pending searches as one JSON array");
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
    // ExistingPath admits a folder too, where ExistingFile would refuse one.
    dump->add_option("FILE", options.file, "The format-1 file or format-2 package")->required()->check(CLI::ExistingPath);
    // Both numbers are checked while parsing: 1 and 2 pass, 3 is an error.
    dump->add_option("--type", options.type, "1 search history, 2 bookmarks")->check(CLI::Range(1, 2));
    dump->add_option("--format", options.format, "1 or 2")->check(CLI::Range(1, 2));
    dump->add_flag("--details", options.details, "Every item in full, lists opened");
    dump->callback([&request] { request.command = ProgramRequest::Command::DumpModel; });
}
