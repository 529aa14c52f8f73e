#include "library/PhraseSpotter/NNFwdPassFromSource.h"

#include "library/PhraseSpotter/SpotterCheck.h"

namespace {
constexpr Eigen::Index kLargestBatchByFrame = 16;
} // namespace

void NNFwdPassFromSource::fwd_pass(const EigenCustom::RowMatrixXf& input, Eigen::MatrixXf& output) {
    a_ = input;
    const auto& layers = model_.layers();
    Eigen::MatrixXf* current = &a_;
    Eigen::MatrixXf* next = &b_;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const MultiLayerNNModelFromSource::Layer& layer = *layers[l];
        SPOTTER_CHECK(current->cols() == layer.weights.cols());
        const Eigen::Index outputs = layer.weights.rows();
        const Eigen::Index batch = current->rows();
        if (batch <= kLargestBatchByFrame) {
            // A live pass has a handful of frames (about six per 125 ms block): a product per
            // frame reads the weights once per frame, where the general product would first copy
            // all of them into its blocked layout, which costs more than the products themselves.
            product_.resize(outputs, batch);
            for (Eigen::Index t = 0; t < batch; ++t) product_.col(t).noalias() = layer.weights * current->row(t).transpose();
        } else {
            product_.noalias() = layer.weights * current->transpose();
        }
        next->resize(batch, outputs);
        const bool last = l + 1 == layers.size();
        for (Eigen::Index r = 0; r < outputs; ++r) {
            const float bias = layer.biases[r];
            for (Eigen::Index t = 0; t < batch; ++t) {
                const float u = product_(r, t) + bias;
                (*next)(t, r) = (last && softmax) ? u : EigenCustom::logistic(u);
            }
        }
        if (last && softmax) EigenCustom::softmax2(*next);
        std::swap(current, next);
    }
    output = *current;
}
