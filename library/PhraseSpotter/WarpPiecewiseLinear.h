#pragma once

// A piecewise-linear frequency warp: factor alpha below the corner, then a line to (R, R).
class WarpPiecewiseLinear {
public:
    WarpPiecewiseLinear(float alpha, float sampleRate);

    float unwarped_to_warped(float f) const;
    // Writes a warning when the result lies above the Nyquist frequency, and returns it anyway.
    float warped_to_unwarped(float f) const;

private:
    float alpha_;
    float nyquist_;
    float corner_;
    float upperSlope_;
    float upperIntercept_;
    float warpedCorner_;
};
