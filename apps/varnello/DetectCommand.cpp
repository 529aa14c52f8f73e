/*
 * Declares the detect subcommand, which takes one existing sound file and an optional wake-phrase
 * flag into request.detect and selects the command without analysing anything itself.
 */
#include "apps/varnello/DetectCommand.h"

void addDetectCommand(CLI::App& app, ProgramRequest& request) {
    VQDetectCommand::Options& options = request.detect;
    auto* command =
        app.add_subcommand("detect", "Print where voice starts and speech ends in a sound file (any format libsndfile reads)");
    command->add_option("FILE", options.file, "The sound file")->required()->check(CLI::ExistingFile);
    command->add_flag("--spotter", options.spotter, "Listen for the wake phrase first; speech is then looked for after it");
    command->callback([&request] { request.command = ProgramRequest::Command::Detect; });
}
