/*
 * Binds the arguments of `screen` to the request's screen options and marks the command; the parse
 * checks the PNG's folder and the scale, not the screen's name.
 */
#include "apps/varnello/ScreenCommand.h"

#include "apps/varnello/request/OutputFileCheck.h"

#include <CLI/CLI.hpp>

void addScreenCommand(CLI::App& app, ProgramRequest& request) {
    ProgramRequest::Screen& options = request.screen;
    auto* screen = app.add_subcommand("screen", "Open a screen of the application by name and draw it");
    // Not required, so that a missing name reaches the command, which answers with the names.
    screen->add_option("name", options.name, "Screen name (without one, or an unknown one: the names)");
    screen->add_option("parameters", options.parameters, "Screen parameters as KEY=VALUE");
    screen->add_option("--png", options.png, "Write the screen as a PNG image to this file")->check(outputFileInExistingFolder());
    screen->add_flag("--text", options.text, "Print the view tree (the default without --png)");
    // The help shows the field's initial value, 2, as the default; zero and negative scales are
    // refused.
    screen->add_option("--scale", options.scale, "Pixels per point of the PNG")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    screen->callback([&request] { request.command = ProgramRequest::Command::Screen; });
}
