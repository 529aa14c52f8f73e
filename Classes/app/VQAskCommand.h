#pragma once

#include "Classes/app/VQCommandIO.h"
#include "platform/foundation/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class ViewController;
}

// `varnello [--service H:P] ask FILE | --listen | --text WORDS | --music FILE [--ws] [--screen DIR] [--xml]
// [--json] [--speech-wav F] [--client-id I --client-key K]`: speaks a sound file (or the
// microphone, with --listen) to the voice platform through the SDK's
// public classes (host-fed audio at the file's rate, in real time) and prints the transcript,
// the written and the spoken answer; the SDK speaks the answer (to the sound device, or to the
// WAV file). Partial transcripts go to stderr. The search ends when the platform marks the
// audio safe to stop, or at the end of the file. --xml asks through the host facade and prints
// the XML answer; --json prints texts, error and the search's record as one object. --text asks
// a typed query and prints the same three lines; --music streams a sound file as music heard
// nearby and prints "title - artist" of the match.
// --screen DIR (with --ws) asks through the facade with the SDK's listening screen over the
// application's root controller and draws it at each moment (opening, each partial transcript,
// searching, the answer) into DIR as numbered PNGs.
// Credentials default to QUILLO_CLIENT_ID and QUILLO_CLIENT_KEY and are never printed.
// Exit codes: 0 an answer, 1 a status error or no matching track, 2 any other failure.
class VQAskCommand {
public:
    enum ExitCode { Answered = 0, StatusError = 1, Failure = 2 };

    struct Options {
        std::filesystem::path file;
        bool listen = false;
        std::optional<std::string> text;
        std::optional<std::filesystem::path> music;
        bool webSocket = false;
        bool xml = false;
        bool json = false;
        std::optional<std::filesystem::path> speechWav;
        std::optional<std::string> clientID;
        std::optional<std::string> clientKey;
        std::optional<std::filesystem::path> screen;
        // What a voice query through the facade (--xml, --screen) carries besides its language:
        // the application's context, which the program fills in.
        platform::Dictionary facadeRequestInfo;
    };
    // What --screen needs of the program: the controller the screen goes over (the application
    // launched headless), a drawing of the window at a named moment, and the answer's page
    // document handed to the application as its own voice answers are, with whether what that
    // opened is in place to be drawn.
    struct Screen {
        std::function<std::shared_ptr<platform::ViewController>()> rootViewController;
        std::function<void(const std::string& moment)> draw;
        std::function<void(const std::string& document)> openAnswer;
        std::function<bool()> answerShown;
    };

    // The longest a run waits for listening, the answer and its speech, each.
    static constexpr double kMaximumWait = 60;

    static int run(const Options& options, VQCommandIO& io, const Screen* screen = nullptr);

private:
    static int runVoice(const Options& options, const std::string& service, VQCommandIO& io, const Screen* screen);
    static int runText(const Options& options, const std::string& service, VQCommandIO& io);
    static int runMusic(const Options& options, const std::string& service, VQCommandIO& io);
};
