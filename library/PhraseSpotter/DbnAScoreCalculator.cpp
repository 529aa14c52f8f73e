/*
 * Turns blocks of feature rows into integer log scores per class, one score-set row per selected
 * frame. Each call picks the rows due under the frame skip, runs the network on them together,
 * then adds the weighted prior to every usable output and stores it under its mapped class. The
 * skip position and the score set's total carry over between calls, so consecutive blocks behave
 * like one stream and must arrive in order.
 */
#include "library/PhraseSpotter/DbnAScoreCalculator.h"

#include "library/PhraseSpotter/LogAscr.h"
#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// The prior term in whole score units, kept within 32 bits whatever the weight.
std::int64_t priorTerm(float weight, int logPrior) {
    const float term = weight * static_cast<float>(logPrior);
    // Tested first because NaN fails both comparisons below and would reach the integer
    // conversion.
    if (std::isnan(term)) return LogAscr::LOGPROB_ZERO;
    if (term <= static_cast<float>(INT_MIN)) return INT_MIN;
    // INT_MAX rounds up to 2147483648 as a float, so whatever passes this test is below it and
    // fits 32 bits.
    if (term >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<std::int64_t>(term);
}

// The auxiliary value as an integer; NaN and out-of-range values would be undefined to convert.
std::int32_t auxValue(float v) {
    // Written as a negated range test so that NaN, which fails every comparison, also returns 0.
    if (!(v > static_cast<float>(INT_MIN) && v < static_cast<float>(INT_MAX))) return 0;
    return static_cast<std::int32_t>(v);
}

} // namespace

// The priors and model definition are held by reference and must outlive this object, while the
// network is owned. Negative sizes become 0 for the score set.
DbnAScoreCalculator::DbnAScoreCalculator(float priorWeight, std::unique_ptr<NNFwdPass> fwdPass, const SenonePrior& priors,
                                         const DbnModelDefinition& modelDef, int n_mgau, int capacity)
    : priorWeight_(priorWeight), modelDef_(modelDef), priors_(priors), fwdPass_(std::move(fwdPass)),
      scores_(static_cast<unsigned>(std::max(n_mgau, 0)), static_cast<unsigned>(std::max(capacity, 0))), nMgau_(n_mgau) {
    SPOTTER_CHECK(fwdPass_ != nullptr);
}

void DbnAScoreCalculator::process(const float* features, int rows, int cols, const float* aux, int auxRows) {
    if (rows < 1) return;
    const int stride = frame_skip + 1;
    const int start = skip_frames_current_frame;

    if (frame_skip < 1) {
        // Without skipping, every row is scored and the skip position is left alone.
        selected_ = Eigen::Map<const EigenCustom::RowMatrixXf>(features, rows, cols);
    } else {
        // With stride 3 and start 1, the first selected row is 2. Ten rows then give (10 - 2 + 2)
        // / 3 = 3 selections: rows 2, 5 and 8. The position saved for the next block is (1 + 10) %
        // 3 = 2.
        const int firstSelected = (stride - start) % stride;
        const int count = firstSelected < rows ? (rows - firstSelected + stride - 1) / stride : 0;
        selected_.resize(count, cols);
        int idx = 0;
        int c = start;
        for (int r = 0; r < rows; ++r) {
            if (c == 0) {
                std::memcpy(selected_.row(idx).data(), features + static_cast<std::size_t>(r) * cols, sizeof(float) * cols);
                ++idx;
            }
            c = (c + 1) % stride;
        }
        SPOTTER_CHECK(idx == count);
        skip_frames_current_frame = c;
        SPOTTER_CHECK(skip_frames_current_frame == (start + rows) % stride);
    }
    const int scored = static_cast<int>(selected_.rows());
    // Comes after the skip position is saved, so a block too short to hold a selected row still
    // counts towards the next one.
    if (scored == 0) return;

    fwdPass_->fwd_pass(selected_, posteriors_);

    const int zero = LogAscr::LOGPROB_ZERO;
    const int* map = modelDef_.map();
    const int outputs = static_cast<int>(posteriors_.cols());
    for (int i = 0; i < scored; ++i) {
        const unsigned t = static_cast<unsigned>(scores_.total + i);
        // The spotter resets the counter after every pass; a longer run stops at the capacity.
        if (t >= scores_.numFrames()) {
            std::cerr << "ERROR: DbnAScoreCalculator: score set full at frame " << t << "\n";
            break;
        }
        std::int32_t* row = scores_.row(t);
        // Classes that no output maps to keep the log zero.
        std::fill(row, row + nMgau_, zero);
        int best = zero;
        int frameScore = zero;
        for (int j = 0; j < outputs && j < modelDef_.mapLength(); ++j) {
            // An output without a prior is given the log zero as its prior.
            const std::int64_t logPrior = j < priors_.count() ? priors_.logPriors()[j] : zero;
            // Summed in 64 bits, since the prior term alone may already sit at a 32-bit limit.
            std::int64_t h = log_ascr(posteriors_(i, j)) + priorTerm(priorWeight_, static_cast<int>(logPrior));
            if (h <= zero) h = zero;
            // Bounded by the magnitude of the log zero, so a row minus its best still fits 32 bits.
            if (h > -static_cast<std::int64_t>(zero)) h = -static_cast<std::int64_t>(zero);
            const int a = map[j];
            SPOTTER_CHECK(a >= 0 && a < nMgau_);
            row[a] = static_cast<std::int32_t>(h);
            best = std::max(best, static_cast<int>(h));
            // The threshold applies to the output index j, not the mapped class. For scores -5, -9
            // and -7 with a minimum of 1, the row is made relative to -5 while the stored frame
            // score is -7.
            if (h > frameScore && j >= frameScaleMinClassId) frameScore = static_cast<int>(h);
        }
        scores_.best[t] = frameScore;
        if (aux && i < auxRows) scores_.extra[t] = auxValue(aux[i]);
        if (best > zero) {
            // The best class becomes 0 and the others negative. A frame with nothing above the log
            // zero skips this but is still marked ready.
            for (int c = 0; c < nMgau_; ++c) row[c] -= best;
        } else {
            std::cerr << "ERROR: DbnAScoreCalculator frame " << scores_.total << " + " << i << " max_score == s3_logprob_zero\n";
        }
        scores_.setFrameReady(t);
    }
    // Advanced only after the loop, because t is computed from the old total plus i.
    scores_.total += scored;
}
