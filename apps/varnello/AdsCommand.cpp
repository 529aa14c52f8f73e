/*
 * Declares the ads subcommand, whose options write into request.ads and whose callback selects the
 * command once it has been parsed.
 */
#include "apps/varnello/AdsCommand.h"

#include "apps/varnello/request/OutputFileCheck.h"

#include <CLI/CLI.hpp>

void addAdsCommand(CLI::App& app, ProgramRequest& request) {
    ProgramRequest::Ads& options = request.ads;
    auto* ads = app.add_subcommand("ads", "Show an ad zone's ad as a screen shows it: switch, attempts, logs");
    ads->add_option("zone", options.zone, "Ad zone, as the server names it")->required();
    // Positionals fill in the order they are added: in "ads home a=1 b=2", home is the zone and
    // the pairs are parameters.
    ads->add_option("parameters", options.parameters, "Targets as KEY=VALUE");
    ads->add_option("--type", options.type, "Ad type to ask for")
        ->check(CLI::IsMember({"banner", "tile"}))
        ->capture_default_str();
    ads->add_option("--png", options.png, "Write the screen with its ad as a PNG image to this file")
        ->check(outputFileInExistingFolder());
    ads->callback([&request] { request.command = ProgramRequest::Command::Ads; });
}
