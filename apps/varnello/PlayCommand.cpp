/*
 * Binds what `play` can play, and how, to the request's play options. The sources --query,
 * --video, --playlist and --streaming-playlist shut each other out in the parser, while the clash
 * between the two sound outputs is tested in the callback, once the values are known.
 */
#include "apps/varnello/PlayCommand.h"

void addPlayCommand(CLI::App& app, ProgramRequest& request) {
    VQPlayCommand::Options& options = request.play;
    // Belongs to the program, not to the subcommand, so it stands before `play` on the command
    // line.
    auto* outputFile = app.add_option("--output-file", options.outputFile, "play: write the sound to this WAV file");
    auto* command = app.add_subcommand("play", "Play a stored search's tracks (default: the newest search with a result)");
    command->add_option("SEARCH", options.search, "The search's ID, as `varnello history` lists it");
    command->add_option("--index", options.index, "The first track to play, from 0")->check(CLI::NonNegativeNumber);
    auto* query =
        command->add_flag("--query", options.query, "Play the search's recording (default: the newest search with one)");
    auto* video = command->add_option("--video", options.video, "Play this video of the video site")->excludes(query);
    auto* playlist = command->add_option("--playlist", options.playlist, "Play this playlist of the music library")
                         ->excludes(query)
                         ->excludes(video);
    // An exclusion works both ways, so each pair is named once, by the option added later.
    command
        ->add_option("--streaming-playlist", options.streamingPlaylist,
                     "Play this playlist of the linked streaming account (`varnello link spotify connect`)")
        ->excludes(query)
        ->excludes(video)
        ->excludes(playlist);
    command->add_flag("--lyrics", options.lyrics,
                      "Print the playing track's lyrics, each line as it is sung where the player times them (a "
                      "preview, a video or untimed lyrics: all at once)");
    command->add_option("--snapshot", options.snapshot,
                        "Draw the full-screen player to this PNG once the first item plays, then stop");
    // Runs after the options are read: the global --output-device is copied here because the play
    // options carry a device of their own.
    command->callback([&request, outputFile] {
        request.command = ProgramRequest::Command::Play;
        request.play.outputDevice = request.outputDevice;
        // With both outputs given, the throw leaves the parse as a usage error, exit code 2.
        if (*outputFile && !request.outputDevice.empty()) throw CLI::ValidationError("--output-file", "excludes --output-device");
    });
}
