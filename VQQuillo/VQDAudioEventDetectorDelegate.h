#pragma once

class VQDAudioEventDetector;

// What the detector reports: voice started (while awaiting it), end of speech, wake phrase.
enum VQDAudioEvent : unsigned long {
    VQDAudioEventVoiceStarted = 1,
    VQDAudioEventEndOfSpeech = 2,
    VQDAudioEventHotPhrase = 3,
};

// Where an event lies in the audio the detector was sent since its stream began, in seconds.
struct VQDAudioEventTiming {
    unsigned long event = 0;
    double decidedAt = 0;   // the end of the audio analysed when the event was decided
    double speechStart = 0; // events 1 and 2: where the voice segment starts
    double speechEnd = 0;   // event 2: where the voice segment ends
};

// Receives the detector's events on the main queue, in the order they were decided.
class VQDAudioEventDetectorDelegate {
public:
    virtual ~VQDAudioEventDetectorDelegate() = default;

    virtual void eventDetectorDidReceiveAudioEvent(VQDAudioEventDetector* detector, unsigned long event) = 0;
    // False drops the events (the modes still move).
    virtual bool respondsToDidReceiveAudioEvent() const { return true; }
    // The same event with its place in the audio; by default only the event is passed on.
    virtual void eventDetectorDidReceiveAudioEventWithTiming(VQDAudioEventDetector* detector, const VQDAudioEventTiming& timing) {
        eventDetectorDidReceiveAudioEvent(detector, timing.event);
    }
};
