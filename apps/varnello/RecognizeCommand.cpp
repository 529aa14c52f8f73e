/*
 * Binds the arguments of `recognize` to the request and lets the parser enforce its two ways of
 * hearing music: an audio FILE or --listen, exactly one of them. The parser's own rules refuse
 * both together, and the callback refuses neither.
 */
#include "RecognizeCommand.h"

#include "apps/varnello/request/OutputFileCheck.h"

void registerRecognizeCommand(CLI::App& app, ProgramRequest& request) {
    VQRecognizeCommand::Options& options = request.recognize;
    auto* command = app.add_subcommand("recognize", "Recognise the music in an audio file (any format libsndfile reads)");
    auto* file = command->add_option("FILE", options.file, "The audio file")->check(CLI::ExistingFile);
    auto* listen = command->add_flag("--listen", options.listen, "Listen on the sound device instead of reading a file");
    // Refused without --listen, so a device is not silently ignored when a file is read.
    command->add_option("--device", options.inputDevice, "With --listen: this sound device (\"default\": the system's)")
        ->needs(listen);
    command->add_flag("--realtime", options.realtime, "Read the file in real time, as a microphone would hear it")->needs(file);
    command->add_flag("--json", options.json, "Print the result as a JSON object");
    command->add_flag("--save-unmatched", options.saveUnmatched,
                      "Keep a search without a match as a pending \"Unmatched Search\" to send again later");
    command
        ->add_option("--png", options.png,
                     "Draw the screen the answer opens (the search results, a station) as a PNG image to this file")
        ->check(outputFileInExistingFolder());
    command->add_flag("--text", options.text, "Print the view tree of the screen the answer opens, once it is ready");
    // Set once both options exist; with the checks above, --realtime and --device cannot come
    // together either.
    file->excludes(listen);
    command->callback([&request, file, listen] {
        // FILE cannot be marked required, since --listen replaces it, so a bare `recognize` is
        // caught here and reported as a usage error.
        if (!file->count() && !listen->count()) throw CLI::ValidationError("recognize", "give an audio FILE or --listen");
        request.command = ProgramRequest::Command::Recognize;
    });
}
