/*
 * Declares the link subcommand with two required words, network then action, stored as typed in
 * request.link without a check against the names in the help.
 */
#include "apps/varnello/LinkCommand.h"

void addLinkCommand(CLI::App& app, ProgramRequest& request) {
    auto& options = request.link;
    auto* command = app.add_subcommand("link", "Link the streaming service or the social network, show or end the link");
    command->add_option("NETWORK", options.network, "spotify or twitter")->required();
    command->add_option("ACTION", options.action, "connect, status or disconnect")->required();
    command->callback([&request] { request.command = ProgramRequest::Command::Link; });
}
