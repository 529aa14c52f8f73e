/*
 * Binds `streaming` and its action to the request; the words themselves are not checked during the
 * parse.
 */
#include "apps/varnello/StreamingCommand.h"

void addStreamingCommand(CLI::App& app, ProgramRequest& request) {
    auto& options = request.streaming;
    auto* command = app.add_subcommand(
        "streaming", "Show, connect or disconnect the streaming service, add a track to its playlist, or set auto-add");
    command->add_option("ACTION", options.action, "status, connect, disconnect, add or auto-add")->required();
    // Optional, because status and disconnect take no argument; the parser does not demand one for
    // the other actions either.
    command->add_option("ARGUMENT", options.argument,
                        "connect: spotify or applemusic; add: the catalogue ID; auto-add: on or off");
    command->callback([&request] { request.command = ProgramRequest::Command::Streaming; });
}
