/*
 * Declares the map subcommand and, once its arguments are parsed, splits a leading map id from
 * those of the world map.
 */
#include "apps/varnello/MapCommand.h"

#include "apps/varnello/request/OutputFileCheck.h"

void addMapCommand(CLI::App& app, ProgramRequest& request) {
    VQMapCommand::Options& options = request.map;
    auto* command = app.add_subcommand("map", "Show the music map: the world's markers, your own, the places or the filters");
    command->add_option("kind", options.kind, "world, mine, places or filters")
        ->check(CLI::IsMember({"world", "mine", "places", "filters"}))
        ->required();
    command->add_option("arguments", options.parameters,
                        "world: [TYPE] then lat= lon= lat_span= lon_span= filter=F; mine: time=today|week|month|all");
    command->add_option("--png", options.png, "world: draw the map to this PNG file")->check(outputFileInExistingFolder());
    command->callback([&request] {
        // The options are already stored when this runs, so kind and parameters are complete.
        // "world abc lat=1" gives type abc and leaves lat=1, while "world lat=1" and "mine
        // time=week" stay as they are. The empty test must come before front().
        auto& map = request.map;
        request.command = ProgramRequest::Command::Map;
        // A first argument without "=" is the world map's live map id.
        if (map.kind == "world" && !map.parameters.empty() && map.parameters.front().find('=') == std::string::npos) {
            map.type = map.parameters.front();
            map.parameters.erase(map.parameters.begin());
        }
    });
}
