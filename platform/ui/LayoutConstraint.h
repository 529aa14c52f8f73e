#pragma once

#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One layout relation between two items of a view, or an item and the view itself (the
// superview edges of a visual format): first.attribute = second.attribute x multiplier +
// constant. Installed on the view that holds the items; resolved in one sweep by
// layoutWithConstraints (no solver): an item takes its intrinsic size (labels, buttons, the
// slider's height) or a fixed one, and one unsized item of a chain takes the room left.
class LayoutConstraint {
public:
    enum class Attribute { NotAnAttribute, Leading, Trailing, Top, Bottom, Width, Height, CenterX, CenterY };
    using Views = std::map<std::string, ViewPtr>;
    using Metrics = std::map<std::string, double>;
    using List = std::vector<std::shared_ptr<LayoutConstraint>>;

    // The formats the screens use: "|-6-[a]-6-[b]-6-|", "|[a]|", "[a]-6-|", "[a(==40)]", gaps
    // named in the metrics, "V:" for the vertical axis. Every view named must be in the map and
    // the superview edges are the common superview of the views; a format it cannot read gives
    // no constraints.
    static List constraintsWithVisualFormat(const std::string& format, const Views& views, const Metrics& metrics = {});
    static std::shared_ptr<LayoutConstraint> constraintWithItem(const ViewPtr& first, Attribute firstAttribute,
                                                                const ViewPtr& second, Attribute secondAttribute,
                                                                double multiplier, double constant);

    ViewPtr firstItem() const { return first_.lock(); }
    Attribute firstAttribute() const { return firstAttribute_; }
    // None for a fixed size.
    ViewPtr secondItem() const { return second_.lock(); }
    Attribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }

    std::weak_ptr<View> first_, second_;
    Attribute firstAttribute_ = Attribute::NotAnAttribute, secondAttribute_ = Attribute::NotAnAttribute;
    double multiplier_ = 1, constant_ = 0;
};

// The constraints installed on a view (kept with the view), and their installation.
const LayoutConstraint::List& constraints(const View& view);
void addConstraints(View& view, const LayoutConstraint::List& list);
void removeConstraints(View& view, const LayoutConstraint::List& list);
// Sets the frames of the constrained subviews from the view's bounds; unconstrained axes keep theirs.
void layoutWithConstraints(View& view);

} // namespace platform
