#include "library/PhraseSpotter/vad/VoiceActivityDetection.h"
#include "VQQuillo/SpeexDspConverter.h"
#include "library/PhraseSpotter/vad/FftVAD.h"
#include "library/PhraseSpotter/vad/VadSignal.h"
#include "sdk/vad/VadTestAudio.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using vadtest::Segment;

namespace {

// The espeak-ng phrase of the fixtures (22 050 Hz; speech from 0 to 2.19 s, then digital silence).
constexpr double kPhraseSeconds = 2.19;

std::vector<std::int16_t> readFixture(unsigned& rate) { return testsupport::speechFixture(rate); }

std::vector<std::int16_t> resample(const std::vector<std::int16_t>& in, unsigned from, unsigned to) {
    if (from == to) return in;
    auto converter = quillo::SpeexDspConverter::create(from, to);
    std::vector<std::int16_t> out;
    (*converter)->process(in.data(), in.size(), out);
    return out;
}

// The phrase with a second of a quiet floor before it and `after` seconds after it, at rate.
std::vector<std::int16_t> phraseInFloor(unsigned rate, double after) {
    unsigned fileRate = 0;
    auto phrase = readFixture(fileRate);
    phrase.resize(static_cast<std::size_t>(kPhraseSeconds * fileRate));
    phrase = resample(phrase, fileRate, rate);
    auto audio = vadtest::synth(rate, {{1.0, false}}, 3, 20.0);
    audio.insert(audio.end(), phrase.begin(), phrase.end());
    auto tail = vadtest::synth(rate, {{after, false}}, 4, 20.0);
    audio.insert(audio.end(), tail.begin(), tail.end());
    return audio;
}

} // namespace

TEST(VoiceActivityParams, InitFollowsTheRate) {
    struct Case {
        int rate, nfft, mfft, frameLength, subbandWindow, chunk;
    };
    // Above 16 kHz a chunk still holds ten frames.
    for (const Case& c :
         {Case{16000, 512, 9, 160, 800, 1952}, Case{8000, 256, 8, 80, 400, 1952}, Case{44100, 256, 8, 441, 2205, 4225},
          Case{48000, 256, 8, 480, 2400, 4576}, Case{22050, 256, 8, 220, 1102, 2236}}) {
        VoiceActivityDetectionParams params{};
        params.init(c.rate);
        EXPECT_EQ(params.NFFT, c.nfft) << c.rate;
        EXPECT_EQ(params.MFFT, c.mfft) << c.rate;
        EXPECT_EQ(params.frameLength, c.frameLength) << c.rate;
        EXPECT_EQ(params.subbandWindowLength, c.subbandWindow) << c.rate;
        EXPECT_EQ(params.chunkSamples, c.chunk) << c.rate;
        EXPECT_EQ(params.endSilenceFrames, 100);
        EXPECT_EQ(params.endFrameDelay, 60);
    }
}

TEST(VoiceActivitySignal, MedianSpectrumAndWindows) {
    struct MedianCase {
        std::vector<float> in;
        std::vector<float> out; // what the filter writes over a buffer of -1
    };
    for (const MedianCase& c : {MedianCase{{5, 1, 3}, {3}}, MedianCase{{1, 2}, {-1, -1}}, MedianCase{{4, 4, 9, -2, 7}, {4, 4, 7}},
                                MedianCase{{}, {-1}}}) {
        std::vector<float> out(c.out.size(), -1.0f);
        medianFilter(c.in.data(), out.data(), static_cast<int>(c.in.size()));
        EXPECT_EQ(out, c.out);
    }

    // Alternating samples put all power in the top bin, which holds it twice.
    for (unsigned n : {256u, 512u}) {
        FftVAD fft(n);
        std::vector<float> x(n);
        for (unsigned i = 0; i < n; ++i) x[i] = i % 2 ? -1.0f : 1.0f;
        std::vector<float> power(n / 2 + 1);
        fft.fft_sq_mag(x.data(), n, power.data());
        EXPECT_FLOAT_EQ(power[n / 2], 2.0f * n * n);
        EXPECT_NEAR(power[0] + power[1] + power[n / 4], 0.0f, 1e-3);
        // The packed layout holds the same spectrum: a cosine at bin 3 is real there.
        for (unsigned i = 0; i < n; ++i) x[i] = static_cast<float>(std::cos(2.0 * std::numbers::pi * 3.0 * i / n));
        fft.fft_real(x.data());
        EXPECT_NEAR(x[3], n / 2.0f, 1e-2);
        EXPECT_NEAR(x[n - 3], 0.0f, 1e-2);
    }

    std::vector<float> window(5);
    hamming(window.data(), 5);
    EXPECT_NEAR(window[0], 0.08f, 1e-6);
    EXPECT_NEAR(window[2], 1.0f, 1e-6);
    EXPECT_NEAR(window[4], 0.08f, 1e-6);
    rectw(window.data(), 5);
    EXPECT_EQ(window, std::vector<float>(5, 1.0f));
}

// Voiced bursts in a quiet floor, at both rates: voice is seen where the first burst starts,
// speech ends 1.5 s after the last burst (pauses shorter than that do not end it), and bursts
// too short to be speech are given up.
TEST(VoiceActivityDetection, EndOfSpeechComesAfterOneAndAHalfSecondsOfNonVoice) {
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"short phrase", {{1.0, false}, {0.4, true}, {3.0, false}}, true},
        {"phrase", {{1.0, false}, {0.6, true}, {3.0, false}}, true},
        {"long phrase", {{1.0, false}, {1.5, true}, {3.0, false}}, true},
        {"two phrases and a pause", {{1.0, false}, {0.5, true}, {0.8, false}, {0.7, true}, {3.0, false}}, true},
        {"pause just under the rule", {{1.0, false}, {0.6, true}, {1.3, false}, {0.6, true}, {3.0, false}}, true},
        {"a click", {{1.0, false}, {0.1, true}, {4.0, false}}, false},
    };
    for (unsigned rate : {16000u, 8000u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate));
            double voiceEnd = 0;
            double elapsed = 0;
            for (const Segment& s : c.segments) {
                elapsed += s.seconds;
                if (s.voiced) voiceEnd = elapsed;
            }
            const auto audio = vadtest::synth(rate, c.segments);
            VoiceActivityDetection vad;
            const auto params = vadtest::detectorParams(static_cast<int>(rate));
            const vadtest::Outcome outcome = vadtest::feed(vad, params, audio, rate);
            ASSERT_TRUE(outcome.voiceSeenAt.has_value());
            EXPECT_NEAR(outcome.firstVoiceSeconds, 1.0, 0.05);
            EXPECT_LE(*outcome.voiceSeenAt, 1.0 + 0.25);
            if (c.ends) {
                ASSERT_TRUE(outcome.endedAt.has_value());
                EXPECT_GE(*outcome.endedAt, voiceEnd + 1.5);
                EXPECT_LE(*outcome.endedAt, voiceEnd + 1.5 + 0.3);
                EXPECT_EQ(vad.decisionState, 1);
                EXPECT_NEAR(static_cast<double>(vad.segmentEndFrame) / 100.0, voiceEnd, 0.1);
            } else {
                EXPECT_FALSE(outcome.endedAt.has_value());
                EXPECT_TRUE(vad.segmentRestarted);
                EXPECT_GT(vad.searchStartFrame, 100);
                EXPECT_NE(vad.decisionState, 1);
            }
        }
    }
}

// Voice in the last 0.1 s keeps speech going however long the non-voice before it: a blip
// placed around the moment the end would be decided is never inside the last ten labels when
// the end is decided, and at least one placement moves the decision.
TEST(VoiceActivityDetection, VoiceInTheLastTenthOfASecondBlocksTheEnd) {
    const unsigned rate = 16000;
    const auto params = vadtest::detectorParams(static_cast<int>(rate));
    auto decisionFrame = [&](const std::vector<Segment>& segments) {
        VoiceActivityDetection vad;
        const auto outcome = vadtest::feed(vad, params, vadtest::synth(rate, segments), rate);
        EXPECT_TRUE(outcome.endedAt.has_value());
        return vad.framesAnalysed;
    };
    const int plain = decisionFrame({{1.0, false}, {0.8, true}, {4.0, false}});
    int moved = 0;
    for (double gap = 1.40; gap <= 1.62; gap += 0.02) {
        SCOPED_TRACE(gap);
        const double blipStart = 1.8 + gap;
        const double blipEnd = blipStart + 0.06;
        const int frame = decisionFrame({{1.0, false}, {0.8, true}, {gap, false}, {0.06, true}, {4.0, false}});
        const bool beforeBlip = frame <= static_cast<int>(blipStart * 100);
        // The blip's labels reach a few frames past it: each frame spans 32 ms.
        const bool afterBlip = frame - 10 >= static_cast<int>(blipEnd * 100);
        EXPECT_TRUE(beforeBlip || afterBlip) << "decided at frame " << frame;
        if (frame != plain) ++moved;
    }
    EXPECT_GT(moved, 0);
}

// A steady floor, digital silence, or a floor that starts louder (which moves the search start
// past every frame) never shows voice nor an end.
TEST(VoiceActivityDetection, SilenceAloneShowsNoVoice) {
    struct Case {
        const char* name;
        double firstNoise, noise;
        bool searchMoves;
    };
    for (unsigned rate : {16000u, 8000u}) {
        for (const Case& c :
             {Case{"steady floor", 40, 40, false}, Case{"digital silence", 0, 0, false}, Case{"louder start", 200, 20, true}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate));
            auto audio = vadtest::synth(rate, {{0.05, false}}, 5, c.firstNoise);
            auto rest = vadtest::synth(rate, {{8.0, false}}, 6, c.noise);
            audio.insert(audio.end(), rest.begin(), rest.end());
            VoiceActivityDetection vad;
            const auto params = vadtest::detectorParams(static_cast<int>(rate));
            const auto outcome = vadtest::feed(vad, params, audio, rate);
            EXPECT_FALSE(outcome.voiceSeenAt.has_value());
            EXPECT_FALSE(outcome.endedAt.has_value());
            if (c.searchMoves) {
                EXPECT_GT(vad.searchStartFrame, 0);
                EXPECT_GT(vad.getFirstVoiceSample(), 0);
            }
        }
    }
}

// The espeak-ng phrase with a second of floor before it: voice starts where the phrase does,
// and speech ends 1.5 s after it, measured to where it ends; at its own rate and at 16 kHz.
TEST(VoiceActivityDetection, SpokenPhraseIsFoundWhereItIs) {
    for (unsigned rate : {22050u, 16000u}) {
        SCOPED_TRACE(rate);
        const auto audio = phraseInFloor(rate, 2.5);
        VoiceActivityDetection vad;
        const auto params = vadtest::detectorParams(static_cast<int>(rate));
        const auto outcome = vadtest::feed(vad, params, audio, rate);
        ASSERT_TRUE(outcome.voiceSeenAt.has_value());
        EXPECT_NEAR(outcome.firstVoiceSeconds, 1.0, 0.1);
        ASSERT_TRUE(outcome.endedAt.has_value());
        EXPECT_GE(*outcome.endedAt, 1.0 + kPhraseSeconds + 1.5 - 0.1);
        EXPECT_LE(*outcome.endedAt, 1.0 + kPhraseSeconds + 1.5 + 0.3);
        EXPECT_NEAR(vad.segmentFirstFrame / 100.0, 1.0, 0.1);
        EXPECT_NEAR(vad.segmentEndFrame / 100.0, 1.0 + kPhraseSeconds, 0.3);
    }
}

// Less than a chunk analyses nothing; a chunk the parameters reject ends the call as "not
// ended" with the stream where it was, instead of deciding the same chunk for ever.
TEST(VoiceActivityDetection, ShortOrRejectedInputDecidesNothing) {
    const auto audio = vadtest::synth(16000, {{0.5, false}, {1.0, true}});
    {
        VoiceActivityDetection vad;
        const auto params = vadtest::detectorParams(16000);
        int voiceLength = 0;
        EXPECT_FALSE(vad.SequentialEndPointDecisionWithBufferedAudio(params, audio.data(), 1951, voiceLength));
        EXPECT_EQ(vad.framesAnalysed, 0);
        EXPECT_EQ(vad.getFirstVoiceSample(), 0);
        EXPECT_EQ(vad.audioBuffer.size(), 1951u);
        EXPECT_FALSE(vad.SequentialEndPointDecisionWithBufferedAudio(params, nullptr, 0, voiceLength));
        EXPECT_FALSE(vad.SequentialEndPointDecisionWithBufferedAudio(params, audio.data() + 1951, 1, voiceLength));
        EXPECT_EQ(vad.framesAnalysed, 10);
        EXPECT_EQ(vad.nextFrameStart, 1600);
    }
    {
        VoiceActivityDetection vad;
        auto params = vadtest::detectorParams(16000);
        params.nStartFrames = 11; // a chunk holds 10 frames
        int voiceLength = 0;
        testing::internal::CaptureStderr();
        for (std::size_t at = 0; at < audio.size(); at += 2000) {
            EXPECT_FALSE(vad.SequentialEndPointDecisionWithBufferedAudio(params, audio.data() + at, 2000, voiceLength));
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("Wrong VAD params: nTotalFrames=(10)\n"), std::string::npos);
        EXPECT_NE(errors.find("VAD failed for audio file, #Samples= (1952)\n"), std::string::npos);
        EXPECT_EQ(vad.framesAnalysed, 0);
        EXPECT_EQ(vad.nextFrameStart, 0);
        EXPECT_EQ(vad.totalSamples, static_cast<int>(audio.size()));
    }
    {
        VoiceActivityDetection vad;
        const auto params = vadtest::detectorParams(16000);
        std::vector<std::int32_t> labels;
        std::vector<float> noise;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(vad.FqSnrAdaptWithMemory(params, audio, 0, 1000, labels, {}, noise));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Number of input audio samples (1000) is too small...\n");
        EXPECT_TRUE(vad.frameSnrs.empty());
    }
}

// The first chunk's first frame is the noise: digital silence has the SNR of the floor term
// alone, which the threshold of a stream without a loud frame (0 dB) labels voice.
TEST(VoiceActivityDetection, FirstFrameDefinesTheNoise) {
    const std::vector<std::int16_t> silence(1952, 0);
    VoiceActivityDetection vad;
    const auto params = vadtest::detectorParams(16000);
    std::vector<std::int32_t> labels;
    std::vector<float> noise;
    ASSERT_TRUE(vad.FqSnrAdaptWithMemory(params, silence, 0, 1952, labels, {}, noise));
    ASSERT_EQ(vad.frameSnrs.size(), 10u);
    for (float snr : vad.frameSnrs) EXPECT_NEAR(snr, 10.0 * std::log10(513.0 / 512.0), 1e-4);
    EXPECT_EQ(labels, std::vector<std::int32_t>(10, 1));
    EXPECT_EQ(noise.size(), 257u);
    EXPECT_FLOAT_EQ(vad.chunkVoiceFraction, 1.0f);
}

// A long stream keeps 30 s of frame history and still ends where its speech does.
TEST(VoiceActivityDetection, LongStreamsKeepThirtySecondsOfHistory) {
    const std::vector<Segment> segments{{1.0, false}, {20.0, true}, {0.3, false}, {20.0, true}, {3.0, false}};
    const double voiceEnd = 41.3;
    VoiceActivityDetection vad;
    const auto params = vadtest::detectorParams(16000);
    const auto outcome = vadtest::feed(vad, params, vadtest::synth(16000, segments), 16000);
    ASSERT_TRUE(outcome.endedAt.has_value());
    EXPECT_GE(*outcome.endedAt, voiceEnd + 1.5);
    EXPECT_LE(*outcome.endedAt, voiceEnd + 1.5 + 0.3);
    EXPECT_GT(vad.historyStartFrame, 0);
    EXPECT_LE(vad.voiceLabels.size(), 3500u);
    EXPECT_EQ(vad.voiceLabels.size(), vad.frameSnrs.size());
    EXPECT_EQ(vad.historyStartFrame + static_cast<int>(vad.voiceLabels.size()), vad.framesAnalysed);
}

// The analyses of a whole recording find the voiced span; they refuse what they cannot use.
TEST(VoiceActivityDetection, OneShotAnalysesFindTheVoicedSpan) {
    const unsigned rate = 16000;
    const auto audio = vadtest::synth(rate, {{0.5, false}, {1.0, true}, {0.5, false}});
    const auto params = vadtest::detectorParams(static_cast<int>(rate));
    std::vector<float> floats(audio.begin(), audio.end());
    const int count = static_cast<int>(audio.size());
    {
        VoiceActivityDetection vad;
        std::vector<std::int32_t> labels;
        int length = 0, first = 0, end = 0;
        ASSERT_TRUE(vad.EndPointDetection(params, audio.data(), count, labels, length, first, end));
        EXPECT_NEAR(first / 16000.0, 0.5, 0.05);
        EXPECT_NEAR(end / 16000.0, 1.5, 0.05);
        EXPECT_EQ(length, end - first);
        ASSERT_TRUE(vad.EndPointDetection(params, floats.data(), count, labels, length, first, end));
        EXPECT_NEAR(first / 16000.0, 0.5, 0.05);
        EXPECT_NEAR(end / 16000.0, 1.5, 0.05);
        std::vector<std::int16_t> voice;
        ASSERT_TRUE(vad.VoiceSegmentDetection(params, audio.data(), count, labels, voice, length, first, end));
        EXPECT_NEAR(voice.size() / 16000.0, 1.0, 0.06);
    }
    {
        // Block by block, carrying the noise and counting the blocks' samples.
        VoiceActivityDetection vad;
        std::vector<std::int32_t> labels;
        int length = 0;
        for (std::size_t at = 0; at + 4000 <= audio.size(); at += 4000) {
            EXPECT_FALSE(vad.SequentialEndPointDecision(params, audio.data() + at, 4000, labels, length));
            EXPECT_EQ(labels.size(), 22u); // (4000 - 512) / 160 + 1
        }
        EXPECT_EQ(vad.getAudioSamplesInMemory(), count);
        EXPECT_EQ(vad.noiseSpectrumIn.size(), 257u);
    }
    {
        VoiceActivityDetection vad;
        std::vector<std::int32_t> labels;
        auto bad = params;
        bad.nStartFramesOneShot = 5;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(vad.FqSnrAdapt(bad, audio.data(), count, labels));
        EXPECT_FALSE(vad.FqSnrAdapt(params, audio.data(), 600, labels));
        std::vector<float> energies;
        EXPECT_FALSE(vad.OrderStatisticsFilterSubbandEnergy(params, floats.data(), count));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("Wrong VAD Params: nStartFrames=(5)\n"), std::string::npos);
        EXPECT_NE(errors.find("Wrong VAD params: nTotalFrames=(1)\n"), std::string::npos);
        EXPECT_NE(errors.find("VAD Error in computing sub-band energy...\n"), std::string::npos);
        auto subbands = params;
        subbands.subbandWindowLength = 400;
        ASSERT_TRUE(vad.ComputeSubbandEnergy(subbands, floats.data(), count, energies));
        const int frames = (count - 400) / 160 + 1;
        ASSERT_EQ(energies.size(), static_cast<std::size_t>(frames * 2));
        // The voiced middle carries far more energy in the lower band than the floor.
        EXPECT_GT(energies[2 * (frames / 2)], energies[0] + 5.0f);
    }
}

TEST(VoiceActivityDetection, ChecksumFoldsAndIsWrittenComplemented) {
    VoiceActivityDetection vad;
    const std::int16_t words[] = {1, 2, -1};
    vad.CheckSum(words, 6);
    EXPECT_EQ(vad.checksumSum, 3u); // 0x10002 folded
    EXPECT_EQ(vad.checksumBytes, 6u);
    vad.CheckSum(words, 1); // an odd trailing byte counts alone
    EXPECT_EQ(vad.checksumSum, 4u);
    EXPECT_EQ(vad.checksumBytes, 7u);

    const auto path = std::filesystem::temp_directory_path() / ("vad-checksum-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    ASSERT_TRUE(vad.debug_finish(path.string()));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "-5\n-8\n");
    // A file that exists is left alone.
    EXPECT_FALSE(vad.debug_finish(path.string()));
    std::filesystem::remove(path);
}
