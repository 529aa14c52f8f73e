/*
 * Holds the one application-wide tint, written through setTintColor() on a checked sequence and
 * read through tintColor(), which fills in the default.
 */
#include "platform/ui/Appearance.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SequenceChecker.h"

namespace platform {

namespace {

struct AppearanceState {
    ColorPtr tint; // none: the system blue
    SequenceChecker sequence;
};

AppearanceState& appearanceState() {
    // Created on first use, so it is ready even for a call made during static initialisation.
    static AppearanceState s;
    return s;
}

} // namespace

void Appearance::setTintColor(ColorPtr color) {
    AppearanceState& s = appearanceState();
    s.sequence.checkCalledOnValidSequence();
    // A null colour brings the system blue back.
    s.tint = std::move(color);
}

ColorPtr Appearance::tintColor() {
    static const ColorPtr systemBlue = Color::colorWithRed(0, 122.0 / 255, 1, 1);
    const ColorPtr& tint = appearanceState().tint;
    return tint ? tint : systemBlue;
}

void Appearance::resetForTesting() {
    AppearanceState& s = appearanceState();
    s.tint.reset();
    // Frees the checker from its present sequence, so the next test may run on another.
    s.sequence.detach();
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kAppearanceResetRegistered = platform::ResetRegistry::add(&platform::Appearance::resetForTesting);
}
