/*
 * Tests a movement for right, down and left in turn and leaves up as the remainder, so (10, 10) is
 * right and (10, -10) is up.
 */
#include "Classes/playerscreens/mini/UIDirectionalPanGestureRecognizer.h"

PanDirection UIDirectionalPanGestureRecognizer::directionOfMovement(platform::Point from, platform::Point to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0 && dy == 0) return PanDirection::right;
    if (dx > 0 && dy <= dx && dy > -dx) return PanDirection::right;
    if (dy > dx && dy >= -dx) return PanDirection::down;
    if (dx < 0 && dy < -dx && dy >= dx) return PanDirection::left;
    return PanDirection::up;
}
