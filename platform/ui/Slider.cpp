/*
 * Keeps a value between 0 and 1, maps it to and from a thumb position, and reports a drag as
 * control events. Touches go through the same beginDrag, dragTo, endDrag and cancelDrag that a
 * driver calls; tracking_ links them, so a move or an end without a begun drag answers false and
 * sends nothing. Hit mapping and drawing both take their ends from thumbTravel, which keeps the
 * thumb under the finger.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/Color.h"
#include "platform/ui/ImageDrawing.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

void sliderFill(cairo_t* cr, const ColorPtr& colour) {
    const Color::RGBA c = colour->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

} // namespace

Slider::Slider(Rect frame) : Control(frame) {}

void Slider::setValue(float value, bool) {
    // NaN and infinities become 0, since clamp would let a NaN through to the drawing; 1.7 becomes
    // 1.
    value_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(ColorPtr color) {
    minimumTrackTintColor_ = std::move(color);
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(ColorPtr color) {
    maximumTrackTintColor_ = std::move(color);
    setNeedsDisplay();
}

std::shared_ptr<const Image> Slider::thumbImageForState(unsigned state) const {
    auto found = thumbImages_.find(state);
    // A state without an entry of its own falls back to the normal image, and to null when that is
    // not set either.
    if (found != thumbImages_.end()) return found->second;
    found = thumbImages_.find(ControlStateNormal);
    return found == thumbImages_.end() ? nullptr : found->second;
}

void Slider::setThumbImage(std::shared_ptr<const Image> image, unsigned state) {
    thumbImages_[state] = std::move(image);
    setNeedsDisplay();
}

bool Slider::beginDrag() {
    if (!isEnabled()) return false;
    tracking_ = true;
    sendActionsForControlEvents(ControlEventTouchDown);
    return true;
}

bool Slider::dragTo(float value) {
    // A slider disabled in the middle of a drag stops following it, yet endDrag and cancelDrag
    // still close the drag.
    if (!tracking_ || !isEnabled()) return false;
    setValue(value);
    if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
    return true;
}

bool Slider::endDrag(bool inside) {
    if (!tracking_) return false;
    tracking_ = false;
    // With continuous_ off the value is reported once, here, ahead of the touch-up event.
    if (!continuous_) sendActionsForControlEvents(ControlEventValueChanged);
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
    return true;
}

bool Slider::cancelDrag() {
    if (!tracking_) return false;
    tracking_ = false;
    sendActionsForControlEvents(ControlEventTouchCancel);
    return true;
}

std::pair<double, double> Slider::thumbTravel() const {
    auto thumb = thumbImageForState(ControlStateNormal);
    // Half a thumb is kept free at both ends so that it stays inside the bounds: 200 wide without
    // an image gives 14 to 186.
    const double half = (thumb ? thumb->size().width : 28) / 2;
    return {bounds().x() + half, bounds().maxX() - half};
}

float Slider::valueAt(const std::vector<Touch>& touches) const {
    if (touches.empty()) return value_;
    const auto [left, right] = thumbTravel();
    const double x = touches.front().locationInView(*this).x;
    // With travel 14 to 186, x = 100 gives 86 / 172 = 0.5. A slider no wider than its thumb has no
    // travel to divide by and keeps its value.
    return right > left ? static_cast<float>(std::clamp((x - left) / (right - left), 0.0, 1.0)) : value_;
}

void Slider::touchesBegan(const std::vector<Touch>& touches) {
    if (beginDrag()) dragTo(valueAt(touches));
}

void Slider::touchesMoved(const std::vector<Touch>& touches) {
    if (tracking_) dragTo(valueAt(touches));
}

void Slider::touchesEnded(const std::vector<Touch>& touches) { endDrag(touchInside(touches)); }
void Slider::touchesCancelled(const std::vector<Touch>&) { cancelDrag(); }

void Slider::drawRect(cairo_t* cr, const Rect&) {
    const Rect area = bounds();
    auto thumb = thumbImageForState(ControlStateNormal);
    // The 28 has to match the default width in thumbTravel, or the disc would not fit the travel.
    const Size thumbSize = thumb ? thumb->size() : Size{28, 28};
    const double midY = area.y() + area.height() / 2;
    const auto [left, right] = thumbTravel();
    // The two track halves meet at the thumb's centre.
    const double x = left + (right - left) * value_;
    const double track = 2;
    sliderFill(cr, minimumTrackTintColor_ ? minimumTrackTintColor_ : Color::colorWithRed(0, 0.48, 1, 1));
    cairo_rectangle(cr, area.x(), midY - track / 2, x - area.x(), track);
    cairo_fill(cr);
    sliderFill(cr, maximumTrackTintColor_ ? maximumTrackTintColor_ : Color::colorWithWhite(0.71, 1));
    cairo_rectangle(cr, x, midY - track / 2, area.maxX() - x, track);
    cairo_fill(cr);
    const Rect knob{x - thumbSize.width / 2, midY - thumbSize.height / 2, thumbSize.width, thumbSize.height};
    if (thumb) {
        drawImage(cr, *thumb, knob, ContentMode::ScaleToFill);
    } else {
        sliderFill(cr, Color::whiteColor());
        cairo_arc(cr, x, midY, thumbSize.width / 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

std::string Slider::dumpState() const {
    char text[48];
    std::snprintf(text, sizeof text, "value=%.3f%s", static_cast<double>(value_), isEnabled() ? "" : " disabled");
    return text;
}

} // namespace platform
