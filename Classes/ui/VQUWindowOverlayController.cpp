/*
 * Puts the overlay's item views, in list order, into a view that ignores touches. This happens
 * once, at load.
 */
#include "Classes/ui/VQUWindowOverlayController.h"

void VQUWindowOverlayController::loadView() {
    ViewController::loadView();
    view()->setUserInteractionEnabled(false);
    for (const auto& item : overlay_->overlayItems()) view()->addSubview(item->overlayItemView());
}
