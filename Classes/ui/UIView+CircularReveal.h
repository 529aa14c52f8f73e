#pragma once

#include "platform/ui/View.h"

#include <functional>

// Hides a view through a circle that shrinks onto a centre, or shows it through one that grows
// from it. The mask stays installed afterwards, showing the end shape. With interactive set the
// animation stands at its start (layer speed 0) until the transition's owner moves it; the
// completion runs when the animation's transaction completes.
void animateCircularMask(platform::View& view, bool interactive, std::function<void()> completion, platform::Point center,
                         double radius, double duration);
void animateCircularReveal(platform::View& view, bool interactive, std::function<void()> completion, platform::Point center,
                           double radius, double duration);
// The distance from the centre to the farthest corner of the view's bounds.
double circularRevealCoverRadius(const platform::View& view, platform::Point center);
