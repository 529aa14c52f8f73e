/*
 * Switches a view's border on and off and searches a view tree for the first responder.
 */
#include "Classes/ui/UIView+VQF.h"

bool drawsBorders(const platform::View& view) { return view.borderWidth() > 0; }

void setDrawsBorders(platform::View& view, bool draws) {
    if (draws) {
        view.setBorderWidth(1.0);
        view.setBorderColor(platform::Color::whiteColor());
    } else {
        // The width alone decides what drawsBorders reports; clearing the colour does not affect
        // it.
        view.setBorderColor(nullptr);
        view.setBorderWidth(0);
    }
}

platform::ViewPtr firstResponder_vqf(platform::View& view) {
    if (view.isFirstResponder()) return view.shared_from_this();
    for (const platform::ViewPtr& subview : view.subviews())
        if (platform::ViewPtr found = firstResponder_vqf(*subview)) return found;
    return nullptr;
}
