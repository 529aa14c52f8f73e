/*
 * Builds and lays out a busy box: a marker, either spinner or icon, with a title to its right.
 * setIcon decides which marker is visible, and layoutSubviews reads that choice to size the box,
 * so changes of icon or title ask for a new layout. The nested Spinner is separate and paints its
 * own fixed wheel.
 */
#include "Classes/ui/VQUBusyStateView.h"

#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <cmath>

using namespace platform;

namespace {

// Narrowing to float first lifts a value a hair below a whole number: 99.99999999 gives 100, not
// 99.
double floorSingle(double value) { return std::floor(float(value)); }

// The 20-point loading wheel.
constexpr long kSpinnerStyle = 4;

} // namespace

void VQUBusyStateView::Spinner::drawRect(cairo_t* cr, const Rect& rect) {
    // Twelve spokes, fading round the circle.
    const Rect b = bounds();
    // The wheel scales with the shorter side: at 20 points r is 10, the lines are 2 wide and the
    // spokes run from 4.5 to 9 off the centre.
    const double r = std::min(b.width(), b.height()) / 2;
    cairo_set_line_width(cr, r * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Opacity climbs from 0.25 at the first spoke to 1 at the twelfth.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25 + 0.75 * i / 11.0);
        cairo_move_to(cr, b.midX() + std::cos(a) * r * 0.45, b.midY() + std::sin(a) * r * 0.45);
        cairo_line_to(cr, b.midX() + std::cos(a) * r * 0.9, b.midY() + std::sin(a) * r * 0.9);
        cairo_stroke(cr);
    }
}

std::shared_ptr<VQUBusyStateView> VQUBusyStateView::create(Rect frame) {
    auto view = std::make_shared<VQUBusyStateView>(Private{}, frame);
    view->containerView_->addSubview(view->progressView_);
    view->containerView_->addSubview(view->iconView_);
    view->containerView_->addSubview(view->label_);
    view->addSubview(view->containerView_);
    return view;
}

VQUBusyStateView::VQUBusyStateView(Private, Rect frame) : View(frame) {
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setBackgroundColor(Color::colorWithWhite(0, 0.6));

    containerView_ = std::make_shared<View>();
    containerView_->setBackgroundColor(Color::colorWithWhite(0.1, 1));
    containerView_->setCornerRadius(8);
    containerView_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                                        AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);

    progressView_ = VQUActivityIndicatorView::activityIndicatorWithStyle(kSpinnerStyle, Color::whiteColor());
    // The box decides when the spinner shows (an icon replaces it), not the spinner's own state.
    progressView_->setHidesWhenStopped(false);
    progressView_->setHidden(false);

    iconView_ = std::make_shared<ImageView>();
    iconView_->setContentMode(ContentMode::Center);
    iconView_->setHidden(true);

    label_ = std::make_shared<Label>();
    label_->setBackgroundColor(Color::clearColor());
    label_->setTextColor(Color::whiteColor());
    label_->setFont(Font::boldSystemFontOfSize(20));
    label_->setTextAlignment(TextAlignment::Left);
    label_->setNumberOfLines(2);
    label_->setLineBreakMode(LineBreakMode::ByWordWrapping);
}

void VQUBusyStateView::setTitle(const std::string& title) {
    label_->setText(title);
    setNeedsLayout();
}

void VQUBusyStateView::setIcon(std::shared_ptr<const Image> icon) {
    // Noted before the move below, which leaves icon empty.
    const bool none = icon == nullptr;
    iconView_->setImage(std::move(icon));
    iconView_->setHidden(none);
    progressView_->setHidden(!none);
    setNeedsLayout();
}

void VQUBusyStateView::layoutSubviews() {
    View::layoutSubviews();
    // The title as wrapped within the view's width less 60.
    const TextMetrics text =
        TextLayout::measure(label_->text(), label_->font(), bounds().width() - 60, 0, LineBreakMode::ByWordWrapping);
    // Rounded up so that the label is not narrower or lower than the measured text.
    const double tw = std::ceil(text.size.width), th = std::ceil(text.size.height);
    // The visible marker alone sets the row's size; setIcon keeps exactly one of the two shown.
    View& marker = progressView_->isHidden() ? static_cast<View&>(*iconView_) : static_cast<View&>(*progressView_);
    // Must come before the frame is read, since it gives the marker its natural size.
    marker.sizeToFit();
    const double mw = marker.frame().width(), mh = marker.frame().height();
    const double g = std::max(mh, th);
    const double r = mw + 30 + tw;
    const Rect own = frame();
    // In a 320 by 480 view, a 20 by 20 marker and a 100 by 24 title give r = 150 and g = 24. The
    // box starts at x 85 and y 228 - 24 = 204.
    containerView_->setFrame({floorSingle((own.width() - r) * 0.5), floorSingle((own.height() - g) * 0.5) - g, r, g});
    const Rect markerFrame{0, floorSingle((g - mh) * 0.5), mw, mh};
    progressView_->setFrame(markerFrame);
    iconView_->setFrame(markerFrame);
    label_->setFrame({mw + 30, 0, tw, g});
    // A 10-point margin round the contents, which keep their place on screen.
    containerView_->setFrame(containerView_->frame().insetBy(-10, -10));
    // Inner frames are relative to the box, whose origin has just moved from 85, 204 to 75, 194.
    // Shifting the label from x 50 to 60 leaves it at 135 in the view.
    for (View* inner :
         {static_cast<View*>(label_.get()), static_cast<View*>(progressView_.get()), static_cast<View*>(iconView_.get())})
        inner->setFrame(inner->frame().offsetBy(10, 10));
}
