/*
 * Checks the path from posteriors to per-frame score rows. Test passes feed known posteriors to
 * the calculator, which turns them into log scores, adds the weighted log priors, makes them
 * relative to the frame's best and stores the row in a T6AScoreSet, where a reader on another
 * thread may wait for it. Numbered feature vectors let a test tell exactly which ones were scored.
 * The last test runs audio through the seeded network instead.
 */
#include "library/PhraseSpotter/DbnAScoreCalculator.h"
#include "library/PhraseSpotter/DbnAcousticScores.h"
#include "library/PhraseSpotter/LogAscr.h"
#include "library/PhraseSpotter/T6AScoreSet.h"
#include "sdk/PhraseSpotter/SpotterTestModels.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

// Returns fixed rows and remembers which feature rows it was given (by their first value).
class RecordingPass : public NNFwdPass {
public:
    explicit RecordingPass(std::vector<std::array<float, 4>> rows) : rows_(std::move(rows)) {}
    void fwd_pass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) override {
        output.resize(input.rows(), 4);
        for (Eigen::Index r = 0; r < input.rows(); ++r) {
            seen.push_back(input(r, 0));
            // Rows are reused in a cycle that runs on across calls, so rows_ must not be empty.
            const auto& p = rows_[(next_++) % rows_.size()];
            for (int c = 0; c < 4; ++c) output(r, c) = p[c];
        }
    }
    std::vector<float> seen;

private:
    std::vector<std::array<float, 4>> rows_;
    std::size_t next_ = 0;
};

struct Fixture {
    Fixture(std::vector<std::array<float, 4>> rows, float priorWeight = 0.0f, std::vector<float> priorValues = {})
        : priorValues_(priorValues.empty() ? std::vector<float>(4, 0.0f) : priorValues) {
        def.initDefault(4);
        priors.setPriors(priorValues_.data(), 4);
        auto p = std::make_unique<RecordingPass>(std::move(rows));
        // Taken before the move empties p; the pointer stays valid only while calc keeps the pass.
        pass = p.get();
        calc = std::make_unique<DbnAScoreCalculator>(priorWeight, std::move(p), priors, def, 4, 6000);
    }
    // Declared ahead of priors, which is given a pointer into it, so it is destroyed later.
    std::vector<float> priorValues_;
    DbnModelDefinition def;
    SenonePrior priors;
    RecordingPass* pass;
    std::unique_ptr<DbnAScoreCalculator> calc;
};

std::vector<float> numberedRows(int first, int count, int width = 3) {
    std::vector<float> rows(static_cast<std::size_t>(count) * width, 0.0f);
    for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(i) * width] = static_cast<float>(first + i);
    return rows;
}

} // namespace

TEST(T6AScoreSet, ReadersWaitForRowsAndFinalize) {
    T6AScoreSet set(4, 10);
    set.row(2)[1] = 5;
    set.setFrameReady(2);
    EXPECT_EQ(set.getFrameScores(2), set.row(2)); // already ready: no wait
    EXPECT_EQ(set.getFrameScores(10), nullptr);   // beyond the capacity
    EXPECT_EQ(set.getFrameScores(1u << 31), nullptr);

    const std::int32_t* waited = nullptr;
    std::thread reader([&] { waited = set.getFrameScores(5); });
    // The reader may arrive before or after these two lines; both must yield row 5. The row is
    // filled before it is marked ready, since a reader may use it at once.
    set.row(5)[0] = 9;
    set.setFrameReady(5);
    reader.join();
    EXPECT_EQ(waited, set.row(5));

    // Starts as a non-null pointer, so a null afterwards proves that the reader came back and
    // wrote it.
    const std::int32_t* afterFinal = set.row(0);
    std::thread stopped([&] { afterFinal = set.getFrameScores(7); });
    set.finalize();
    stopped.join();
    EXPECT_EQ(afterFinal, nullptr);
    EXPECT_EQ(set.running(), 0);
}

TEST(DbnAScoreCalculator, StrideCarriesAcrossCalls) {
    Fixture f({{0.97f, 0.01f, 0.01f, 0.01f}});
    f.calc->frame_skip = 1;
    const auto first = numberedRows(0, 15);
    f.calc->process(first.data(), 15, 3, nullptr, 0);
    EXPECT_EQ(f.calc->scoreSet().total, 8);
    // The last vector scored was 14, so vector 15 is still to be skipped and the second call
    // starts scoring at 16: 8 rows become 8 + 5 = 13.
    EXPECT_EQ(f.calc->skip_frames_current_frame, 1);
    const auto second = numberedRows(15, 10);
    f.calc->process(second.data(), 10, 3, nullptr, 0);
    EXPECT_EQ(f.calc->scoreSet().total, 13);
    EXPECT_EQ(f.pass->seen, (std::vector<float>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}));
    // Any cutting scores exactly every second vector.
    Fixture g({{0.97f, 0.01f, 0.01f, 0.01f}});
    g.calc->frame_skip = 1;
    int at = 0;
    for (int n : {1, 1, 3, 2, 7, 1, 4}) {
        const auto rows = numberedRows(at, n);
        g.calc->process(rows.data(), n, 3, nullptr, 0);
        at += n;
    }
    EXPECT_EQ(g.pass->seen, (std::vector<float>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
}

TEST(DbnAScoreCalculator, RowsRelativeToTheBestWithTheFrameScore) {
    Fixture f({{0.97f, 0.01f, 0.01f, 0.01f}, {0.0f, 0.0f, 0.0f, 0.0f}});
    const auto rows = numberedRows(0, 2);
    testing::internal::CaptureStderr();
    f.calc->process(rows.data(), 2, 3, nullptr, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: DbnAScoreCalculator frame 0 + 1 max_score == s3_logprob_zero\n");
    T6AScoreSet& set = f.calc->scoreSet();
    // 0.97 scores -101 and 0.01 scores -15352, so relative to the best they are 0 and -15352 + 101
    // = -15251.
    EXPECT_EQ(std::vector<int>(set.row(0), set.row(0) + 4), (std::vector<int>{0, -15251, -15251, -15251}));
    EXPECT_EQ(set.best[0], -101);
    // With no usable best the row holds the log zero throughout, but it must still be marked
    // ready, or the read below would wait.
    EXPECT_EQ(std::vector<int>(set.row(1), set.row(1) + 4), std::vector<int>(4, LogAscr::LOGPROB_ZERO));
    EXPECT_EQ(set.getFrameScores(1), set.row(1));
}

TEST(DbnAScoreCalculator, PriorsAndTheirWeightStayInRange) {
    // Weight 0: a zero prior (log zero) has no effect.
    Fixture none({{0.5f, 0.25f, 0.125f, 0.125f}}, 0.0f);
    const auto rows = numberedRows(0, 1);
    none.calc->process(rows.data(), 1, 3, nullptr, 0);
    EXPECT_EQ(none.calc->scoreSet().best[0], -2310);
    // A heavy weight on the log zero would overflow 32 bits; the score floors at the log zero.
    Fixture heavy({{0.5f, 0.25f, 0.125f, 0.125f}}, 3.0f, {0.0f, 0.5f, 0.5f, 0.5f});
    heavy.calc->process(rows.data(), 1, 3, nullptr, 0);
    T6AScoreSet& set = heavy.calc->scoreSet();
    // 3 * -939524096 is -2818572288, below the 32-bit minimum of -2147483648. With senone 0 held
    // at the floor, senone 1 becomes the best although its posterior is smaller.
    EXPECT_EQ(set.rows()[0][0] + set.best[0], LogAscr::LOGPROB_ZERO);
    EXPECT_EQ(set.rows()[0][1], 0);
    EXPECT_EQ(set.best[0], log_ascr(0.25f) + 3 * log_ascr(0.5f));
}

TEST(DbnAcousticScores, SeededModelScoresEverySecondVector) {
    spottertest::SeededModel model;
    DbnAcousticScores scores(model);
    scores.scoreCalculator().frame_skip = 1;
    EXPECT_EQ(scores.scoreCalculator().n_mgau(), 4);
    const auto audio = spottertest::noise(4800 + 1600, 31);
    scores.ProcessStream(audio.data(), 4800); // 15 vectors
    EXPECT_EQ(scores.scoreCalculator().scoreSet().total, 8);
    scores.ProcessStream(audio.data() + 4800, 1600); // 10 more
    const T6AScoreSet& set = scores.scoreCalculator().scoreSet();
    ASSERT_EQ(set.total, 13);
    for (int t = 0; t < 13; ++t) {
        const std::int32_t* row = scores.scoreCalculator().scoreSet().getFrameScores(t);
        EXPECT_EQ(*std::max_element(row, row + 4), 0);
        EXPECT_LE(set.best[t], 0);
        // The largest of four posteriors that sum to one is at least 0.25, about -4620 as a score,
        // so -20000 is a loose lower bound.
        EXPECT_GT(set.best[t], -20000);
    }
}
