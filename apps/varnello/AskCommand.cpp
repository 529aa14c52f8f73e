/*
 * Declares the ask subcommand and stores its choices in request.ask. FILE is optional because the
 * query can also come from the microphone, typed text or a music file; no rule here makes these
 * exclude one another. The callback only selects the command and runs no search.
 */
#include "apps/varnello/AskCommand.h"

void addAskCommand(CLI::App& app, ProgramRequest& request) {
    VQAskCommand::Options& options = request.ask;
    auto* command = app.add_subcommand(
        "ask", "Speak a sound file to the voice platform and print the transcript, the written and the spoken answer");
    command->add_option("FILE", options.file, "The spoken query (any format libsndfile reads)")->check(CLI::ExistingFile);
    command->add_flag("--listen", options.listen, "Speak the query into the microphone");
    command->add_option("--text", options.text, "Ask a typed query instead");
    command->add_option("--music", options.music, "Find the music playing in this sound file")->check(CLI::ExistingFile);
    // Must be added before --xml and --screen, since needs("--ws") looks the option up by name at
    // once and throws when it is absent.
    command->add_flag("--ws", options.webSocket, "Stream over a WebSocket instead of chunked HTTP");
    command->add_flag("--xml", options.xml, "Ask through the application's facade and print the XML answer")->needs("--ws");
    command
        ->add_option("--screen", options.screen,
                     "Show the SDK's listening screen over the application and draw it into this folder")
        ->needs("--ws");
    command->add_flag("--json", options.json, "Print the texts, the error and the search's record as one JSON object");
    command->add_option("--speech-wav", options.speechWav,
                        "Write the spoken answer to this WAV file instead of the sound device");
    auto* id = command->add_option("--client-id", options.clientID, "Client ID (default: $QUILLO_CLIENT_ID)");
    auto* key = command->add_option("--client-key", options.clientKey, "Client key (default: $QUILLO_CLIENT_KEY)");
    // Each needs the other: --client-id alone is a parse error, and so is --client-key alone.
    id->needs(key);
    key->needs(id);
    command->callback([&request] { request.command = ProgramRequest::Command::Ask; });
}
