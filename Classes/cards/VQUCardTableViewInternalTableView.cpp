/*
 * Steers touches between the table's scrolling, buttons, web content and long presses, mostly by
 * asking which view a touch or gesture belongs to.
 */
#include "Classes/cards/VQUCardTableViewInternalTableView.h"

#include "platform/ui/Button.h"

using namespace platform;

bool VQUCardTableViewInternalTableView::touchesShouldBegin(const std::vector<Touch>&, View&) {
    if (touchDownHandler_) touchDownHandler_();
    return true;
}

bool VQUCardTableViewInternalTableView::touchesShouldCancelInContentView(View& view) {
    if (dynamic_cast<Button*>(&view) || view.className() == "UIWebView") return true;
    // Web content sits a few views deep inside its web view.
    ViewPtr above = view.superview();
    // Checks at most four ancestors, starting with the direct superview (level 0), and stops early
    // where the chain of superviews ends.
    for (int level = 0; above && level < 4; ++level, above = above->superview())
        if (above->className() == "UIWebView") return true;
    return TableView::touchesShouldCancelInContentView(view);
}

bool VQUCardTableViewInternalTableView::gestureRecognizerShouldRecognizeSimultaneouslyWith(GestureRecognizer&,
                                                                                           GestureRecognizer& other) {
    auto view = other.view();
    // A recognizer without a view counts as not being web content, so the answer is false.
    return view && view->className() == "UIWebBrowserView";
}

bool VQUCardTableViewInternalTableView::gestureRecognizerShouldRequireFailureOf(GestureRecognizer&, GestureRecognizer& other) {
    // Buttons keep their long press. The cast yields null for a recognizer without a view, so such
    // a long press is treated like one on card content.
    if (other.kind() != GestureKind::LongPress || dynamic_cast<const Button*>(other.view().get())) return false;
    // Off and back on cancels a press in progress and keeps whatever the owner had set.
    const bool enabled = other.isEnabled();
    other.setEnabled(false);
    other.setEnabled(enabled);
    return true;
}
