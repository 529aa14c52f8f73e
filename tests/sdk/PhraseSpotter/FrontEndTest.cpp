/*
 * Tests the audio front end from its parts upwards: window, FFT and mel filter bank, then
 * DbnFrontEnd, which makes one row from each 410-sample frame, 160 samples apart. The numeric
 * parts are compared with plain double-precision references, either directPowers or formulas
 * written out in the tests. DbnFrontEnd is used in two ways: processStream drops audio it has
 * consumed and leaves the caller to release rows with streamFreePastFrames, while process keeps
 * the audio until end pads a last frame. streamRows drives the first way with arbitrary cuts.
 */
#include "library/PhraseSpotter/DbnFrontEnd.h"
#include "library/PhraseSpotter/Fft.h"
#include "library/PhraseSpotter/Hamming.h"
#include "library/PhraseSpotter/MelFilterBank.h"
#include "sdk/PhraseSpotter/SpotterTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

using spottertest::chirp;
using spottertest::noise;

namespace {

// |X_k|^2 by the definition; the top bin, which is real, doubled.
std::vector<double> directPowers(const std::vector<double>& x, unsigned N) {
    std::vector<double> out(N / 2 + 1);
    // A direct sum over the samples for each bin, slow but simple. Stopping at x.size() has the
    // same effect as padding x with zeros up to N.
    for (unsigned k = 0; k <= N / 2; ++k) {
        std::complex<double> sum = 0.0;
        for (unsigned t = 0; t < x.size(); ++t) sum += x[t] * std::polar(1.0, -2.0 * std::numbers::pi * k * t / N);
        // At k = N / 2 the factors are +1 and -1, so the imaginary part is just rounding noise and
        // is left out.
        out[k] = k == N / 2 ? 2.0 * sum.real() * sum.real() : std::norm(sum);
    }
    return out;
}

std::vector<std::vector<float>> streamRows(const std::vector<std::int16_t>& audio, const std::vector<unsigned>& cuts,
                                           bool normalise) {
    // 6000 is the number of rows the front end can hold, and the false flag selects 40 mel values
    // per row instead of 257 powers. The filter bank has a normalisation switch of its own, which
    // is set to match before any audio arrives.
    DbnFrontEnd frontEnd(6000, false, normalise);
    frontEnd.filterBank().setChannelNormalization(normalise);
    std::vector<std::vector<float>> rows;
    std::size_t at = 0;
    std::size_t cut = 0;
    while (at < audio.size()) {
        const unsigned n = std::min<std::size_t>(cuts[cut++ % cuts.size()], audio.size() - at);
        frontEnd.processStream(audio.data() + at, n);
        at += n;
        for (int r = 0; r < frontEnd.num_frames(); ++r) rows.emplace_back(frontEnd.row(r), frontEnd.row(r) + frontEnd.numFeat());
        // Releasing all rows makes the next call start again at row 0. Without it the loop above
        // would copy old rows a second time.
        frontEnd.streamFreePastFrames(frontEnd.num_frames());
    }
    return rows;
}

} // namespace

TEST(Hamming, SymmetricWindowWithEndsAtPointZeroEight) {
    Hamming window(410);
    const auto& w = window.coefficients();
    // The window is 0.54 - 0.46 * cos(2 * pi * i / 409), which gives 0.54 - 0.46 = 0.08 at both
    // ends.
    EXPECT_NEAR(w[0], 0.08, 1e-15);
    EXPECT_NEAR(w[409], 0.08, 1e-15);
    for (int i = 0; i < 410; ++i) EXPECT_NEAR(w[i], w[409 - i], 1e-15);
    std::vector<double> ones(410, 2.0), out(410);
    window.apply(ones.data(), out.data());
    EXPECT_DOUBLE_EQ(out[205], 2.0 * w[205]);
}

TEST(Fft, PowersEqualADirectTransformWithTheTopBinDoubled) {
    std::mt19937 random(7);
    std::normal_distribution<double> value(0.0, 1000.0);
    Fft fft(512);
    EXPECT_EQ(fft.order(), 9u);
    // Lengths below 512 are padded with zeros by the transform, and the output has 512 / 2 + 1 =
    // 257 bins in each case.
    for (unsigned length : {410u, 512u, 1u, 100u}) {
        std::vector<double> x(length);
        for (double& v : x) v = value(random);
        double energy = 0.0;
        for (double v : x) energy += v * v;
        std::vector<double> out(257);
        fft.fft_sq_mag(x.data(), length, out.data());
        const std::vector<double> expected = directPowers(x, 512);
        // The tolerance grows with the signal because the powers of all 512 bins add up to 512
        // times the energy, so a fixed bound would be too tight for loud input.
        for (int k = 0; k <= 256; ++k) EXPECT_NEAR(out[k], expected[k], 1e-9 * energy * 512) << "bin " << k;
    }
}

TEST(Fft, KnownSpectra) {
    Fft fft(512);
    std::vector<double> out(257);
    std::vector<double> cosine(512), alternating(512);
    for (int t = 0; t < 512; ++t) {
        cosine[t] = std::cos(2.0 * std::numbers::pi * 64 * t / 512);
        alternating[t] = t % 2 ? -1.0 : 1.0;
    }
    fft.fft_sq_mag(cosine.data(), 512, out.data());
    // A cosine that fits 64 whole periods puts 512 / 2 = 256 into bin 64, and 256 squared is
    // 65536.
    EXPECT_NEAR(out[64], 65536.0, 1e-6);
    fft.fft_sq_mag(alternating.data(), 512, out.data());
    EXPECT_NEAR(out[256], 524288.0, 1e-6); // twice the true power of the Nyquist bin
    // All-ones input of size N sums to N in bin 0, so the power is N * N. For size 1, bin 0 is
    // also bin N / 2, yet the expected value is 1, without the doubling.
    for (unsigned small : {1u, 2u, 4u}) {
        Fft tiny(small);
        std::vector<double> x(small, 1.0), powers(small / 2 + 1);
        tiny.fft_sq_mag(x.data(), small, powers.data());
        EXPECT_NEAR(powers[0], double(small) * small, 1e-12);
    }
}

TEST(FftDeathTest, SizeNotAPowerOfTwoEndsTheProcess) {
    for (unsigned bad : {511u, 0u, 3u}) {
        // The constructor runs in a child process, which must exit with code 1. The text is a
        // regular expression, hence the escaped parenthesis. Zero is refused like the sizes that
        // are not powers of two.
        EXPECT_EXIT(Fft fft(bad), testing::ExitedWithCode(1), "ERROR: fft size is not a power of 2 \\(fft_size = ") << bad;
    }
}

TEST(MelFilterBank, LayoutForFiveTwelveAtSixteenKilohertz) {
    // Each entry holds the start bin, the peak bin and the bin after the last one. Neighbours
    // overlap by half: a filter starts at the peak of the one before and ends at the peak of the
    // one after, as in 4, 6, 7 followed by 6, 7, 9.
    const int expected[40][3] = {
        {4, 6, 7},       {6, 7, 9},       {7, 9, 11},      {9, 11, 12},     {11, 12, 14},    {12, 14, 16},    {14, 16, 19},
        {16, 19, 21},    {19, 21, 23},    {21, 23, 26},    {23, 26, 28},    {26, 28, 31},    {28, 31, 34},    {31, 34, 37},
        {34, 37, 41},    {37, 41, 44},    {41, 44, 48},    {44, 48, 52},    {48, 52, 56},    {52, 56, 60},    {56, 60, 65},
        {60, 65, 69},    {65, 69, 75},    {69, 75, 80},    {75, 80, 86},    {80, 86, 91},    {86, 91, 98},    {91, 98, 104},
        {98, 104, 111},  {104, 111, 119}, {111, 119, 127}, {119, 127, 135}, {127, 135, 144}, {135, 144, 153}, {144, 153, 162},
        {153, 162, 173}, {162, 173, 183}, {173, 183, 195}, {183, 195, 207}, {195, 207, 219}};
    MelFilterBank bank(512, 16000, 1.0f, false);
    for (int i = 0; i < 40; ++i) {
        const auto& c = bank.coefficients(i);
        const int left = bank.startBin(i);
        const int peak = static_cast<int>(std::max_element(c.begin(), c.end()) - c.begin()) + left;
        EXPECT_EQ(left, expected[i][0]) << "filter " << i;
        EXPECT_EQ(peak, expected[i][1]) << "filter " << i;
        EXPECT_EQ(left + bank.width(i), expected[i][2]) << "filter " << i;
        // The start bin lies on the left foot of the triangle, so its weight is 0 and the peak
        // comes at index 1 or later.
        EXPECT_EQ(c[0], 0.0f);
    }
    // A bin is 16000 / 512 = 31.25 Hz wide and the peak weight is 2 divided by the filter's width
    // in Hz. Filter 0 spans 3 bins, so its peak is 2 / 93.75 = 0.0213333, and bin 5, halfway up,
    // has half of that. Filter 39 spans 24 bins: 2 / 750 = 0.00266667.
    EXPECT_NEAR(bank.coefficients(0)[1], 0.0106667f, 1e-7);
    EXPECT_NEAR(bank.coefficients(0)[2], 0.0213333f, 1e-7);
    EXPECT_EQ(bank.startBin(1), 6);
    EXPECT_NEAR(bank.coefficients(1)[1], 0.0213333f, 1e-7);
    EXPECT_NEAR(bank.coefficients(1)[2], 0.0106667f, 1e-7);
    EXPECT_EQ(bank.width(39), 24);
    EXPECT_NEAR(bank.coefficients(39)[12], 0.00266667f, 1e-8);
    for (float f : {100.0f, 1000.0f, 4000.0f, 8000.0f}) EXPECT_NEAR(bank.fe_melinv(bank.fe_mel(f)), f, f * 1e-6);
}

TEST(MelFilterBank, ChannelNormalisationMatchesADoubleReference) {
    MelFilterBank bank(512, 16000, 1.0f, true);
    // The second bank returns raw energies from the same spectrum. It is separate because a
    // normalising bank changes its smoothed state with each call.
    MelFilterBank plain(512, 16000, 1.0f, false);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> power(0.0, 1e6);
    std::vector<double> smoothed(40, -1.0);
    for (int frame = 0; frame < 30; ++frame) {
        // A step in energy after 10 frames.
        std::vector<double> spectrum(257);
        for (double& p : spectrum) p = power(random) * (frame < 10 ? 1.0 : 50.0);
        std::vector<double> energies(40), normalised(40);
        plain.mel_spectrum(spectrum.data(), energies.data());
        bank.mel_spectrum(spectrum.data(), normalised.data());
        for (int i = 0; i < 40; ++i) {
            // Even channels follow the energy slowly and odd ones faster. The first frame seeds
            // the average with its own energy, so there is no ramp up from zero. After the step at
            // frame 10 the average lags behind, and an error in the carried state would show.
            const double s = i % 2 == 0 ? 0.015 : 0.08;
            if (frame == 0) smoothed[i] = energies[i];
            smoothed[i] = (1.0 - s) * smoothed[i] + s * energies[i];
            const double expected = std::sqrt(energies[i] / std::pow(1e-6 + smoothed[i], 0.98) + 2.0) - std::sqrt(2.0);
            EXPECT_NEAR(normalised[i], expected, 1e-12 * std::max(1.0, std::abs(expected))) << frame << "/" << i;
        }
    }
    std::vector<double> silence(257, 0.0), out(40);
    MelFilterBank fresh(512, 16000, 1.0f, true);
    fresh.mel_spectrum(silence.data(), out.data());
    // Zero energy gives sqrt(0 + 2) - sqrt(2) = 0, and the 1e-6 keeps the division defined when
    // the average is 0 as well.
    for (double v : out) EXPECT_NEAR(v, 0.0, 1e-15);
}

TEST(DbnFrontEnd, RowsDoNotDependOnHowTheAudioIsCut) {
    const std::vector<std::vector<std::int16_t>> signals = {noise(16000, 1), chirp(12345)};
    for (bool normalise : {false, true}) {
        for (const auto& signal : signals) {
            const auto whole = streamRows(signal, {static_cast<unsigned>(signal.size())}, normalise);
            ASSERT_EQ(whole.size(), (signal.size() - 410) / 160 + 1);
            std::mt19937 random(11);
            std::uniform_int_distribution<unsigned> size(1, 3000);
            std::vector<unsigned> cuts(64);
            for (auto& c : cuts) c = size(random);
            // Rows are compared exactly. Cuts of one sample complete each frame in a call of its
            // own, and the random cuts let frames straddle call boundaries in many places.
            for (const auto& pattern : {cuts, std::vector<unsigned>{320}, std::vector<unsigned>{1}}) {
                EXPECT_EQ(streamRows(signal, pattern, normalise), whole);
            }
        }
    }
}

TEST(DbnFrontEnd, FirstSampleEverIsNotPreEmphasisedLaterOnesAre) {
    DbnFrontEnd frontEnd(6000, false, false);
    const std::int16_t first[] = {100, 200};
    frontEnd.processStream(first, 2);
    const std::int16_t second[] = {50};
    frontEnd.processStream(second, 1);
    ASSERT_EQ(frontEnd.audio().size(), 3u);
    EXPECT_DOUBLE_EQ(frontEnd.audio()[0], 100.0);
    EXPECT_DOUBLE_EQ(frontEnd.audio()[1], 200.0 - 0.97 * 100.0);
    // The first sample of the second call uses the last raw sample of the first, so 50 - 0.97 *
    // 200 = -144. The raw value 200 is needed here, not its emphasised form 103. Three samples are
    // too few for a frame, so all of them are still held.
    EXPECT_DOUBLE_EQ(frontEnd.audio()[2], 50.0 - 0.97 * 200.0);
    EXPECT_EQ(frontEnd.rawAudio(), (std::vector<std::int16_t>{100, 200, 50}));
}

TEST(DbnFrontEnd, FrameCountsAndTheKeptTail) {
    struct Case {
        unsigned samples;
        int frames;
        std::size_t tail;
    };
    // Each finished frame drops 160 samples, not 410, because the remaining 250 belong to the next
    // frame. So 410 leaves 250, 570 leaves 570 - 2 * 160 = 250, and 16000 leaves 16000 - 98 * 160
    // = 320.
    for (const Case& c : {Case{409, 0, 409}, Case{410, 1, 250}, Case{570, 2, 250}, Case{16000, 98, 320}}) {
        const auto audio = noise(c.samples, 5);
        DbnFrontEnd frontEnd(6000, false, true);
        frontEnd.processStream(audio.data(), c.samples);
        EXPECT_EQ(frontEnd.num_frames(), c.frames) << c.samples;
        EXPECT_EQ(frontEnd.audio().size(), c.tail) << c.samples;
        // A call with no samples must change neither the rows nor the tail.
        frontEnd.processStream(audio.data(), 0);
        EXPECT_EQ(frontEnd.num_frames(), c.frames);
        EXPECT_EQ(frontEnd.audio().size(), c.tail);
    }
    // Fifty calls of 320 leave the same rows and tail as one call of 16000.
    const auto audio = noise(16000, 6);
    DbnFrontEnd chunked(6000, false, true);
    for (int i = 0; i < 50; ++i) chunked.processStream(audio.data() + 320 * i, 320);
    EXPECT_EQ(chunked.num_frames(), 98);
    EXPECT_EQ(chunked.audio().size(), 320u);
}

TEST(DbnFrontEnd, StreamingStopsAtTheCapacityAndResumesAfterRelease) {
    // 1850 samples are enough for 10 frames, more than the 4 rows this front end can hold.
    const auto audio = noise(410 + 160 * 9, 8);
    DbnFrontEnd frontEnd(4, false, true);
    testing::internal::CaptureStderr();
    frontEnd.processStream(audio.data(), static_cast<unsigned>(audio.size()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: DbnFrontEnd::processStream: truncating audio\n");
    EXPECT_EQ(frontEnd.num_frames(), 4);
    EXPECT_EQ(frontEnd.audio().size(), audio.size() - 3 * 160);
    frontEnd.streamFreePastFrames(4);
    testing::internal::CaptureStderr();
    // One new sample is enough to resume, since the audio held back still contains several frames.
    // The capacity is reached again, so the count is 4 once more.
    frontEnd.processStream(audio.data(), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(frontEnd.num_frames(), 4);
}

TEST(DbnFrontEnd, WholeUtteranceEndPadsTheLastFrame) {
    // 890 samples hold 4 whole frames. A fifth would start at sample 640, where 250 samples are
    // left, and end adds the missing 160 zeros.
    const auto audio = noise(410 + 160 * 3, 9);
    DbnFrontEnd frontEnd(6000, false, false);
    frontEnd.begin();
    frontEnd.process(audio.data(), static_cast<unsigned>(audio.size()));
    EXPECT_EQ(frontEnd.num_frames(), 4);
    frontEnd.end();
    EXPECT_EQ(frontEnd.num_frames(), 5);
    // The last frame holds the last 250 samples followed by 160 zeros.
    EXPECT_EQ(frontEnd.audio().size(), 160u * 4 + 410);
    // The padding is exactly 0, so pre-emphasis does not run on into it from the last real sample.
    for (std::size_t i = 160 * 4 + 250; i < frontEnd.audio().size(); ++i) EXPECT_EQ(frontEnd.audio()[i], 0.0);

    DbnFrontEnd shortOne(6000, false, false);
    const auto few = noise(200, 10);
    shortOne.process(few.data(), 200);
    EXPECT_EQ(shortOne.num_frames(), 0);
    // 200 samples make no whole frame, but end still turns them into one padded frame. With no
    // samples at all it adds none.
    shortOne.end();
    EXPECT_EQ(shortOne.num_frames(), 1);
    DbnFrontEnd empty(6000, false, false);
    empty.end();
    EXPECT_EQ(empty.num_frames(), 0);
}

TEST(DbnFrontEnd, SilenceGivesZeroLogRowsAndPowerRowsHave257Values) {
    std::vector<std::int16_t> silence(800, 0);
    DbnFrontEnd mel(6000, false, false);
    mel.processStream(silence.data(), 800);
    // 800 samples of silence make 3 frames. Zero energy must come out as exactly 0, not as the
    // minus infinity of a bare logarithm.
    for (int r = 0; r < mel.num_frames(); ++r)
        for (int c = 0; c < 40; ++c) EXPECT_EQ(mel.row(r)[c], 0.0f);
    DbnFrontEnd power(6000, true, false);
    const auto audio = noise(410, 2);
    power.processStream(audio.data(), 410);
    ASSERT_EQ(power.numFeat(), 257);
    EXPECT_GT(power.row(0)[10], 0.0f);
}

TEST(DbnFrontEnd, ExtraFeaturesInWholeUtteranceMode) {
    DbnFrontEnd frontEnd(6000, true, false);
    // Requested before the audio is processed, so that the extra values are computed along with
    // the row.
    frontEnd.computeExtraFeat();
    std::vector<std::int16_t> tone(410);
    for (int i = 0; i < 410; ++i) tone[i] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 1000 * i / 16000.0));
    frontEnd.process(tone.data(), 410);
    ASSERT_EQ(frontEnd.num_frames(), 1);
    const float* extra = frontEnd.extraFeatRow(0);
    EXPECT_NEAR(extra[0], 25.0 / 410, 2.0 / 410); // 1 kHz: about 25 upward crossings in 410 samples
    // Bins are 31.25 Hz apart, so 1000 Hz falls on bin 32. Bins 0 to 32 are 33 of the 257, which
    // gives the fraction expected in the last check.
    EXPECT_NEAR(extra[2], 32.0, 0.5);             // centroid at the tone's bin
    EXPECT_NEAR(extra[5], 33.0 / 257, 2.0 / 257); // 95 % of the power lies at or below it
}
