// Feeds arbitrary 16-bit audio, cut into pieces of arbitrary sizes, through the audio event
// detector (end-point detection at a rate the first byte picks, or spotting) and straight into
// the voice-activity detector in those pieces. Checks that the detector keeps a known mode,
// that its queue holds no more than it was sent, and that the voice-activity state stays
// within the stream.
#include "VQQuillo/VQDAudioEventDetector.h"
#include "library/PhraseSpotter/vad/VoiceActivityDetection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr unsigned kRates[] = {8000, 11025, 16000, 22050, 44100, 48000};

// One detector for the run: a new stream resets its queue, a start its analysis.
VQDAudioEventDetector& detector() {
    static auto made = std::make_shared<VQDAudioEventDetector>(150, 150, 16000);
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned rate = kRates[(data[0] & 0x7f) % std::size(kRates)];
    const bool spotting = (data[0] & 0x80) != 0;
    const unsigned pieceSeed = data[1];
    data += 2;
    size -= 2;
    std::vector<std::int16_t> samples(size / 2);
    if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * 2);

    // Pieces of 1 to 4096 bytes, their sizes drawn from the samples themselves.
    std::vector<std::size_t> pieces;
    for (std::size_t at = 0, i = 0; at < size; ++i) {
        const std::size_t n = std::min<std::size_t>(size - at, 1 + ((data[(i * 7 + pieceSeed) % size] * 16 + pieceSeed) % 4096));
        pieces.push_back(n);
        at += n;
    }

    VQDAudioEventDetector& events = detector();
    events.setInputSampleRate(rate);
    events.audioSourceWillBeginSending(nullptr);
    if (spotting)
        events.startDetectingHotPhrase();
    else
        events.startDetectingEndpoints();
    events.detectorQueue()->sync([] {});
    std::size_t at = 0;
    for (std::size_t n : pieces) {
        events.audioSourceAvailableData(nullptr, std::make_shared<const platform::Data>(data + at, data + at + n));
        at += n;
    }
    events.detectorQueue()->sync([] {});
    check(events.mode() <= VQDAudioEventDetectorModeAwaitAudioEnd);
    check(events.remainderArray()->length() <= size);
    events.cancelAllDectection();

    VoiceActivityDetectionParams params{};
    params.init(static_cast<std::int32_t>(rate));
    params.endSilenceFrames = params.endFrameDelay = 150;
    VoiceActivityDetection vad;
    std::size_t fed = 0;
    for (std::size_t n : pieces) {
        const std::size_t count = std::min(n / 2, samples.size() - fed);
        int voiceLength = 0;
        (void)vad.SequentialEndPointDecisionWithBufferedAudio(params, samples.data() + fed, static_cast<int>(count), voiceLength);
        fed += count;
        check(vad.totalSamples == static_cast<int>(fed));
        check(vad.framesAnalysed * params.frameLength <= vad.totalSamples);
        check(vad.getFirstVoiceSample() >= 0 && vad.getFirstVoiceSample() <= vad.totalSamples + params.NFFT);
        check(vad.audioBuffer.size() <= static_cast<std::size_t>(params.chunkSamples) + n / 2);
        check(vad.voiceLabels.size() == vad.frameSnrs.size() && vad.frameSnrs.size() == vad.frameLevels.size());
        if (vad.decisionState == 1) break;
    }
    return 0;
}
