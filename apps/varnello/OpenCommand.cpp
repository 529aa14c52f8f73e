/*
 * Adds `open` with its required URL; the callback only marks the request, which the program runs
 * once the whole command line is parsed.
 */
#include "apps/varnello/OpenCommand.h"

void addOpenCommand(CLI::App& app, ProgramRequest& request) {
    auto* command = app.add_subcommand("open", "Open a link in the application and say what opened it");
    command->add_option("URL", request.url, "The link: the application's own (varnello://...), web, mail or other")->required();
    command->callback([&request] { request.command = ProgramRequest::Command::Open; });
}
