#pragma once

#include <Eigen/Dense>

#include <array>

// The network's non-linearities: a 256-entry logistic table and an exponent-bit softmax. The
// scores downstream were tuned on these approximations, so they are kept exactly.
namespace EigenCustom {

using RowMatrixXf = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Entry k = 1 / (1 + e^(-15k/256)).
const std::array<float, 256>& logistic_lut();

float logistic(float u);

// Row-wise softmax in place.
void softmax2(Eigen::MatrixXf& m);

} // namespace EigenCustom
