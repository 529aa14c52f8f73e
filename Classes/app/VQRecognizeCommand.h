#pragma once

#include "Classes/app/VQCommandIO.h"
#include "Classes/recognition/VQRecognitionRun.h"
#include "platform/foundation/Result.h"

#include <filesystem>
#include <memory>
#include <string>

// `varnello recognize FILE`: launches the application, has the audio manager record the file
// (as fast as the upload takes it, or in real time) or the sound device into a recognition
// against the search host, shows progress on a
// terminal, and prints the found tracks. The answer opens its page as in the application (a
// list: the search results screen; a station: its screen; an error: the results screen with the
// message), which `png` draws and `text` prints as a view tree once it is ready. Exit codes: 0 found, 1 no result (or a message in its place), 2 failure (the search
// is kept as pending when audio was recorded, or the drawing could not be written).
class VQRecognizeCommand {
public:
    enum ExitCode { Found = 0, NoResult = 1, Failure = 2 };

    struct Options {
        std::filesystem::path file{};
        bool listen = false; // the sound device instead of a file
        // The file paced as a microphone would hear it, rather than read as fast as it uploads.
        bool realtime = false;
        std::string inputDevice{}; // empty or "default": the system's
        bool json = false;
        // A search without a match is kept with its audio as "Unmatched Search", to be sent again.
        bool saveUnmatched = false;
        // When set, the window is drawn here once the page the answer opened is ready.
        std::filesystem::path png{};
        // The window's view tree printed once that page is ready.
        bool text = false;
    };

    // The longest a run waits: recording, the upload's retries and the answer.
    static constexpr double kMaximumWait = 120;
    // The longest the drawing waits for the answer's page to load what it shows.
    static constexpr double kDrawingWait = 15;
    static constexpr double kDrawingScale = 2; // the phone's pixels per point

    static int run(const Options& options, VQCommandIO& io);

    // The result of a settled run on `out`: lines of "title - artist - album", or a JSON object;
    // then, without JSON, the summary on `err`.
    static void printOutcome(const VQRecognitionRun& run, bool json, VQCommandIO& io);
    // The answer's part of it, as soon as the answer gives the outcome.
    static void printAnswer(const VQRecognitionRun& run, VQRecognitionRun::Outcome outcome, bool json, VQCommandIO& io);
    static void printSummary(const VQRecognitionRun& run, VQCommandIO& io);
    static int exitCodeFor(const VQRecognitionRun& run);
    // Waits until the screen the answer opened (if any) is ready, then prints the window's view
    // tree (`text`) and writes it as PNG (`png`).
    [[nodiscard]] static platform::Status showResult(const VQRecognitionRun& run, const Options& options, VQCommandIO& io);
};
