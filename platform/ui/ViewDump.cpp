/*
 * Lays out a view tree from its root, then walks it depth first, a parent before its subviews,
 * joining one described line per view into a string. Optional attributes appear only when set or
 * away from their plain value, such as a tag other than 0 or an alpha below 1.
 */
#include "platform/ui/ViewDump.h"

#include "platform/ui/ViewController.h"

namespace platform {

namespace {

void dumpTree(const View& view, int depth, std::string& out) {
    out.append(std::size_t(depth) * 2, ' ');
    out += ViewDump::describe(view);
    out += '\n';
    for (const ViewPtr& subview : view.subviews()) dumpTree(*subview, depth + 1, out);
}

} // namespace

std::string ViewDump::describe(const View& view) {
    std::string line = view.className();
    // Comparing addresses puts the controller's name on its own view only, and viewIfLoaded asks
    // without making the controller load one.
    if (auto controller = view.viewController(); controller && controller->viewIfLoaded().get() == &view)
        line += " <" + controller->className() + ">";
    line += " frame=" + view.frame().description();
    if (view.tag() != 0) line += " tag=" + std::to_string(view.tag());
    if (view.isHidden()) line += " hidden";
    if (view.alpha() < 1) line += " alpha=" + formatNumber(view.alpha());
    if (view.backgroundColor()) line += " bg=" + view.backgroundColor()->description();
    if (view.cornerRadius() > 0) line += " radius=" + formatNumber(view.cornerRadius());
    if (view.clipsToBounds()) line += " clips";
    if (!view.accessibilityLabel().empty()) line += " label='" + view.accessibilityLabel() + "'";
    std::string state = view.dumpState();
    if (!state.empty()) line += " " + state;
    return line;
}

std::string ViewDump::dump(View& view) {
    view.layoutIfNeeded();
    std::string out;
    dumpTree(view, 0, out);
    return out;
}

} // namespace platform
