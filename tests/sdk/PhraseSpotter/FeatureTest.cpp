/*
 * Follows the path from a description text to finished feature vectors. DbnFeatureDescription
 * parses the text and derives sizes, DbnFeatureComputer turns rows of 40 mel values into windowed
 * vectors with deltas, and DbnFeatureCalculator runs the front end and the computer over raw
 * audio, streamed or whole. Expected values are mostly recomputed here and compared exactly, so
 * the order of float operations matters. Norms reach a computer through setNorm before
 * computeFeatures; without them it collects minima and maxima, which computeDeltasNorms turns into
 * norms.
 */
#include "library/PhraseSpotter/ConvolutionFeatures.h"
#include "library/PhraseSpotter/DbnFeatureCalculator.h"
#include "library/PhraseSpotter/DbnFeatureComputer.h"
#include "library/PhraseSpotter/DbnFeatureDescription.h"
#include "library/PhraseSpotter/MelDeltasNorm.h"
#include "sdk/PhraseSpotter/SpotterTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using spottertest::kFeatureDesc;
using spottertest::noise;

TEST(DbnFeatureDescription, ParsesSizesAndMargins) {
    struct Case {
        const char* text;
        std::int64_t featLen;
        std::int64_t past;
        std::int64_t future;
    };
    // A window has winL + 1 + winR frames of 120 values, so 10 and 10 give 21 * 120 = 2520;
    // fftEnergy has 257 values a frame, so 5 and 5 give 11 * 257 = 2827. deltas=1 alone selects
    // the mel layout, while melFb=1 without deltas has length 0. lineKwin=2 adds 3 * 108 = 324.
    // The margins stay at 2 or more in these cases, even for winL=-3, whose length comes out as
    // (-3 + 1 + 1) * 120 = -120.
    const Case cases[] = {
        {kFeatureDesc, 2520, 10, 10},
        {"deltas=1,winL=3,winR=3", 840, 3, 3},
        {"melFb=1", 0, 2, 2},
        {"fftEnergy=1,winL=5,winR=5", 2827, 5, 5},
        {"melFb=1,deltas=1,winL=10,winR=10,lineKwin=2", 2844, 10, 10},
        {",,melFb=1,,deltas=1,winL=2,", 360, 2, 2},
        {"melFb=1,deltas=1,winL=-3,winR=1", 120 * -1, 2, 2},
    };
    for (const Case& c : cases) {
        DbnFeatureDescription d(0);
        ASSERT_EQ(d.deserialize(c.text), 0) << c.text;
        EXPECT_EQ(d.featLen(), c.featLen) << c.text;
        EXPECT_EQ(d.pastFramesNeeded(), c.past) << c.text;
        EXPECT_EQ(d.futureFramesNeeded(), c.future) << c.text;
    }
    DbnFeatureDescription compiled(0);
    ASSERT_EQ(compiled.deserialize(kFeatureDesc), 0);
    // -1 means that the text did not set a line kernel window. serialize leaves such a field out,
    // so the text below comes back unchanged.
    EXPECT_EQ(compiled.lineKernelWindow, -1);
    std::string text;
    compiled.serialize(text);
    EXPECT_EQ(text, kFeatureDesc);
    std::ostringstream dump;
    compiled.debug_str(dump);
    EXPECT_EQ(dump.str(), "DbnFeatureDescription: MelFb 1 Deltas 1 Window 10 10 LineKernels 0 LineKernelWindow -1  "
                          "LineKernelPooling 0 MelSubSamp 0 MelSubSampDiffs 0");
}

// The texts name their keys in the order in which serialize writes them, because the result is
// compared with the text itself and not with the parsed fields.
TEST(DbnFeatureDescription, SerializeRoundTrips) {
    for (const char* text : {"fftEnergy=1,winL=5,winR=7", kFeatureDesc,
                             "melFb=1,deltas=1,winL=4,winR=4,lineKwin=2,lineKpool=1,melSubSamp=1,melSubSampDiffs=1"}) {
        DbnFeatureDescription d(0);
        ASSERT_EQ(d.deserialize(text), 0);
        std::string out;
        d.serialize(out);
        EXPECT_EQ(out, text);
        DbnFeatureDescription again(0);
        ASSERT_EQ(again.deserialize(out), 0);
        EXPECT_EQ(again.featLen(), d.featLen());
    }
    // The string starts with content to show that serialize replaces it instead of appending to
    // it.
    std::string out = "old";
    DbnFeatureDescription(0).serialize(out);
    EXPECT_EQ(out, "");
}

TEST(DbnFeatureDescription, EveryErrorLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Keys are case sensitive, so MelFb is unknown. A value that is not a number leaves melFb
    // unset and ends in the same message as an empty text. Messages are compared whole, including
    // the newline, so an extra line on stderr fails the case.
    const Case cases[] = {
        {"melFb", "ERROR: DbnFeatureDescription::deserialize: could not find '=' here: 'melFb' in this feature desc: "
                  "'melFb'\n"},
        {"melFb=1,colour=2", "ERROR: DbnFeatureDescription::deserialize: unknown parameter: colour\n"},
        {"MelFb=1", "ERROR: DbnFeatureDescription::deserialize: unknown parameter: MelFb\n"},
        {"fftEnergy=1,winL=5,deltas=1", "ERROR: DbnFeatureDescription::deserialize: can only specify on of MelFb or FftEnergy\n"},
        {"fftEnergy=1,lineKwin=2", "ERROR: DbnFeatureDescription::deserialize: with FftEnergy can only specify Window "
                                   "Size\n"},
        {"melFb=abc", "ERROR: DbnFeatureDescription::deserialize: need to specify one of MelFb or FftEnergy for "
                      "feature type\n"},
        {"", "ERROR: DbnFeatureDescription::deserialize: need to specify one of MelFb or FftEnergy for feature type\n"},
    };
    for (const Case& c : cases) {
        DbnFeatureDescription d(0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(d.deserialize(c.text), 1) << c.text;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.text;
    }
    std::ostringstream help;
    DbnFeatureDescription::helpText(help);
    EXPECT_NE(help.str().find("  melSubSamp: mel subsampling (must be used with melSubSampDiffs)\n"), std::string::npos);
}

namespace {

// Holds n rows of 40 random mel values from 0 to 3, repeatable for a given seed. The pointers
// address rows inside values, so values must not be resized, and a copy of the struct would still
// point into the buffer of its source.
struct Frames {
    explicit Frames(int n, unsigned seed = 4) : values(static_cast<std::size_t>(n) * 40) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> v(0.0f, 3.0f);
        for (float& x : values) x = v(random);
        for (int i = 0; i < n; ++i) pointers.push_back(values.data() + 40 * i);
    }
    float at(int frame, int c) const { return values[40 * frame + c]; }
    std::vector<float> values;
    std::vector<const float*> pointers;
};

// Rows are prefilled with -7 so that a row nobody wrote can be recognised. A test may set an entry
// of pointers to null and still read that row through values.
struct Output {
    Output(int n, int width) : values(static_cast<std::size_t>(n) * width, -7.0f) {
        for (int i = 0; i < n; ++i) pointers.push_back(values.data() + static_cast<std::size_t>(width) * i);
    }
    std::vector<float> values;
    std::vector<float*> pointers;
};

DbnFeatureDescription describe(const char* text) {
    DbnFeatureDescription d(0);
    // EXPECT is used because the ASSERT macros of gtest need a function that returns void. After a
    // failed parse the test goes on with whatever d holds.
    EXPECT_EQ(d.deserialize(text), 0) << text;
    return d;
}

} // namespace

TEST(DbnFeatureComputer, VectorLayoutWithEdgeSubstitutionAndNormalisation) {
    const int n = 12;
    Frames frames(n);
    DbnFeatureComputer computer(describe(kFeatureDesc));
    // The first 40 entries keep minimum 0 and norm 1, so the static values pass through unchanged.
    // The delta entries repeat with periods 7 and 5, so a shifted index changes the result.
    std::vector<float> minima(120, 0.0f), norms(120, 1.0f);
    for (int p = 40; p < 120; ++p) {
        minima[p] = -0.5f * (p % 7);
        norms[p] = 0.1f * (1 + p % 5);
    }
    ASSERT_EQ(computer.setNorm(minima.data(), 120, norms.data(), 120), 0);
    Output out(n, 2520);
    ASSERT_EQ(computer.computeFeatures(frames.pointers.data(), 40, n, out.pointers.data(), false), 0);

    // A neighbour outside the utterance is replaced by the frame itself, not by the nearest edge
    // frame: for frame 1 and offset -2 the index would be -1, so k is 1 and not 0.
    auto f = [&](int i, int a, int c) {
        const int k = (i + a >= 0 && i + a < n) ? i + a : i;
        return frames.at(k, c);
    };
    for (int t = 0; t < n; ++t) {
        for (int j = 0; j < 21; ++j) {
            // Position j in the window of vector t shows frame t - 10 + j, so position 10 is the
            // frame itself.
            const int frame = t - 10 + j;
            const float* block = out.values.data() + 2520 * t + 120 * j;
            for (int c = 0; c < 40; ++c) {
                // A position without a frame stays all zero and is not normalised. The difference
                // is visible: entry 72 has minimum -1 and norm 0.3, so a normalised zero would be
                // 0.3.
                if (frame < 0 || frame >= n) {
                    EXPECT_EQ(block[c], 0.0f);
                    EXPECT_EQ(block[40 + c], 0.0f);
                    EXPECT_EQ(block[80 + c], 0.0f);
                    continue;
                }
                const float d = f(frame, 2, c) - f(frame, -2, c);
                // Away from the edges this is the first delta of the next frame minus that of the
                // previous one, with the terms regrouped. The exact comparison depends on this
                // grouping, since another order of additions could round differently.
                const float e = (f(frame, 3, c) - f(frame, -1, c)) + (f(frame, -3, c) - f(frame, 1, c));
                EXPECT_EQ(block[c], frames.at(frame, c));
                EXPECT_EQ(block[40 + c], norms[40 + c] * (d - minima[40 + c]));
                EXPECT_EQ(block[80 + c], norms[80 + c] * (e - minima[80 + c]));
            }
        }
    }
}

// With one frame each neighbour is replaced by the frame itself, so both deltas are 0 and
// normalise to -norm * minimum: entry 50 becomes -3 * -2 = 6. The other delta entries become -0.0,
// which compares equal to 0. The 20 window positions around block 10 have no frame and stay zero.
TEST(DbnFeatureComputer, SingleFrameHasOnlyItsOwnBlock) {
    Frames frames(1);
    DbnFeatureComputer computer(describe(kFeatureDesc));
    std::vector<float> minima(120, 0.0f), norms(120, 1.0f);
    minima[50] = -2.0f;
    norms[50] = 3.0f;
    ASSERT_EQ(computer.setNorm(minima.data(), 120, norms.data(), 120), 0);
    Output out(1, 2520);
    ASSERT_EQ(computer.computeFeatures(frames.pointers.data(), 40, 1, out.pointers.data(), false), 0);
    for (int p = 0; p < 2520; ++p) {
        const int block = p / 120, q = p % 120;
        float expected = 0.0f;
        if (block == 10) expected = q < 40 ? frames.at(0, q) : -norms[q] * minima[q];
        EXPECT_EQ(out.values[p], expected) << p;
    }
}

// Codes 4 and 6 cannot be reached through the interface: setNorm takes only 120-value tables
// (3 x the one accepted width) and the sub-sampling kernel never fails.
TEST(DbnFeatureComputer, ReturnCodes) {
    Frames frames(3);
    struct Case {
        const char* text;
        int width;
        int code;
        const char* message;
    };
    // The width is what is passed to computeFeatures, not what the description asks for. All the
    // texts parse; the sizes are checked later. winL=-3 with the default winR of 0 makes -3 + 0 +
    // 1 = -2 frames, and two margins of 2147483647 add up to more than an int holds. The last case
    // succeeds and prints its info line because no norms were set.
    const Case cases[] = {
        {kFeatureDesc, 39, 1,
         "ERROR: DbnFeatureComputer::getNumOutputFeaturesPerframe: num_input_features 39 != "
         "iExpectedNumInputFeatures 40\n"},
        {"melFb=1,winL=1,winR=1", 40, 2, "ERROR: DbnFeatureComputer::computeFeatures: feature description must"},
        {"melFb=1,deltas=1,melSubSamp=1", 40, 3, "ERROR: DbnFeatureComputer::computeFeatures: if one of mel"},
        {"melFb=1,deltas=1,winL=1,winR=1,lineKwin=3", 40, 5, "ERROR: DbnFeatureComputer: failed to compute line kernels"},
        {"melFb=1,deltas=1,winL=1,winR=1,lineKpool=1", 40, 7,
         "ERROR: DbnFeatureComputer::computeFeatures: iDataWrittenPerFrame 360 != iNumOutputFeatures 0\n"},
        {"fftEnergy=1", 40, 1, "ERROR: DbnFeatureComputer: don't know how to handle non-mel-fb features"},
        {"melFb=1,deltas=1,winL=-3", 40, 1, "ERROR: DbnFeatureComputer: feature description sizes out of range\n"},
        {"melFb=1,deltas=1,winL=2147483647,winR=2147483647", 40, 1,
         "ERROR: DbnFeatureComputer: feature description sizes out of range\n"},
        {"melFb=1,deltas=1,lineKwin=2000000000", 40, 1, "ERROR: DbnFeatureComputer: feature description sizes out of range\n"},
        {kFeatureDesc, 40, 0, "info: DbnFeatureComputer: starting to collect stats for deltas normalization\n"},
    };
    for (const Case& c : cases) {
        DbnFeatureDescription d(0);
        ASSERT_EQ(d.deserialize(c.text), 0) << c.text;
        // The capture starts before the constructor, so a message printed there counts as well as
        // one from computeFeatures.
        testing::internal::CaptureStderr();
        DbnFeatureComputer computer(d);
        // iNumOutputFeatures can be 0, as the lineKpool message shows, so a row gets at least one
        // value to point at.
        Output out(3, std::max(computer.iNumOutputFeatures, 1));
        const int code = computer.computeFeatures(frames.pointers.data(), c.width, 3, out.pointers.data(), false);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.text;
        // A search and not a comparison, because several expected texts are just the beginning of
        // a message and other lines may be printed too.
        EXPECT_NE(err.find(c.message), std::string::npos) << c.text << "\n" << err;
    }
}

TEST(DbnFeatureComputer, StatisticsBecomeNorms) {
    DbnFeatureComputer computer(describe(kFeatureDesc));
    std::vector<float> minima, norms;
    testing::internal::CaptureStderr();
    // No frame has been seen yet, so there is no range to derive norms from and the call returns
    // 1.
    EXPECT_EQ(computer.computeDeltasNorms(minima, norms), 1);
    Frames frames(8);
    Output out(8, 2520);
    ASSERT_EQ(computer.computeFeatures(frames.pointers.data(), 40, 8, out.pointers.data(), false), 0);
    ASSERT_EQ(computer.computeFeatures(frames.pointers.data(), 40, 8, out.pointers.data(), false), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("starting to collect"), err.rfind("starting to collect")); // once
    ASSERT_EQ(computer.computeDeltasNorms(minima, norms), 0);
    ASSERT_EQ(minima.size(), 120u);
    for (int p = 0; p < 40; ++p) {
        EXPECT_EQ(minima[p], 0.0f);
        EXPECT_EQ(norms[p], 1.0f);
    }
    // A delta is scaled by the range seen so far: with minimum -2 and maximum 3 the norm is 1 / 5,
    // which maps the maximum to (3 + 2) / 5 = 1.
    for (int p = 40; p < 120; ++p) {
        EXPECT_EQ(minima[p], computer.statsMinima()[p]);
        EXPECT_FLOAT_EQ(norms[p], 1.0f / (computer.statsMaxima()[p] - computer.statsMinima()[p]));
    }
}

TEST(DbnFeatureComputer, OptionalGroupsAndKernels) {
    const int n = 9;
    Frames frames(n);
    DbnFeatureComputer computer(describe("melFb=1,deltas=1,winL=2,winR=2,lineKwin=2,lineKpool=1,melSubSamp=1,melSubSampDiffs=1"));
    // Five window frames of 120 values make 600; line kernels, pooling and sub-sampling add 324,
    // 153 and 275, together 1352. The 55 values per frame in the last group are 10 sub-sampled
    // values and their 10 * 9 / 2 = 45 pairwise differences.
    ASSERT_EQ(computer.iNumOutputFeatures, 600 + 108 * 3 + 51 * 3 + 55 * 5);
    Output out(n, computer.iNumOutputFeatures);
    testing::internal::CaptureStderr();
    ASSERT_EQ(computer.computeFeatures(frames.pointers.data(), 40, n, out.pointers.data(), false), 0);
    testing::internal::GetCapturedStderr();
    // Sub-sampled value 0 of frame 4 (window position 2 of the last group, after the others).
    const float* row = out.pointers[4];
    const float* sub = row + 600 + 108 * 3 + 51 * 3 + 55 * 2;
    float expected = 0.0f;
    // fmaf rounds once per step. A separate multiplication and addition could differ in the last
    // bit and fail the exact comparison below.
    for (int t = 0; t < 6; ++t) expected = std::fmaf(ConvolutionFeatures::subSamplingKernel[t], frames.at(4, t), expected);
    EXPECT_EQ(sub[0], expected);
    // The differences follow the ten values, from pair (0, 1) at index 10 to pair (8, 9) at index
    // 54.
    EXPECT_EQ(sub[10], sub[0] - sub[1]);
    EXPECT_EQ(sub[54], sub[8] - sub[9]);

    float a[8] = {1, 5, 2, 8, 3, 0, 9, 4}, pooled[4];
    // Windows of 4 values start at every second value. The fourth starts at index 6, where just 9
    // and 4 are left, and is cut short instead of dropped.
    ASSERT_EQ(ConvolutionFeatures::maxPool(a, 8, 4, 2, pooled, 4), 0);
    EXPECT_EQ(std::vector<float>(pooled, pooled + 4), (std::vector<float>{8, 8, 9, 9}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(ConvolutionFeatures::maxPool(a, 8, 4, 2, pooled, 5), 1);
    const float* five[5] = {a, a, a, a, a};
    float o0[4], o1[4], o2[4];
    float* outs[3] = {o0, o1, o2};
    // The kernels take 5 input rows and 3 output rows, and 8 values leave 8 - 5 + 1 = 4 positions.
    // Each of these three calls breaks one of those sizes.
    EXPECT_EQ(ConvolutionFeatures::apply5x5LineKernels(five, 4, 8, outs, 3, 4), 1);
    EXPECT_EQ(ConvolutionFeatures::apply5x5LineKernels(five, 5, 8, outs, 2, 4), 1);
    EXPECT_EQ(ConvolutionFeatures::apply5x5LineKernels(five, 5, 8, outs, 3, 5), 1);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(ConvolutionFeatures::apply5x5LineKernels(five, 5, 8, outs, 3, 4), 0);
    // k1 sums to 0 down each column; identical rows make out0 the column sums times the values.
    EXPECT_EQ(o0[0], 5 * (-a[0] + 2 * a[2] - a[4]));
}

// A null output row is not written, and the rows around it are what they are with every row
// asked for: its frame still serves their deltas and kernels.
TEST(DbnFeatureComputer, NullRowsAreLeftOut) {
    const int n = 9;
    Frames frames(n);
    const char* text = "melFb=1,deltas=1,winL=2,winR=2,lineKwin=2,lineKpool=1,melSubSamp=1,melSubSampDiffs=1";
    DbnFeatureComputer all(describe(text));
    // Two computers are used because neither has norms, so each collects statistics of its own.
    DbnFeatureComputer some(describe(text));
    Output full(n, all.iNumOutputFeatures);
    Output part(n, some.iNumOutputFeatures);
    // Both ends and two adjacent rows are left out. Row 5 is still asked for, and its window
    // covers frames 3 to 7, including the two whose own rows are missing.
    for (int i : {0, 3, 4, 8}) part.pointers[i] = nullptr;
    testing::internal::CaptureStderr();
    ASSERT_EQ(all.computeFeatures(frames.pointers.data(), 40, n, full.pointers.data(), false), 0);
    ASSERT_EQ(some.computeFeatures(frames.pointers.data(), 40, n, part.pointers.data(), false), 0);
    testing::internal::GetCapturedStderr();
    const auto width = static_cast<std::ptrdiff_t>(all.iNumOutputFeatures);
    for (int i = 0; i < n; ++i) {
        const auto begin = part.values.begin() + i * width;
        if (part.pointers[i]) {
            EXPECT_TRUE(std::equal(begin, begin + width, full.values.begin() + i * width)) << "row " << i;
        } else {
            EXPECT_TRUE(std::all_of(begin, begin + width, [](float v) { return v == -7.0f; })) << "row " << i;
        }
    }
}

namespace {

// Each frame's vector from streaming with the given cuts, indexed by frame.
std::vector<std::vector<float>> streamVectors(const std::vector<std::int16_t>& audio, const std::vector<int>& cuts,
                                              const MelDeltasNorm& norm, const DbnFeatureDescription& d) {
    // The cuts are reused in a cycle and the last one is shortened to the samples that remain.
    // Both normalisation switches are set before the first sample, because the smoothing in the
    // filter bank carries state from frame to frame.
    DbnFeatureCalculator calc(norm, d);
    calc.frontEnd().setChannelNormalization(true);
    calc.frontEnd().filterBank().setChannelNormalization(true);
    std::vector<std::vector<float>> vectors;
    std::size_t at = 0, cut = 0;
    while (at < audio.size()) {
        const int n = static_cast<int>(std::min<std::size_t>(cuts[cut++ % cuts.size()], audio.size() - at));
        const int k = calc.ProcessStream(audio.data() + at, n);
        at += n;
        // Rows 0 to k - 1 are the vectors new in this call. They are copied at once because the
        // calculator drops old frames as it streams.
        for (int r = 0; r < k; ++r) vectors.emplace_back(calc.featureRow(r), calc.featureRow(r) + calc.featLen());
    }
    return vectors;
}

} // namespace

// The 13 frames of right context are the 10 of winR plus 3 more, since the second delta of the
// last window frame reads 3 frames ahead.
TEST(DbnFeatureCalculator, StreamingReportsEachVectorOnceWhateverTheChunking) {
    spottertest::SeededModel model;
    const auto audio = noise(16000 * 2, 21);
    const auto whole = streamVectors(audio, {static_cast<int>(audio.size())}, model.getMelDeltasNorm(), model.getFeatureDesc());
    // 32000 samples: 198 frames, of which the last 13 still lack right context.
    ASSERT_EQ(whole.size(), 198u - 13u);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> size(1, 5000);
    std::vector<int> cuts(40);
    for (int& c : cuts) c = size(random);
    // The comparison is exact, so the chunk size must not affect even the last bit. Cuts of 160
    // samples add at most one frame per call.
    for (const auto& pattern : {cuts, std::vector<int>{2000}, std::vector<int>{160}, std::vector<int>{4410, 1}}) {
        EXPECT_EQ(streamVectors(audio, pattern, model.getMelDeltasNorm(), model.getFeatureDesc()), whole);
    }

    // Frames with full context equal the whole-utterance vectors.
    DbnFeatureCalculator offline(model.getMelDeltasNorm(), model.getFeatureDesc());
    offline.frontEnd().setChannelNormalization(true);
    offline.frontEnd().filterBank().setChannelNormalization(true);
    offline.SearchBegin();
    offline.Process(audio.data(), static_cast<int>(audio.size()));
    ASSERT_EQ(offline.numFrames(), 188);
    // Frame 13 is the first with full left context: its window starts at frame 3, whose second
    // delta reads frame 0. The last one compared, 184, reads up to 184 + 10 + 3 = 197, the final
    // frame.
    for (int t = 13; t < static_cast<int>(whole.size()); ++t) {
        const std::vector<float> row(offline.featureRow(t), offline.featureRow(t) + 2520);
        EXPECT_EQ(row, whole[t]) << "frame " << t;
    }
}

TEST(DbnFeatureCalculator, FirstCallsReturnCounts) {
    spottertest::SeededModel model;
    const auto audio = noise(16000, 22);
    struct Step {
        int samples;
        int vectors;
        int kept;
    };
    // 4800 samples make (4800 - 410) / 160 + 1 = 28 frames, of which 28 - 13 = 15 have their right
    // context. The next vector, 15, reaches back 13 frames to frame 2, so 26 frames are kept.
    // Nothing is returned until 26 frames exist: 4409 samples make 25 and give no vector, while
    // one sample more gives 13 at once.
    const std::vector<std::vector<Step>> runs = {
        {{4800, 15, 26}, {1600, 10, 26}},
        {{4410, 13, 26}, {1, 0, 26}},
        {{4409, 0, 25}},
    };
    for (const auto& run : runs) {
        DbnFeatureCalculator calc(model.getMelDeltasNorm(), model.getFeatureDesc());
        int at = 0;
        for (const Step& step : run) {
            EXPECT_EQ(calc.ProcessStream(audio.data() + at, step.samples), step.vectors) << step.samples;
            EXPECT_EQ(calc.frontEnd().num_frames(), step.kept) << step.samples;
            at += step.samples;
        }
    }
}

TEST(DbnFeatureCalculator, RefusedDescriptionMakesNoVectors) {
    spottertest::SeededModel model;
    DbnFeatureDescription d(0);
    // The text parses although the window has -5 + 1 + 2 = -2 frames; the refusal comes when the
    // calculator is built from it.
    ASSERT_EQ(d.deserialize("melFb=1,deltas=1,winL=-5,winR=2"), 0);
    testing::internal::CaptureStderr();
    DbnFeatureCalculator calc(model.getMelDeltasNorm(), d);
    testing::internal::GetCapturedStderr();
    const auto audio = noise(8000, 23);
    EXPECT_EQ(calc.ProcessStream(audio.data(), 8000), 0);
    // 8000 samples would normally make 48 frames, so 0 shows that a refused description also keeps
    // frames from piling up.
    EXPECT_EQ(calc.frontEnd().num_frames(), 0);
}
