#include "library/PhraseSpotter/MultiLayerNNModelFromSource.h"

#include "library/PhraseSpotter/SpotterCheck.h"

MultiLayerNNModelFromSource::Layer::Layer(int rows, int cols, const float* weights, const float* biases)
    : biases(biases, rows), weights(weights, rows, cols) {
    panels.assign(static_cast<std::size_t>(panelCount()) * cols * kPanelRows, 0.0f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            panels[(static_cast<std::size_t>(r / kPanelRows) * cols + c) * kPanelRows + r % kPanelRows] =
                weights[r + static_cast<std::size_t>(c) * rows];
}

MultiLayerNNModelFromSource::MultiLayerNNModelFromSource() : featureDesc_(0) {}

void MultiLayerNNModelFromSource::addLayer(int R, int K, const float* weights, const float* biases) {
    SPOTTER_CHECK(R >= 0);
    SPOTTER_CHECK(K >= 0);
    layers_.push_back(std::make_unique<Layer>(R, K, weights, biases));
}

int MultiLayerNNModelFromSource::numInputs() const {
    return layers_.empty() ? 0 : static_cast<int>(layers_.front()->weights.cols());
}

int MultiLayerNNModelFromSource::numOutputs() const {
    return layers_.empty() ? 0 : static_cast<int>(layers_.back()->weights.rows());
}
