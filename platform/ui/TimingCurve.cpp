/*
 * Turns a share of an animation's duration into a share of its progress. The overload taking a
 * name maps it to a TimingFunction and calls the other, which clamps the share and picks the
 * control points of a cubic Bezier.
 */
#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A cubic Bezier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2), solved for x.
double cubicTimingProgress(double x1, double y1, double x2, double y2, double x) {
    auto curve = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    // x rises with t because the x control points used here lie in 0 to 1, so bisection finds the
    // t for x; 60 halvings shrink the interval to about the precision of a double. For
    // easeInEaseOut at 0.5 it settles at t = 0.5, giving 0.5.
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        if (curve(x1, x2, t) < x)
            lo = t;
        else
            hi = t;
    }
    return curve(y1, y2, t);
}

} // namespace

double timingCurveProgress(TimingFunction function, double fraction) {
    const double x = std::clamp(fraction, 0.0, 1.0);
    // The ends are returned exactly, without the rounding of the search.
    if (x <= 0 || x >= 1) return x;
    switch (function) {
    case TimingFunction::Linear: return x;
    case TimingFunction::EaseIn: return cubicTimingProgress(0.42, 0, 1, 1, x);
    case TimingFunction::EaseOut: return cubicTimingProgress(0, 0, 0.58, 1, x);
    case TimingFunction::EaseInEaseOut: return cubicTimingProgress(0.42, 0, 0.58, 1, x);
    case TimingFunction::Default: break;
    }
    return cubicTimingProgress(0.25, 0.1, 0.25, 1, x);
}

double timingCurveProgress(const std::string& function, double fraction) {
    if (function == "linear") return timingCurveProgress(TimingFunction::Linear, fraction);
    if (function == "easeIn") return timingCurveProgress(TimingFunction::EaseIn, fraction);
    if (function == "easeOut") return timingCurveProgress(TimingFunction::EaseOut, fraction);
    if (function == "easeInEaseOut") return timingCurveProgress(TimingFunction::EaseInEaseOut, fraction);
    return timingCurveProgress(TimingFunction::Default, fraction);
}

} // namespace platform
