#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <memory>

enum class PanDirection { undetermined = 0, left = 1, right = 2, up = 3, down = 4 };

// A pan that settles on one direction per gesture, from the angle of its first movement.
// Main thread only.
class UIDirectionalPanGestureRecognizer : public platform::GestureRecognizer {
public:
    explicit UIDirectionalPanGestureRecognizer(std::weak_ptr<platform::View> view = {})
        : platform::GestureRecognizer(platform::GestureKind::Pan, std::move(view)) {}

    PanDirection direction = PanDirection::undetermined;

    // The direction of a movement from `from` to `to` (y grows downwards): right for angles in
    // (-45°, 45°] and for no movement, down in (45°, 135°], up in (-135°, -45°], left otherwise.
    // Decided by comparing the components, so the boundaries hold exactly.
    static PanDirection directionOfMovement(platform::Point from, platform::Point to);
};
