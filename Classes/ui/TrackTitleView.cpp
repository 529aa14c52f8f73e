/*
 * Stacks three labels in a button and reads them out as one accessibility label. create makes the
 * view and attaches the labels; the text setters then ask for a layout, and layoutSubviews picks
 * the positions by which labels hold text. The spinner is independent of the texts, and the
 * pointer to it also records whether it is shown.
 */
#include "Classes/ui/TrackTitleView.h"

#include "Classes/ui/VQUBusyStateView.h"
#include "Classes/ui/VQULocalizedString.h"

#include <cmath>

using namespace platform;

namespace {

// Rounds down to whole points, in single precision: 13.5 becomes 13.
double floorSingle(double value) { return std::floor(float(value)); }

void styleLabel(Label& label) {
    label.setBackgroundColor(Color::clearColor());
    label.setTextAlignment(TextAlignment::Center);
    label.setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

} // namespace

std::shared_ptr<TrackTitleView> TrackTitleView::create(Rect frame) {
    auto view = std::make_shared<TrackTitleView>(Private{}, frame);
    view->addSubview(view->top_);
    view->addSubview(view->main_);
    view->addSubview(view->bottom_);
    return view;
}

TrackTitleView::TrackTitleView(Private, Rect frame) : Button(frame) {
    setAutoresizingMask(AutoresizingFlexibleWidth);
    const double W = frame.width(), H = frame.height();
    top_ = std::make_shared<Label>(Rect(0, 3, W, 13));
    top_->setFont(Font::systemFontOfSize(11));
    top_->setTextColor(shadowDisabledTextColor());
    // The 18-point line is centred, then raised by one. At height 44 it starts at 12, and the
    // bottom line at 29, overlapping it by a point.
    const double mainY = floorSingle((H - 18) * 0.5) - 1;
    main_ = std::make_shared<Label>(Rect(0, mainY, W, 18));
    main_->setFont(Font::boldSystemFontOfSize(14));
    main_->setTextColor(Color::whiteColor());
    bottom_ = std::make_shared<Label>(Rect(0, mainY - 1 + 18, W, 13));
    bottom_->setFont(Font::systemFontOfSize(11));
    bottom_->setTextColor(shadowDisabledTextColor());
    for (Label* label : {top_.get(), main_.get(), bottom_.get()}) styleLabel(*label);
}

void TrackTitleView::setTopSubText(const std::string& text) {
    top_->setText(text);
    setNeedsLayout();
}
void TrackTitleView::setMainMiddleText(const std::string& text) {
    main_->setText(text);
    setNeedsLayout();
}
void TrackTitleView::setBottomSubText(const std::string& text) {
    bottom_->setText(text);
    setNeedsLayout();
}

// Two cases are placed: all three lines, or main and bottom without top. With other combinations
// the labels keep the frames they had from the constructor or an earlier layout.
void TrackTitleView::layoutSubviews() {
    Button::layoutSubviews();
    const double W = frame().width(), H = frame().height();
    const bool hasTop = !top_->text().empty(), hasMain = !main_->text().empty(), hasBottom = !bottom_->text().empty();
    if (hasTop && hasMain && hasBottom) {
        top_->setFrame({0, 1, W, 13});
        main_->setFrame({0, floorSingle((H - 18) * 0.5) - 1, W, 18});
        bottom_->setFrame({0, main_->frame().y() - 1 + main_->frame().height(), W, 13});
    } else if (!hasTop && hasMain && hasBottom) {
        // Here the two lines, 18 + 13 = 31 points, are centred as a block: at height 44 main
        // starts at 6 and bottom at 23.
        main_->setFrame({0, floorSingle((H - 31) * 0.5), W, 18});
        bottom_->setFrame({0, main_->frame().y() - 1 + main_->frame().height(), W, 13});
    }
}

std::string TrackTitleView::accessibilityLabelText() const {
    std::string label = VQULocalizedString::localizedStringForKey("nowPlayingPageTitleStringKey") + "\n";
    if (!top_->text().empty()) label += top_->text();
    if (!main_->text().empty()) label += "\n" + main_->text();
    if (!bottom_->text().empty()) label += "\n" + bottom_->text();
    return label;
}

std::string TrackTitleView::accessibilityHint() const {
    return VQULocalizedString::localizedStringForKey("nowPlayingTitleButtonAccessibilityHintLabelStringKey");
}

ColorPtr TrackTitleView::shadowEnabledTextColor() { return Color::colorWithRed(0.86, 0.93, 1.0, 1.0); }
ColorPtr TrackTitleView::shadowDisabledTextColor() { return Color::lightGrayColor(); }

// Turning it on changes nothing; turning it off restores the outer labels' colours and takes out
// the tagged view.
void TrackTitleView::setShadowEnabled(bool enabled) {
    if (enabled) return;
    top_->setTextColor(shadowDisabledTextColor());
    bottom_->setTextColor(shadowDisabledTextColor());
    // Without the comparison, a search that returned this view itself would remove it from its
    // superview.
    if (ViewPtr image = viewWithTag(0x696D6776); image && image.get() != this) image->removeFromSuperview();
}

void TrackTitleView::showSearchProgress(bool show) {
    if (show) {
        // A repeated request keeps the running spinner instead of stacking a second.
        if (spinner_) return;
        auto spinner = std::make_shared<VQUBusyStateView::Spinner>();
        const double W = frame().width(), H = frame().height();
        // Placed once, against the right edge: in a 200 x 44 view at 170, 7. layoutSubviews does
        // not move it.
        spinner->setFrame({W - 30, floorSingle((H - 30) * 0.5), 30, 30});
        spinner->startAnimating();
        spinner_ = spinner;
        addSubview(spinner_);
    } else if (spinner_) {
        // Dropping the pointer alone would leave the spinner on screen, as a superview holds its
        // subviews.
        spinner_->removeFromSuperview();
        spinner_.reset();
    }
}
