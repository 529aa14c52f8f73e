/*
 * Computes network input vectors from runs of mel frames. computeFeatures copies the frames into a
 * zero-padded work buffer, adds deltas and double deltas beside them, and copies a window of
 * neighbouring rows into each output. Line-kernel and sub-sampling groups, if switched on, are
 * computed from the same buffer and appended in a fixed order. Without norm tables it gathers
 * minima and maxima instead, from which computeDeltasNorms derives tables of the form setNorm
 * takes.
 */
#include "library/PhraseSpotter/DbnFeatureComputer.h"

#include "library/PhraseSpotter/ConvolutionFeatures.h"
#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {
constexpr int kLineKernelColumns = 108; // 3 x (40 - 4)
constexpr int kPooledColumns = 51;      // 3 x 17
constexpr int kSubSamplingColumns = 55; // 10 values and their 45 differences
} // namespace

// A refused description leaves iNumOutputFeatures at 0, which is the sign callers can test, since
// the constructor does not throw for it. The public sizes are therefore set only once the checks
// before them have passed.
DbnFeatureComputer::DbnFeatureComputer(const DbnFeatureDescription& description) : description_(description) {
    if (!description_.bMelFb) {
        std::cerr << "ERROR: DbnFeatureComputer: don't know how to handle non-mel-fb features "
                     "(DbnFeatureDescription.bMelFb == false)\n";
        return;
    }
    // Contexts and windows come from text; a negative or absurd one cannot be computed.
    const std::int64_t length = description_.featLen();
    // The length limit also keeps the later narrowing to int from losing bits.
    if (description_.winL < 0 || description_.winR < 0 || (description_.bLineKernels && description_.lineKernelWindow < 1) ||
        length < 0 || length > MAX_OUTPUT_FEATURES) {
        std::cerr << "ERROR: DbnFeatureComputer: feature description sizes out of range\n";
        return;
    }
    iExpectedNumInputFeatures = 40;
    if (description_.bLineFeatMaxPool && !description_.bLineKernels) {
        std::cerr << "ERROR: DbnFeatureComputer: can't compute line feature pooling without line features\n";
        return;
    }
    iNumOutputFeatures = static_cast<int>(length);
}

// Copies both tables, so the caller's arrays are not needed afterwards. The 120 entries are 40
// each for the static values, deltas and double deltas; computeFeatures applies only the last 80.
// A refusal leaves earlier tables unchanged.
int DbnFeatureComputer::setNorm(const float* minima, int minimaCount, const float* norms, int normsCount) {
    if (!description_.bMelFb || !description_.bMelFbDeltas || minimaCount != 120 || normsCount != 120) {
        std::cerr << "ERROR: DbnFeatureComputer::setNorm: only can set norm if using mel fb with deltas and the norm "
                     "lengths are 120\n";
        std::cerr << "       bMelFb " << description_.bMelFb << " deltas " << description_.bMelFbDeltas
                  << " norm_lengths= " << minimaCount << "," << normsCount << "\n";
        return 1;
    }
    deltaMinima_.assign(minima, minima + minimaCount);
    deltaNorms_.assign(norms, norms + normsCount);
    return 0;
}

int DbnFeatureComputer::getNumOutputFeaturesPerFrame(int inputWidth, int& numOutputFeatures) const {
    if (inputWidth != iExpectedNumInputFeatures) {
        std::cerr << "ERROR: DbnFeatureComputer::getNumOutputFeaturesPerframe: num_input_features " << inputWidth
                  << " != iExpectedNumInputFeatures " << iExpectedNumInputFeatures << "\n";
        return 1;
    }
    numOutputFeatures = iNumOutputFeatures;
    return 0;
}

int DbnFeatureComputer::computeFeatures(const float* const* input, int w, int n, float* const* output, bool applyLog) {
    int expectedOutputs = 0;
    if (getNumOutputFeaturesPerFrame(w, expectedOutputs) != 0) return 1;
    const DbnFeatureDescription& d = description_;
    if (!d.bMelFbDeltas) {
        std::cerr << "ERROR: DbnFeatureComputer::computeFeatures: feature description must indicated mel fb as input\n";
        return 2;
    }
    if (d.bMelSubSamp != d.bMelSubSampDiffs) {
        std::cerr << "ERROR: DbnFeatureComputer::computeFeatures: if one of mel sub sampling or mel sub sampling diffs "
                     "is specified, then must specify both.  Generating one but not the other isn't supported\n";
        return 3;
    }
    // An empty run succeeds without touching the output, but only after the description and width
    // were checked.
    if (n <= 0) return 0;

    const int L = d.winL;
    const int R = d.winR;
    // Frame i sits in work row L + i, with L zero rows before the run and R after it. With winL =
    // winR = 10 and 5 frames there are 25 rows, and the frames occupy rows 10 to 14. Each row has
    // room for three blocks of w values: static, delta and double delta.
    const int rows = L + n + R;
    workWidth_ = 3 * w;
    work_.assign(static_cast<std::size_t>(rows) * workWidth_, 0.0f);
    for (int i = 0; i < n; ++i) {
        float* row = workRow(L + i);
        if (applyLog) {
            // The 1 added before the logarithm maps an input of 0 to 0 instead of minus infinity.
            for (int c = 0; c < w; ++c) row[c] = static_cast<float>(std::log(input[i][c] + 1.0f) * 0.05);
        } else {
            std::memcpy(row, input[i], sizeof(float) * w);
        }
    }

    const bool normalise = !deltaMinima_.empty() && !deltaNorms_.empty();
    if (normalise &&
        (deltaMinima_.size() != static_cast<std::size_t>(3 * w) || deltaNorms_.size() != static_cast<std::size_t>(3 * w))) {
        std::cerr << "ERROR: DbnFeatureComputer::computeFeatures: deltas normalization not right size, expect: " << 3 * w
                  << ", got: " << deltaMinima_.size() << "," << deltaNorms_.size() << "\n";
        return 4;
    }

    // A neighbour outside the run is replaced by the frame itself, not by a padding row. For i = 0
    // the three earlier neighbours are all frame 0, so its delta is frame 2 minus frame 0.
    auto base = [&](int i, int a) -> const float* {
        const int k = (i + a >= 0 && i + a < n) ? i + a : i;
        return workRow(L + k);
    };
    for (int i = 0; i < n; ++i) {
        float* row = workRow(L + i);
        const float* p1 = base(i, 1);
        const float* p2 = base(i, 2);
        const float* p3 = base(i, 3);
        const float* m1 = base(i, -1);
        const float* m2 = base(i, -2);
        const float* m3 = base(i, -3);
        for (int c = 0; c < w; ++c) {
            // The delta spans two frames each way. The double delta is the next frame's delta
            // minus the previous one's, (p3 - m1) - (p1 - m3), hence a reach of three frames. Only
            // the static block is read here, so filling the other two blocks in place does not
            // disturb later frames.
            const float delta = p2[c] - m2[c];
            if (normalise) {
                const float doubleDelta = (p3[c] - m1[c]) + (m3[c] - p1[c]);
                // Subtracts the minimum, then scales: with minimum -2 and norm 0.125, a delta of 2
                // becomes 0.5. Values seen within the range the tables were derived from land
                // between 0 and 1.
                row[w + c] = deltaNorms_[w + c] * (delta - deltaMinima_[w + c]);
                row[2 * w + c] = deltaNorms_[2 * w + c] * (doubleDelta - deltaMinima_[2 * w + c]);
            } else {
                row[w + c] = delta;
                // Sums the same four terms as the normalised branch but in another order. Float
                // rounding depends on the order, so merging the two can change the last bits.
                row[2 * w + c] = ((p3[c] - m1[c]) - p1[c]) + m3[c];
            }
        }
    }

    // Runs only while no norm tables are set. The extremes persist in the object and widen from
    // call to call, so several runs can be fed before computeDeltasNorms is asked for the result.
    if (!normalise) {
        if (statsMinima_.empty() || statsMaxima_.empty()) {
            std::cerr << "info: DbnFeatureComputer: starting to collect stats for deltas normalization\n";
            statsMinima_.assign(workRow(0), workRow(0) + workWidth_);
            statsMaxima_ = statsMinima_;
        }
        const int columns = std::min<int>(workWidth_, static_cast<int>(statsMinima_.size()));
        for (int r = L; r < L + n; ++r) {
            const float* row = workRow(r);
            for (int p = 0; p < columns; ++p) {
                // The minimum never exceeds the maximum, so a value that lowers the minimum cannot
                // also raise the maximum, and one comparison is saved.
                if (row[p] < statsMinima_[p])
                    statsMinima_[p] = row[p];
                else if (row[p] > statsMaxima_[p])
                    statsMaxima_[p] = row[p];
            }
        }
    }

    // What the optional groups will add; checked before writing so a row is never overrun.
    const std::int64_t stacked = static_cast<std::int64_t>(L + R + 1) * workWidth_;
    // With winL = winR = 10, a line-kernel window of 9 and all groups on, this adds up to 2520 +
    // 972 + 459 + 1155 = 5106 floats. A mismatch stops here, before any output row is touched.
    std::int64_t written = stacked;
    if (d.bLineKernels) written += static_cast<std::int64_t>(kLineKernelColumns) * d.lineKernelWindow;
    if (d.bLineKernels && d.bLineFeatMaxPool) written += static_cast<std::int64_t>(kPooledColumns) * d.lineKernelWindow;
    if (d.bMelSubSamp && d.bMelSubSampDiffs) written += static_cast<std::int64_t>(L + R + 1) * kSubSamplingColumns;
    if (written != expectedOutputs) {
        std::cerr << "ERROR: DbnFeatureComputer::computeFeatures: iDataWrittenPerFrame " << written << " != iNumOutputFeatures "
                  << expectedOutputs << "\n";
        return 7;
    }

    // Work row i holds frame i - L, so the L + R + 1 consecutive rows from i on are the window
    // centred on frame i, oldest first. One copy is enough because the rows are contiguous.
    // Missing neighbours at the ends of the run come out as zeros.
    for (int i = 0; i < n; ++i)
        if (output[i]) std::memcpy(output[i], workRow(i), sizeof(float) * stacked);

    std::int64_t offset = stacked;
    if (d.bLineKernels) {
        // The stacked part has been written by now, so errors 5 and 6 leave the output rows partly
        // filled.
        if (!computeLineKernelFeatures(w, n, rows)) {
            std::cerr << "ERROR: DbnFeatureComputer: failed to compute line kernels\n";
            return 5;
        }
        const int W = static_cast<int>(d.lineKernelWindow);
        const int h = (W - 1) / 2;
        for (int i = 0; i < n; ++i) {
            if (!output[i]) continue;
            // Copies the W kernel rows centred on the frame. With W = 9, h is 4 and the rows run
            // from L + i - 4 to L + i + 4. The index cannot go negative because
            // computeLineKernelFeatures refuses a window with h greater than winL or winR.
            const float* first = lineKernels_.data() + static_cast<std::size_t>(L + i - h) * kLineKernelColumns;
            std::memcpy(output[i] + offset, first, sizeof(float) * kLineKernelColumns * W);
        }
        offset += static_cast<std::int64_t>(kLineKernelColumns) * W;
        if (d.bLineFeatMaxPool) {
            for (int i = 0; i < n; ++i) {
                if (!output[i]) continue;
                const float* first = pooled_.data() + static_cast<std::size_t>(L + i - h) * kPooledColumns;
                std::memcpy(output[i] + offset, first, sizeof(float) * kPooledColumns * W);
            }
            offset += static_cast<std::int64_t>(kPooledColumns) * W;
        }
    }
    if (d.bMelSubSamp && d.bMelSubSampDiffs) {
        if (!computeMelSubSamplingFeatures(w, n, rows)) {
            std::cerr << "ERROR: DbnFeatureComputer: failed to compute mel sub sampling features\n";
            return 6;
        }
        for (int i = 0; i < n; ++i) {
            if (!output[i]) continue;
            // Starts at row i, not L + i, for the same reason as the stacked copy: the rows carry
            // the L rows of padding in front.
            const float* first = subSampling_.data() + static_cast<std::size_t>(i) * kSubSamplingColumns;
            std::memcpy(output[i] + offset, first, sizeof(float) * kSubSamplingColumns * (L + R + 1));
        }
    }
    return 0;
}

bool DbnFeatureComputer::computeLineKernelFeatures(int w, int n, int rows) {
    const int L = description_.winL;
    const int R = description_.winR;
    const int h = static_cast<int>((description_.lineKernelWindow - 1) / 2);
    // The work buffer has only L rows before the run and R after it, so a wider kernel window
    // would reach outside.
    if (L < h || R < h) {
        std::cerr << "ERROR: DbnFeatureComputer: line kernel window width must be less than or equal to deltas "
                     "window width\n";
        return false;
    }
    // A width of 40 gives 36 values per kernel, and pooling those gives (36 - 4) / 2 + 1 = 17.
    // Three kernels make 108 and 51 columns, so these lengths must change together with the
    // constants at the top.
    const int outLength = w - 4;
    const int pooledLength = (outLength - 4) / 2 + 1;
    lineKernels_.assign(static_cast<std::size_t>(rows) * kLineKernelColumns, 0.0f);
    pooled_.assign(static_cast<std::size_t>(rows) * kPooledColumns, 0.0f);
    // Each result needs two rows on either side. Starting at L + 2 keeps the left side within real
    // frames, and the test against rows keeps the right side inside the buffer when winR is 0.
    // Rows that are skipped keep the zeros assigned above.
    for (int r = L + 2; r <= L + n - 2 && r + 2 < rows; ++r) {
        const float* inputs[5] = {workRow(r - 2), workRow(r - 1), workRow(r), workRow(r + 1), workRow(r + 2)};
        float* lk = lineKernels_.data() + static_cast<std::size_t>(r) * kLineKernelColumns;
        // The three kernels' results lie one after another in the row, which is the layout the
        // pooling below and the final copy depend on.
        float* outputs[3] = {lk, lk + outLength, lk + 2 * outLength};
        if (ConvolutionFeatures::apply5x5LineKernels(inputs, 5, w, outputs, 3, outLength) != 0) return false;
        if (description_.bLineFeatMaxPool) {
            float* pooled = pooled_.data() + static_cast<std::size_t>(r) * kPooledColumns;
            for (int k = 0; k < 3; ++k) {
                if (ConvolutionFeatures::maxPool(outputs[k], outLength, 4, 2, pooled + k * pooledLength, pooledLength) != 0)
                    return false;
            }
        }
    }
    return true;
}

bool DbnFeatureComputer::computeMelSubSamplingFeatures(int w, int n, int rows) {
    const int L = description_.winL;
    const int R = description_.winR;
    SPOTTER_CHECK(w >= 40);
    SPOTTER_CHECK(description_.bMelSubSamp);
    SPOTTER_CHECK(description_.bMelSubSampDiffs);
    // Holds for the row count computeFeatures passes; it guards the row arithmetic below against
    // another caller.
    if (n != rows - L - R) {
        std::cerr << "ERROR: DbnFeatComp::computeMelSubSampling: data_num_frames " << n << " != (rows " << rows << " - winL/R "
                  << L << "," << R << ")\n";
        return false;
    }
    // Zeroing matters because the output copy also takes padding rows that the loop does not
    // compute.
    subSampling_.assign(static_cast<std::size_t>(rows) * kSubSamplingColumns, 0.0f);
    for (int r = L; r <= L + n && r < rows; ++r) {
        float* out = subSampling_.data() + static_cast<std::size_t>(r) * kSubSamplingColumns;
        if (ConvolutionFeatures::conv1d(workRow(r), w, ConvolutionFeatures::subSamplingKernel, 6, 4, out, 10) != 0) {
            std::cerr << "ERROR: DbnFeatComp::computeMelSubSampling: call to conv1d failed\n";
            return false;
        }
        // The differences follow the ten values, ordered by first index: column 10 is value 0
        // minus value 1, column 18 is value 0 minus value 9, and column 19 is value 1 minus value
        // 2. The last one fills column 54.
        int column = 10;
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b) out[column++] = out[a] - out[b];
    }
    return true;
}

// Turns the collected extremes into tables for setNorm. Fails with 1, leaving both vectors as they
// were, if no run was computed without norm tables.
int DbnFeatureComputer::computeDeltasNorms(std::vector<float>& minima, std::vector<float>& norms) const {
    if (statsMinima_.empty() || statsMaxima_.empty()) {
        std::cerr << "ERROR: DbnFeatureComputer::getDeltasNorms: request for norms but no stats collected\n";
        return 1;
    }
    std::cerr << "info: DbnFeatureComputer::getDeltasNorms: computing norms for deltas...\n";
    minima.assign(statsMinima_.size(), 0.0f);
    norms.assign(statsMinima_.size(), 1.0f);
    // Starts after the static values, which keep minimum 0 and norm 1, meaning unchanged. For the
    // rest, extremes of -2 and 6 give minimum -2 and norm 1 / 8 = 0.125.
    for (std::size_t p = static_cast<std::size_t>(iExpectedNumInputFeatures); p < statsMinima_.size(); ++p) {
        minima[p] = statsMinima_[p];
        const float range = statsMaxima_[p] - statsMinima_[p];
        // A column that never varied would cause a division by zero. It is reported and gets norm
        // 1, and the call still succeeds.
        if (range == 0.0f) {
            std::cerr << "ERROR: DbnFeatureComputer::getDeltasNorms: norm val[" << p << "] == 0.0\n";
            norms[p] = 1.0f;
        } else {
            norms[p] = 1.0f / range;
        }
    }
    return 0;
}
