#pragma once

#include "Classes/app/VQCommandIO.h"
#include "Classes/recognition/VQRecognitionRun.h"

#include <filesystem>
#include <memory>
#include <string>

// `varnello recognize FILE`: launches the application, has the audio manager record the file
// (as fast as the upload takes it, or in real time) or the sound device into a recognition
// against the search host, shows progress on a
// terminal, and prints the found tracks. Exit codes: 0 found, 1 no result (or a message in its
// place), 2 failure (the search is kept as pending when audio was recorded).
class VQRecognizeCommand {
public:
    enum ExitCode { Found = 0, NoResult = 1, Failure = 2 };

    struct Options {
        std::filesystem::path file;
        bool listen = false; // the sound device instead of a file
        // The file paced as a microphone would hear it, rather than read as fast as it uploads.
        bool realtime = false;
        std::string inputDevice; // empty or "default": the system's
        bool json = false;
        // A search without a match is kept with its audio as "Unmatched Search", to be sent again.
        bool saveUnmatched = false;
    };

    // The longest a run waits: recording, the upload's retries and the answer.
    static constexpr double kMaximumWait = 120;

    static int run(const Options& options, VQCommandIO& io);

    // The result of a settled run on `out`: lines of "title - artist - album", or a JSON object;
    // then, without JSON, the summary on `err`.
    static void printOutcome(const VQRecognitionRun& run, bool json, VQCommandIO& io);
    // The answer's part of it, as soon as the answer gives the outcome.
    static void printAnswer(const VQRecognitionRun& run, VQRecognitionRun::Outcome outcome, bool json, VQCommandIO& io);
    static void printSummary(const VQRecognitionRun& run, VQCommandIO& io);
    static int exitCodeFor(const VQRecognitionRun& run);
};
