#pragma once

#include "platform/ui/View.h"

#include <vector>

namespace platform {

// A container that lines its arranged subviews up along one axis, each at its own size in that
// axis and the container's full size across it, with a fixed spacing between them.
class StackView : public View {
public:
    enum class Axis { horizontal, vertical };

    using View::View;
    std::string className() const override { return "UIStackView"; }

    Axis axis() const { return axis_; }
    void setAxis(Axis axis) {
        axis_ = axis;
        setNeedsLayout();
    }
    double spacing() const { return spacing_; }
    void setSpacing(double spacing) {
        spacing_ = spacing;
        setNeedsLayout();
    }
    const std::vector<ViewPtr>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(const ViewPtr& view);

protected:
    void layoutSubviews() override;

private:
    Axis axis_ = Axis::horizontal;
    double spacing_ = 0;
    std::vector<ViewPtr> arranged_;
};

} // namespace platform
