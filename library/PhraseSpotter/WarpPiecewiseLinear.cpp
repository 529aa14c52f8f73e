#include "library/PhraseSpotter/WarpPiecewiseLinear.h"

#include <cmath>
#include <iostream>

WarpPiecewiseLinear::WarpPiecewiseLinear(float alpha, float sampleRate)
    : alpha_(alpha), nyquist_(sampleRate * 0.5f), corner_(static_cast<float>(static_cast<double>(sampleRate) * 0.85)) {
    upperSlope_ = (sampleRate - corner_ * alpha_) / (sampleRate - corner_);
    const float cornerTimesRate = corner_ * sampleRate;
    upperIntercept_ = static_cast<float>(static_cast<double>(cornerTimesRate) * static_cast<double>(alpha_ - 1.0f) /
                                         static_cast<double>(sampleRate - corner_));
    warpedCorner_ = corner_ * alpha_;
}

float WarpPiecewiseLinear::unwarped_to_warped(float f) const {
    if (f < corner_) return alpha_ * f;
    return std::fmaf(upperSlope_, f, upperIntercept_);
}

float WarpPiecewiseLinear::warped_to_unwarped(float f) const {
    const float result = f < warpedCorner_ ? f / alpha_ : (f - upperIntercept_) / upperSlope_;
    if (result > nyquist_) {
        std::cerr << "Warning: warp factor " << alpha_ << " results in frequency " << result << " for frequency " << f
                  << ", higher than Nyquist frequency: " << nyquist_ << "\n";
    }
    return result;
}
