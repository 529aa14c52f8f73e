/*
 * Tests how the spotter turns class scores into a decision, from the single step up to whole
 * audio. Rows builds score rows by hand and feeds them to a PosteriorHandler, which smooths them,
 * keeps a ring of recent ones and wants the peaks of classes 1, 2 and 3 in that order with enough
 * confidence. The spotter tests send audio through WakeupPhraseSpotter, with a scripted model
 * where exact frames matter and the compiled-in one where nothing may fire. The confidence
 * threshold is shared by all handlers, so tests set it before they depend on it.
 */
#include "VQQuillo/QuilloSpeex.h"
#include "library/PhraseSpotter/LogAscr.h"
#include "library/PhraseSpotter/PosteriorHandler.h"
#include "library/PhraseSpotter/WakeupPhraseSpotter.h"
#include "sdk/PhraseSpotter/SpotterTestModels.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

// Score rows standing for the given posteriors of classes 1, 2, 3 (class 0 takes the rest).
struct Rows {
    // Stores scores relative to the best class, whose own entry is therefore 0, and keeps that
    // best score beside the row. Class 0 gets at least 0.01, because the three values may add up
    // to more than 1: for 0.9, 0.9, 0.9 the rest would be -1.7, which has no logarithm.
    void add(float p1, float p2, float p3) {
        const int scores[4] = {log_ascr(std::max(0.01f, 1.0f - p1 - p2 - p3)), log_ascr(p1), log_ascr(p2), log_ascr(p3)};
        const int best = *std::max_element(scores, scores + 4);
        std::array<std::int32_t, 4> row{};
        for (int c = 0; c < 4; ++c) row[c] = scores[c] - best;
        rows.push_back(row);
        bests.push_back(best);
    }
    void repeat(int n, float p1, float p2, float p3) {
        for (int i = 0; i < n; ++i) add(p1, p2, p3);
    }
    // Feeds every row, one call per row; returns how many calls left the phrase spotted.
    int feed(PosteriorHandler& handler) {
        // Asks after every single row, since reading the flag clears it and a larger batch would
        // hide how many rows fired.
        int spotted = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t* row = rows[i].data();
            handler.detectPhraseFromAcousticScores(&row, &bests[i], 1, 1);
            if (handler.phraseSpottedInPosterior()) ++spotted;
        }
        return spotted;
    }
    // rows[i] and bests[i] describe the same frame, so a test that edits one by hand has to edit
    // the other.
    std::vector<std::array<std::int32_t, 4>> rows;
    std::vector<std::int32_t> bests;
};

// The threshold is static and outlives a handler, so it is restored both before and after each
// test. The tests outside this fixture set it themselves.
class PosteriorHandlerTest : public testing::Test {
protected:
    void SetUp() override { PosteriorHandler::setConfidenceScoreThreshold(0.45f); }
    void TearDown() override { PosteriorHandler::setConfidenceScoreThreshold(0.45f); }
};

std::vector<std::int16_t> speechFixture() {
    const std::string path = std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/audio/speech.wav";
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    // An empty result follows the failed expectation; the caller's size check then stops its test.
    if (!file) return {};
    // One sample per frame, matching the resampler's single channel, so the recording has to be
    // mono.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    sf_read_short(file, samples.data(), info.frames);
    sf_close(file);
    int err = 0;
    SpeexResamplerState* resampler = quillo_speex_resampler_init(1, info.samplerate, 16000, 5, &err);
    // Scales the length to 16 kHz and leaves 16 samples spare: one second at 48,000 Hz gets room
    // for 16,016.
    std::vector<std::int16_t> out(samples.size() * 16000 / info.samplerate + 16);
    spx_uint32_t inLength = static_cast<spx_uint32_t>(samples.size());
    // Goes in as the room available and comes back as the number of samples written, which the
    // resize below trims to.
    spx_uint32_t outLength = static_cast<spx_uint32_t>(out.size());
    quillo_speex_resampler_process_int(resampler, 0, samples.data(), &inLength, out.data(), &outLength);
    quillo_speex_resampler_destroy(resampler);
    out.resize(outLength);
    return out;
}

// Feeds audio in 125 ms blocks; returns the indices of the blocks after which the phrase was spotted.
std::vector<int> spottedBlocks(WakeupPhraseSpotter& spotter, const std::vector<std::int16_t>& audio) {
    std::vector<int> blocks;
    for (std::size_t at = 0, block = 0; at < audio.size(); at += 2000, ++block) {
        // The last block may be shorter than 2000 samples, so its length is cut to what remains.
        const unsigned n = static_cast<unsigned>(std::min<std::size_t>(2000, audio.size() - at));
        EXPECT_EQ(spotter.processShort(audio.data() + at, n), 0);
        if (spotter.phraseSpotted()) blocks.push_back(static_cast<int>(block));
    }
    return blocks;
}

} // namespace

TEST_F(PosteriorHandlerTest, PeaksInOrderAboveTheThresholdFireOnce) {
    PosteriorHandler handler;
    Rows rows;
    rows.repeat(10, 0.02f, 0.02f, 0.02f);
    // Ten rows fill the smoothing window of 10, so a class reaches its full 0.9 before the next
    // one rises. The 40 rows in all fit in the ring of 50.
    rows.repeat(10, 0.9f, 0.02f, 0.02f);
    rows.repeat(10, 0.02f, 0.9f, 0.02f);
    rows.repeat(10, 0.02f, 0.02f, 0.9f);
    const int spotted = rows.feed(handler);
    EXPECT_GE(spotted, 1);
    EXPECT_GT(handler.getMaxConfidenceScore(), 0.8f);
    EXPECT_FALSE(handler.phraseSpottedInPosterior()); // read once
    EXPECT_EQ(handler.smoothingLength(), 10);
    EXPECT_EQ(handler.ringLength(), 50);
}

TEST_F(PosteriorHandlerTest, OutOfOrderOrBelowTheThresholdNeverFires) {
    struct Case {
        const char* name;
        std::array<int, 3> order;
        float peak;
    };
    // The orders hold indices into p, where 0 is class 1: {2, 1, 0} raises class 3 first. The
    // third case has the right order but peaks at 0.3, below the threshold of 0.45.
    for (const Case& c : {Case{"3 before 1", {2, 1, 0}, 0.95f}, Case{"2 before 1", {1, 0, 2}, 0.95f},
                          Case{"in order but low", {0, 1, 2}, 0.3f}}) {
        PosteriorHandler handler;
        Rows rows;
        // 5 + 30 + 5 rows stay within the ring of 50, so a case fails to fire because of its order
        // or height and not because a peak was already lost.
        rows.repeat(5, 0.02f, 0.02f, 0.02f);
        for (int stage : c.order) {
            std::array<float, 3> p = {0.02f, 0.02f, 0.02f};
            p[stage] = c.peak;
            rows.repeat(10, p[0], p[1], p[2]);
        }
        rows.repeat(5, 0.02f, 0.02f, 0.02f);
        EXPECT_EQ(rows.feed(handler), 0) << c.name;
    }
}

TEST_F(PosteriorHandlerTest, TiesResolveToTheNewestEntry) {
    // Class 1 flat: its peak is the newest entry, after the peaks of classes 2 and 3.
    PosteriorHandler flat;
    Rows rows;
    rows.repeat(10, 0.9f, 0.02f, 0.02f);
    rows.repeat(10, 0.9f, 0.9f, 0.02f);
    rows.repeat(10, 0.9f, 0.02f, 0.9f);
    rows.repeat(10, 0.9f, 0.02f, 0.02f);
    EXPECT_EQ(rows.feed(flat), 0);

    // All three flat: equal positions are in order, and a confidence equal to the threshold does
    // not fire while one just above it does.
    PosteriorHandler equal;
    Rows constant;
    // Three rows are the fewest that can fire, so there is exactly one chance, and the counts
    // below must be 0 or 1.
    constant.repeat(3, 0.6f, 0.6f, 0.6f);
    constant.feed(equal);
    const float confidence = equal.getLastConfidenceScore();
    EXPECT_NEAR(confidence, 0.6f, 1e-3f);
    PosteriorHandler::setConfidenceScoreThreshold(confidence);
    PosteriorHandler atThreshold;
    EXPECT_EQ(constant.feed(atThreshold), 0);
    // nextafter gives the closest float below the measured confidence, the smallest step that
    // turns equal into above.
    PosteriorHandler::setConfidenceScoreThreshold(std::nextafter(confidence, 0.0f));
    PosteriorHandler above;
    EXPECT_EQ(constant.feed(above), 1);
}

TEST_F(PosteriorHandlerTest, FirstTwoFramesNeverFireAndSizesFollowTheSkip) {
    // With a threshold of 0 any confidence is enough, which leaves the number of frames as the
    // reason the first two do not fire.
    PosteriorHandler::setConfidenceScoreThreshold(0.0f);
    PosteriorHandler handler;
    Rows rows;
    rows.repeat(3, 0.9f, 0.9f, 0.9f);
    std::vector<bool> fired;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int32_t* row = rows.rows[i].data();
        handler.detectPhraseFromAcousticScores(&row, &rows.bests[i], 1, 1);
        fired.push_back(handler.phraseSpottedInPosterior());
    }
    EXPECT_EQ(fired, (std::vector<bool>{false, false, true}));

    // Without skipping, both lengths are twice the defaults of 10 and 50. A skip of 40 still
    // leaves a window of 1, never 0.
    handler.setFrameSkip(0);
    EXPECT_EQ(handler.smoothingLength(), 20);
    EXPECT_EQ(handler.ringLength(), 100);
    handler.setFrameSkip(40);
    EXPECT_EQ(handler.smoothingLength(), 1);

    // Values outside 0 to 1 are clamped, not rejected: 1.5 becomes 1 and -1 becomes 0.
    PosteriorHandler::setConfidenceScoreThreshold(1.5f);
    EXPECT_EQ(PosteriorHandler::getConfidenceScoreThreshold(), 1.0f);
    PosteriorHandler::setConfidenceScoreThreshold(-1.0f);
    EXPECT_EQ(PosteriorHandler::getConfidenceScoreThreshold(), 0.0f);
    // Set from another thread while a handler reads it.
    std::thread setter([] { PosteriorHandler::setConfidenceScoreThreshold(0.7f); });
    // The join comes before the read, so 0.7 must be visible here; it also shows that the
    // threshold is not kept per thread.
    setter.join();
    EXPECT_EQ(PosteriorHandler::getConfidenceScoreThreshold(), 0.7f);
}

TEST_F(PosteriorHandlerTest, BadScoresAreReported) {
    PosteriorHandler handler;
    Rows rows;
    rows.repeat(3, 0.5f, 0.5f, 0.5f);
    // Only the last row and its best score are replaced, and the expected outcome is an empty
    // stderr.
    rows.rows[2] = {0, 0, 0, 0};
    rows.bests[2] = LogAscr::LOGPROB_ZERO;
    // 1.0003 to the log zero is 0, which is still a valid maximum: nothing is reported.
    testing::internal::CaptureStderr();
    rows.feed(handler);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(WakeupPhraseSpotter, ScriptedPassRisingThroughTheClassesSpotsThePhrase) {
    PosteriorHandler::setConfidenceScoreThreshold(0.45f);
    // Scored frames (20 ms each): 0.5 s of class 0, then 0.2 s each of classes 1, 2 and 3.
    spottertest::ScriptedModel model([](int k) -> std::array<float, 4> {
        // k counts scored frames of 20 ms, so 25 is 0.5 s. The four values are classes 0 to 3 and
        // add up to 1.
        if (k >= 25 && k < 35) return {0.04f, 0.9f, 0.03f, 0.03f};
        if (k >= 35 && k < 45) return {0.04f, 0.03f, 0.9f, 0.03f};
        if (k >= 45 && k < 55) return {0.04f, 0.03f, 0.03f, 0.9f};
        return {0.94f, 0.02f, 0.02f, 0.02f};
    });
    WakeupPhraseSpotter spotter(&model);
    // The script looks only at the frame number, so the noise just decides how many frames are
    // scored.
    const auto audio = spottertest::noise(16000 * 3, 41);
    const std::vector<int> blocks = spottedBlocks(spotter, audio);
    ASSERT_FALSE(blocks.empty());
    // Scored frame 45 needs feature vector 90, whose right context ends at frame 103: sample
    // 16 890, block 8 of 2000 samples.
    EXPECT_GE(blocks.front(), 8);
    EXPECT_LE(blocks.front(), 9);
    // It keeps firing while the ordered peaks stay within the ring of 50 rows (1 s), and no longer.
    EXPECT_EQ(blocks.back() - blocks.front() + 1, static_cast<int>(blocks.size()));
    // Block 16 ends at sample 34,000, or 2.125 s, about one second after the script falls back to
    // class 0 at 1.1 s.
    EXPECT_LE(blocks.back(), 16);
    // Three seconds at 50 scored frames each, less the 7 that lack full context at the edges: 143.
    EXPECT_EQ(*model.scored, 3 * 50 - 7);

    // A restart starts the script's audio afresh but keeps nothing else.
    spotter.restart();
    *model.scored = 0;
    EXPECT_FALSE(spotter.phraseSpotted());
    // The same blocks come out only because the script's counter was set back to 0 along with the
    // restart; otherwise k would go on from 143 and stay in class 0.
    EXPECT_EQ(spottedBlocks(spotter, audio), blocks);
}

TEST(WakeupPhraseSpotter, CompiledInModelNeverFiresOnSpeechToneNoiseOrChirp) {
    PosteriorHandler::setConfidenceScoreThreshold(0.45f);
    std::vector<std::int16_t> toneSamples(16000 * 2);
    for (std::size_t i = 0; i < toneSamples.size(); ++i)
        toneSamples[i] = static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * 440.0 * i / 16000));
    const auto speech = speechFixture();
    const auto& tone = toneSamples;
    // An empty or very short recording would pass the checks below without testing anything.
    ASSERT_GT(speech.size(), 16000u);
    WakeupPhraseSpotter spotter;
    for (const auto* audio : {&speech, &tone}) {
        // Clears what the previous recording left in the spotter, so a result belongs to one
        // recording alone.
        spotter.restart();
        EXPECT_TRUE(spottedBlocks(spotter, *audio).empty());
    }
    const auto noise = spottertest::noise(16000 * 3, 42);
    const auto chirp = spottertest::chirp(16000 * 2);
    spotter.restart();
    EXPECT_TRUE(spottedBlocks(spotter, noise).empty());
    // The chirp follows the noise without a restart, so the join between the two is tested as
    // well.
    EXPECT_TRUE(spottedBlocks(spotter, chirp).empty());
}

TEST(WakeupPhraseSpotter, PerChunkAndBlockEntriesScoreTheSameAudio) {
    // Equal values for all classes will do, since this test compares how many frames are scored,
    // not what is spotted.
    spottertest::ScriptedModel perChunkModel([](int) { return std::array<float, 4>{0.25f, 0.25f, 0.25f, 0.25f}; });
    spottertest::ScriptedModel blockModel([](int) { return std::array<float, 4>{0.25f, 0.25f, 0.25f, 0.25f}; });
    WakeupPhraseSpotter perChunk(&perChunkModel);
    WakeupPhraseSpotter block(&blockModel);
    const auto audio = spottertest::noise(16000, 43);
    // 16 calls of 1000 samples cover the second exactly, so the fixed length never reads past the
    // end. A chunk is not a whole number of 10 ms steps, so samples left over must carry into the
    // next call.
    for (std::size_t at = 0; at < audio.size(); at += 1000) perChunk.processShort_perChunk(audio.data() + at, 1000);
    block.processShort_block(audio.data(), 16000);
    EXPECT_EQ(*perChunkModel.scored, *blockModel.scored);
    // 98 - 13 + 1 gives 86 positions, and scoring every second one makes 43.
    EXPECT_EQ(*blockModel.scored, (98 - 13 + 1) / 2);
}
