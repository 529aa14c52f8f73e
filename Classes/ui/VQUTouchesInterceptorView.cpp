/*
 * Asks the delegate before normal hit testing; a null result declines the touch.
 */
#include "Classes/ui/VQUTouchesInterceptorView.h"

platform::ViewPtr VQUTouchesInterceptorView::hitTest(platform::Point point) {
    if (auto d = delegate(); d && d->allowTouchToPassThrough(point, *this)) return nullptr;
    return View::hitTest(point);
}
