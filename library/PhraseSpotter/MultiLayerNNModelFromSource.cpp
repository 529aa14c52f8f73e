#include "library/PhraseSpotter/MultiLayerNNModelFromSource.h"

#include "library/PhraseSpotter/SpotterCheck.h"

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
