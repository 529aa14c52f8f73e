#pragma once

#include <atomic>

// One listening session: whether a spotted wake phrase is announced (read at each phrase, so a
// change applies at once), and the detector's end-of-speech frames (read at each start).
struct VQCoreVoiceSearchListeningOptions {
    std::atomic<bool> enableHotPhrase{true};
    float VADFrameLength = 150.0f;
    float endFrameDelay = 150.0f;
};
