#pragma once

// How audio capture is set up. Shared by reference: the manager keeps the object it is given.
struct VQCoreVoiceSearchInitializationOptions {
    bool useRawMode = false;
    bool useFacetimeMicrophone = true;
    bool allowBluetooth = true;
    bool allowMixWithOthers = false; // kept for hosts; capture does not read it
    bool captureFrequencySpectrum = false;
    float preferredInputSampleRate = 16000.0f;
    float preferredOutputSampleRate = 16000.0f;
};
