#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/ShapeLayer.h"

// A ripple of the search button: an outlined circle that grows at a speed while it fades, then
// takes itself out of its view. Main thread only.
class VQ_EXPORT QuilloStrokedRingLayer : public platform::ShapeLayer {
public:
    explicit QuilloStrokedRingLayer(double initialRadius);
    double currentRadius() const { return bounds().width() / 2; }
    // Grows the radius by velocity x duration while the opacity falls from 0.3 to 0.
    void animateWithVelocity(double velocity, double duration, bool useEasing);
    void animationDidStop(bool finished);
};
