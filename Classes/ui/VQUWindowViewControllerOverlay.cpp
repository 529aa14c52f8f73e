/*
 * Decides what a touch does by finding the item under it and weighing that item's passthrough flag
 * against the cancellation policy.
 */
#include "Classes/ui/VQUWindowViewControllerOverlay.h"

std::shared_ptr<VQUOverlayItem> VQUWindowViewControllerOverlay::itemAtPoint(platform::Point point) const {
    // The first match in list order wins where frames overlap. Null items and items without a view
    // are skipped.
    for (const auto& item : overlayItems_)
        if (item && item->overlayItemView() && item->overlayItemView()->frame().contains(point)) return item;
    return nullptr;
}

VQUWindowViewControllerOverlay::TouchDisposition
VQUWindowViewControllerOverlay::dispositionOfTouchAtPoint(platform::Point point) const {
    std::shared_ptr<VQUOverlayItem> item = itemAtPoint(point);
    const bool onSolidItem = item && !item->passthroughTouches();
    switch (cancellationPolicy_) {
    case 0: return {onSolidItem, false};
    case 1: return {onSolidItem, !item};
    // A touch on a passthrough item gives {false, true} here, but {false, false} under policy 1,
    // where having hit an item is enough to keep the overlay.
    case 2: return {onSolidItem, !onSolidItem};
    default: return {false, false};
    }
}
