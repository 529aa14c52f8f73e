#pragma once

#include <memory>

class VQHeldAudio;

// One search. serverVADWindow is in milliseconds: the local end-of-speech rule ends recording
// when the transcription lags the elapsed time by more than it.
struct VQCoreVoiceSearchSearchOptions {
    bool retry = false;
    bool automaticEndOfSpeech = true;
    bool enableSpeech = true;
    bool enableSounds = true;
    bool sendRequestInfoInHeaders = false;
    bool XMLResponse = false;
    float serverVADWindow = 2000.0f;
    // Set by the engine for the search a wake phrase started: the query's audio comes from here,
    // beginning right after the phrase, rather than from the capture at the query's own start.
    std::shared_ptr<VQHeldAudio> heldAudio;
};
