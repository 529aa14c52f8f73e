#pragma once

#include "Classes/app/VQCommandIO.h"

#include <filesystem>
#include <optional>
#include <string>

// `varnello [--service H:P] ask FILE | --listen | --text WORDS | --music FILE [--ws] [--xml]
// [--json] [--speech-wav F] [--client-id I --client-key K]`: speaks a sound file (or the
// microphone, with --listen) to the voice platform through the SDK's
// public classes (host-fed audio at the file's rate, in real time) and prints the transcript,
// the written and the spoken answer; the SDK speaks the answer (to the sound device, or to the
// WAV file). Partial transcripts go to stderr. The search ends when the platform marks the
// audio safe to stop, or at the end of the file. --xml asks through the host facade and prints
// the XML answer; --json prints texts, error and the search's record as one object. --text asks
// a typed query and prints the same three lines; --music streams a sound file as music heard
// nearby and prints "title - artist" of the match.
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
    };

    // The longest a run waits for listening, the answer and its speech, each.
    static constexpr double kMaximumWait = 60;

    static int run(const Options& options, VQCommandIO& io);

private:
    static int runVoice(const Options& options, const std::string& service, VQCommandIO& io);
    static int runText(const Options& options, const std::string& service, VQCommandIO& io);
    static int runMusic(const Options& options, const std::string& service, VQCommandIO& io);
};
