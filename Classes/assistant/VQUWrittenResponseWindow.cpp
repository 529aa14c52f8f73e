/*
 * Decides whether a touch stays with the overlay or falls through to what lies below, and takes a
 * key only while the window is visible and has a first responder.
 */
#include "Classes/assistant/VQUWrittenResponseWindow.h"

#include "Classes/assistant/VQUWrittenResponseViewController.h"

platform::ViewPtr VQUWrittenResponseWindow::hitTest(platform::Point point) {
    platform::ViewPtr hit = platform::Window::hitTest(point);
    if (!hit || !allowTouchesToPassthrough_) return hit;
    auto root = std::dynamic_pointer_cast<VQUWrittenResponseViewController>(rootViewController());
    const auto& panel = root ? root->tableView() : nullptr;
    // The panel's frame is in its superview's coordinates, so the window point is converted before
    // the test.
    if (panel && panel->superview() && panel->frame().contains(panel->superview()->convertPointFromView(point, this))) return hit;
    if (auto d = delegate()) d->writtenResponseWindowDidReceiveTouchOutside();
    return nullptr;
}

bool VQUWrittenResponseWindow::takeScreenKey(const platform::KeyEvent& event) {
    return !isHidden() && firstResponder() && sendKeyEvent(event);
}
