/*
 * Stores a view's tint mode as an attached object and resolves the mode in effect by searching the
 * view, then its superviews, for one that is not automatic.
 */
#include "platform/ui/TintAdjustment.h"

namespace platform {

namespace {
constexpr const char* kTintAdjustmentKey = "platform.tintAdjustmentMode";
}

TintAdjustmentMode tintAdjustmentMode(const View& view) {
    // The cast is unchecked, so whatever is stored under this key must be a TintAdjustmentMode.
    auto mode = std::static_pointer_cast<TintAdjustmentMode>(view.attachedObject(kTintAdjustmentKey));
    return mode ? *mode : TintAdjustmentMode::Automatic;
}

void setTintAdjustmentMode(View& view, TintAdjustmentMode mode) {
    // Automatic clears the entry, and a missing entry reads back as automatic.
    view.setAttachedObject(kTintAdjustmentKey,
                           mode == TintAdjustmentMode::Automatic ? nullptr : std::make_shared<TintAdjustmentMode>(mode));
}

TintAdjustmentMode effectiveTintAdjustmentMode(const View& view) {
    if (const auto mode = tintAdjustmentMode(view); mode != TintAdjustmentMode::Automatic) return mode;
    for (auto v = view.superview(); v; v = v->superview())
        if (const auto mode = tintAdjustmentMode(*v); mode != TintAdjustmentMode::Automatic) return mode;
    return TintAdjustmentMode::Normal;
}

} // namespace platform
