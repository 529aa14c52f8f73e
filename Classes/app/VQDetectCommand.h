#pragma once

#include "Classes/app/VQCommandIO.h"

#include <filesystem>

// `varnello detect FILE [--spotter]`: runs a sound file through the SDK's audio manager (as
// host-fed audio at the file's rate, converted to the manager's 16 kHz output) into an audio
// event detector, and prints each event with its time in the audio: where voice starts, where
// speech ends (once the end rule, 1.5 s of non-voice, has decided it) and, with --spotter,
// every place the wake phrase was spotted, with end-point detection following a phrase as in
// a voice search (the speech after it; the phrase again once that speech ends), all in the
// order of their times. The file is followed by 2 s of quiet (noise at the level of its opening when
// that is quiet, else digital silence), so speech that ends near the file's end is decided.
// Exit codes: 0 speech (with --spotter: the wake phrase) found, 1 none, 2 failure.
class VQDetectCommand {
public:
    enum ExitCode { Found = 0, NoSpeech = 1, Failure = 2 };

    struct Options {
        std::filesystem::path file;
        bool spotter = false;
    };

    // Silence after the file: more than the end rule's 1.5 s of non-voice plus one chunk.
    static constexpr double kTrailingSilence = 2.0;
    // The longest a run waits for the manager and the detector at each step.
    static constexpr double kMaximumWait = 120;
    // The longest the file's next piece waits for the detectors to take the last one (seconds).
    static constexpr int kPieceWait = 30;

    static int run(const Options& options, VQCommandIO& io);
};
