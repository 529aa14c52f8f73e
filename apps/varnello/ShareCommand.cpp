/*
 * Binds the arguments of `share` to the request's share options and marks the command. KIND and
 * --target are taken as typed, without a check against the names in their help.
 */
#include "apps/varnello/ShareCommand.h"

void addShareCommand(CLI::App& app, ProgramRequest& request) {
    auto& options = request.share;
    auto* command = app.add_subcommand("share", "Share an item or a text to one target, or list the share sheet's rows");
    // Positionals fill in the order they are added: `share track 123` gives kind "track" and id
    // "123".
    command->add_option("KIND", options.kind, "track, artist, album, station, chart, site or text")->required();
    command->add_option("ID", options.id, "The item's ID (for text: the text)")->required();
    command->add_option("--target", options.target,
                        "sms, email, facebook, twitter, messenger, snapchat, whatsapp, line, copylink or more (the desktop)");
    command->add_flag("--json", options.json, "Print what was done as a JSON object");
    command->callback([&request] { request.command = ProgramRequest::Command::Share; });
}
