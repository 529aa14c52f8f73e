/*
 * Compares the network's forward pass with a slower reference, and the compiled-in tables with the
 * model file. referenceForward repeats the arithmetic in double precision but uses the same
 * logistic lookup and exponent-bit softmax, so what is left to differ is mainly rounding in the
 * matrix products. The lookup and softmax edge cases have tests of their own. Random input comes
 * from seeded generators, so a failing batch can be repeated.
 */
#include "library/PhraseSpotter/DbnAcousticModelAsSource.h"
#include "library/PhraseSpotter/DbnAmAsSource.h"
#include "library/PhraseSpotter/EigenCustom.h"
#include "library/PhraseSpotter/NNFwdPassFromSource.h"
#include "sdk/PhraseSpotter/SpotterTestModels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

using EigenCustom::logistic;
using EigenCustom::RowMatrixXf;

namespace {

// The network in double precision, with the same logistic table and softmax rule.
std::vector<std::vector<double>> referenceForward(const spottertest::SeededModel& model, const RowMatrixXf& input) {
    std::vector<std::vector<double>> out;
    for (Eigen::Index b = 0; b < input.rows(); ++b) {
        std::vector<double> a(input.cols());
        for (Eigen::Index c = 0; c < input.cols(); ++c) a[c] = input(b, c);
        for (int l = 0; l < 4; ++l) {
            const int rows = spottertest::SeededModel::kShapes[l][0];
            const int cols = spottertest::SeededModel::kShapes[l][1];
            std::vector<double> next(rows);
            for (int r = 0; r < rows; ++r) {
                double u = model.biases(l)[r];
                // Weights are stored column by column: in a layer of 150 rows, row 1 of column 2
                // is element 1 + 2 * 150 = 301.
                for (int c = 0; c < cols; ++c) u += static_cast<double>(model.weights(l)[r + c * rows]) * a[c];
                // Hidden layers go through the logistic table; the last stays linear because the
                // softmax below takes raw values.
                next[r] = l < 3 ? logistic(static_cast<float>(u)) : u;
            }
            a = next;
        }
        double maximum = *std::max_element(a.begin(), a.end());
        double sum = 0.0;
        for (double& v : a) {
            // Approximates 2 to a power by writing the power into a float's bits: scaling by 2^23
            // puts its whole part in the exponent field. The largest value gives y = 126.942696,
            // about 0.971 as a float, and dividing by the sum removes that common factor. The
            // limit of -126 keeps y positive, as converting a negative float to unsigned is
            // undefined.
            const float y = std::max(static_cast<float>((v - maximum) * 1.4426950), -126.0f) + 126.942696f;
            v = std::bit_cast<float>(static_cast<std::uint32_t>(y * 8388608.0f));
            sum += v;
        }
        for (double& v : a) v /= sum;
        out.push_back(a);
    }
    return out;
}

RowMatrixXf randomFeatures(int rows, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> v(-1.0f, 1.5f);
    RowMatrixXf m(rows, 2520);
    for (Eigen::Index i = 0; i < m.size(); ++i) m.data()[i] = v(random);
    return m;
}

} // namespace

TEST(EigenCustom, LogisticTableAndEdges) {
    const auto& table = EigenCustom::logistic_lut();
    EXPECT_EQ(table[0], 0.5f);
    EXPECT_NEAR(table[255], 0.9999997f, 1e-7);
    EXPECT_EQ(logistic(0.0f), 0.5f);
    EXPECT_EQ(logistic(14.98f), table[255]);
    EXPECT_EQ(logistic(14.99f), table[255]); // the float nearest 14.99 lies just below it
    EXPECT_EQ(logistic(14.990001f), 1.0f);
    // The lookup steps and does not interpolate: 0.05 still falls in entry 0, and a negative input
    // is taken as one minus the entry for its magnitude, so -0.05 gives 0.5.
    EXPECT_EQ(logistic(-0.05f), 1.0f - table[0]);
    EXPECT_EQ(logistic(-20.0f), 0.0f);
    EXPECT_EQ(logistic(1.0f), table[17]);
    EXPECT_EQ(logistic(std::nanf("")), 0.5f);
}

TEST(EigenCustom, SoftmaxByExponentBits) {
    Eigen::MatrixXf m(3, 4);
    m << 1, 1, 1, 1, 0, -200, -200, -200, 2, std::nanf(""), 0, 1;
    EigenCustom::softmax2(m);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m(0, c), 0.25f);
    EXPECT_FLOAT_EQ(m(1, 0), 1.0f);
    // A gap of 200 is cut at the -126 limit, which leaves a tiny value instead of zero.
    EXPECT_NEAR(m(1, 1), 1.1e-38f, 0.1e-38f);
    EXPECT_EQ(m(2, 1), 0.0f); // NaN is left out of the maximum and contributes nothing
    EXPECT_NEAR(m(2, 0) + m(2, 2) + m(2, 3), 1.0f, 1e-6f);
    Eigen::MatrixXf empty(0, 4);
    EigenCustom::softmax2(empty);
}

TEST(NNFwdPassFromSource, MatchesADoublePrecisionReferenceForAnyBatch) {
    spottertest::SeededModel model;
    ASSERT_EQ(model.network().numInputs(), 2520);
    ASSERT_EQ(model.network().numOutputs(), 4);
    NNFwdPassFromSource pass(model.network());
    // Batches that fill the few-frame groups, leave each remainder, or take the general product.
    for (int batch : {0, 1, 5, 6, 7, 12, 16, 17, 64}) {
        const RowMatrixXf input = randomFeatures(batch, 100 + batch);
        Eigen::MatrixXf output;
        pass.fwd_pass(input, output);
        ASSERT_EQ(output.rows(), batch);
        ASSERT_EQ(output.cols(), 4);
        const auto expected = referenceForward(model, input);
        int spread = 0;
        for (int b = 0; b < batch; ++b) {
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(output(b, c), expected[b][c], 1e-5) << b << "/" << c;
            if (output.row(b).maxCoeff() - output.row(b).minCoeff() > 0.05f) ++spread;
        }
        // The seeded weights give informative posteriors, not a flat row.
        if (batch > 1) {
            EXPECT_GT(spread, 0);
        }
    }
}

TEST(NNFwdPassFromSource, NoLayersCopiesTheInput) {
    MultiLayerNNModelFromSource empty;
    EXPECT_EQ(empty.numInputs(), 0);
    EXPECT_EQ(empty.numOutputs(), 0);
    NNFwdPassFromSource pass(empty);
    RowMatrixXf input(2, 3);
    input << 1, 2, 3, 4, 5, 6;
    Eigen::MatrixXf output;
    // With no layers there is no softmax either: the values pass through unchanged.
    pass.fwd_pass(input, output);
    EXPECT_EQ(output, Eigen::MatrixXf(input));
}

TEST(NNFwdPassFromSourceDeathTest, WrongInputWidthStops) {
    spottertest::SeededModel model;
    NNFwdPassFromSource pass(model.network());
    RowMatrixXf input = RowMatrixXf::Zero(1, 2519);
    Eigen::MatrixXf output;
    // The process must stop, so the call runs in a child process and its stderr is matched.
    EXPECT_DEATH(pass.fwd_pass(input, output), "assertion failed");
}

// The compiled-in tables are the model file's bytes, table after table, and the network they
// make gives a distribution over the four classes.
TEST(DbnAmAsSource, CompiledInModelIsTheModelFile) {
    DbnAmAsSource model;
    EXPECT_EQ(model.network().numInputs(), 2520);
    EXPECT_EQ(model.network().numOutputs(), 4);
    EXPECT_EQ(model.getFeatureDesc().featLen(), 2520);
    EXPECT_EQ(model.getDbnModelDef().mapLength(), 4);
    EXPECT_EQ(model.getDbnModelDef().map()[3], 3);
    EXPECT_EQ(model.getPriorWeight(), 0.0f);
    // This number is LogAscr::LOGPROB_ZERO, so the model carries no real priors, which fits the
    // prior weight of 0.
    EXPECT_EQ(model.getPriors().logPriors(), std::vector<int>(4, -939524096));
    EXPECT_EQ(model.getMelDeltasNorm().minimaCount(), 120);
    EXPECT_EQ(DbnAcousticModelAsSource::weightsForLayer(4), nullptr);
    EXPECT_EQ(DbnAcousticModelAsSource::weightsForLayer(-1), nullptr);

    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/library/PhraseSpotter/spotter-model.bin", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. If the file
    // cannot be opened, bytes stays empty and table 0 fails the length check below.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::pair<const float*, std::size_t>> tables;
    // File order matters: the four weight tables, the four bias tables, then minima and norms.
    for (int l = 0; l < 4; ++l)
        tables.emplace_back(DbnAcousticModelAsSource::weightsForLayer(l),
                            static_cast<std::size_t>(DbnAcousticModelAsSource::numRows(l)) *
                                DbnAcousticModelAsSource::numCols(l));
    for (int l = 0; l < 4; ++l)
        tables.emplace_back(DbnAcousticModelAsSource::biasesForLayer(l), DbnAcousticModelAsSource::numRows(l));
    tables.emplace_back(DbnAcousticModelAsSource::deltasMinVals(), 120);
    tables.emplace_back(DbnAcousticModelAsSource::deltasNormVals(), 120);
    std::size_t at = 0;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::size_t size = tables[t].second * sizeof(float);
        // Must stop here and not merely record a failure, because memcmp would read past the end
        // of bytes.
        ASSERT_LE(at + size, bytes.size()) << "table " << t;
        EXPECT_EQ(std::memcmp(tables[t].first, bytes.data() + at, size), 0) << "table " << t;
        at += size;
    }
    EXPECT_EQ(at, bytes.size());
    // The base values are never normalised; the deltas are.
    for (int p = 0; p < 120; ++p) {
        // Compares two conditions for equality: entries below 40 must be exactly 0 and 1, and
        // later ones must differ in at least one of the two.
        EXPECT_EQ(model.getMelDeltasNorm().minima()[p] == 0.0f && model.getMelDeltasNorm().norms()[p] == 1.0f, p < 40) << p;
    }

    auto pass = model.createFwdPass();
    Eigen::MatrixXf output;
    pass->fwd_pass(randomFeatures(3, 1), output);
    ASSERT_EQ(output.rows(), 3);
    for (Eigen::Index r = 0; r < output.rows(); ++r) EXPECT_NEAR(output.row(r).sum(), 1.0f, 1e-4f);
}
