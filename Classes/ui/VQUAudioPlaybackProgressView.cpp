/*
 * Shows playback progress as an arc with a knob at its end, plus a separate grey ring. run starts
 * a timer whose ticks call updateView, which pulls duration and time from the data source, stores
 * the played fraction in arcAmount_ and moves the knob. A child view paints the arc by passing its
 * drawing through the layer helper back to drawArc, which shares arcRadius and the angle formula
 * with the knob. The timer is cancelled by stop, by destruction and once playback is practically
 * complete.
 */
#include "Classes/ui/VQUAudioPlaybackProgressView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

#include <cmath>

using namespace platform;

namespace {

constexpr double kQuarter = 1.5707963267945; // a little below pi/2, as the arc has always used
constexpr double kTurn = 6.283185307178;

// Stands for the arc layer: its drawing delegate is the relay, whose own delegate draws.
class ArcView : public View {
public:
    explicit ArcView(VQUSearchLayerHelper* helper) : helper_(helper) { setUserInteractionEnabled(false); }
    void drawRect(cairo_t* cr, const Rect&) override {
        if (helper_) helper_->drawLayerInContext(*this, cr);
    }
    // Not owned: it points into the progress view, which clears it on destruction.
    VQUSearchLayerHelper* helper_;
};

} // namespace

std::shared_ptr<VQUAudioPlaybackProgressView> VQUAudioPlaybackProgressView::create(Rect frame) {
    auto view = std::make_shared<VQUAudioPlaybackProgressView>(Private{}, frame);
    // The arc goes in first so that the knob lies over its end.
    view->addSubview(view->arcView_);
    view->addSubview(view->knobImageView_);
    return view;
}

VQUAudioPlaybackProgressView::VQUAudioPlaybackProgressView(Private, Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
    knobImageView_ = std::make_shared<ImageView>(Image::imageNamed("ic_audio_animated_knob_small"));
    knobImageView_->setAlpha(0);
    layerHelper_.setDelegate(this);
    arcView_ = std::make_shared<ArcView>(&layerHelper_);
    arcView_->setFrame({0, 0, frame.width(), frame.height()});
}

VQUAudioPlaybackProgressView::~VQUAudioPlaybackProgressView() {
    // The arc view may be held elsewhere for longer, and its pointer leads to a member about to be
    // destroyed.
    static_cast<ArcView&>(*arcView_).helper_ = nullptr;
    layerHelper_.setDelegate(nullptr);
    // The timer's callback holds a bare this, so it must not fire after this point.
    if (timer_) timer_->cancel();
    RunLoop::main().cancelPerforms(this);
}

// A set inner radius becomes the inner edge of the stroke: 20 with width 12 gives 26. With 0 the
// stroke is fitted to the height: 60 high gives 24, or 22 when the view is no wider than it is
// high.
double VQUAudioPlaybackProgressView::arcRadius() const {
    const float cx = float(bounds().width() * 0.5), cy = float(bounds().height() * 0.5);
    if (arcInnerRadius_ != 0) return arcInnerRadius_ + arcWidth_ * 0.5f;
    float r = float((bounds().height() - arcWidth_) * 0.5);
    if (cx <= cy) r -= 2;
    return r;
}

void VQUAudioPlaybackProgressView::run(bool animate) {
    // The circular mask only helps screens below scale 2.
    if (maskEdges_ && Screen::scale() < 2 && !hasMask_) hasMask_ = true;
    initRingAnimationLayer();
    if (animate) animateLoadCompletion();
    // A repeated run must not leave two timers ticking.
    if (timer_) timer_->cancel();
    timer_ = RunLoop::main().schedule(
        0.055, [this] { updateView(); }, 0.055, this);
    // Runs after the timer is stored, so that an update at the end of playback can cancel it.
    updateView();
}

void VQUAudioPlaybackProgressView::stop() {
    if (timer_) timer_->cancel();
    timer_.reset();
    arcAmount_ = 0;
    knobImageView_->setAlpha(0);
    updateView();
}

void VQUAudioPlaybackProgressView::end() {
    // The ring leaves the view's layer; the next layout builds a fresh one.
    ringLayer_.reset();
}

void VQUAudioPlaybackProgressView::updateView() {
    arcView_->setNeedsDisplay();
    auto source = dataSource_.lock();
    lastDuration_ = source ? source->audioPlaybackProgressViewPlaybackDuration() : 0;
    // Written this way round, the test turns away NaN as well as zero. Returning here or below
    // keeps the last arc and knob.
    if (!(lastDuration_ > 0)) return;
    double p = std::min(source->audioPlaybackProgressViewCurrentPlaybackTime() / lastDuration_, 1.0);
    if (!(p > 0)) return;
    // The last thousandth counts as finished: 199.9 s of 200 closes the circle and ends the
    // ticking.
    if (p >= 0.999) {
        p = 1;
        if (timer_) timer_->cancel();
        timer_.reset();
    }
    arcAmount_ = p;
    const double cx = bounds().width() * 0.5, cy = bounds().height() * 0.5, r = arcRadius();
    // A quarter played gives angle 0, so the knob stands at the right of the circle.
    const double a = p * kTurn - kQuarter;
    knobImageView_->setCenter({cx + std::cos(a) * r, cy + std::sin(a) * r});
    knobImageView_->setAlpha(1);
}

void VQUAudioPlaybackProgressView::searchLayerHelperDrawLayerInContext(VQUSearchLayerHelper&, View&, cairo_t* context) {
    drawArc(context);
}

void VQUAudioPlaybackProgressView::drawArc(cairo_t* cr) {
    if (!(arcAmount_ > 0) || !progressRingColor_) return;
    const double cx = bounds().width() * 0.5, cy = bounds().height() * 0.5, r = arcRadius();
    Color::RGBA c = progressRingColor_->rgba();
    cairo_save(cr);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, arcWidth_);
    // Clockwise on screen from the top.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, -kQuarter, -kQuarter + arcAmount_ * kTurn);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void VQUAudioPlaybackProgressView::initRingAnimationLayer() {
    if (ringLayer_) return;
    ringLayer_ = std::make_shared<ShapeLayer>();
    BezierPath path;
    path.addArc({bounds().midX(), bounds().midY()}, arcInnerRadius_ + 0.6, -M_PI / 2, 3 * M_PI / 2, true);
    ringLayer_->setPath(path);
    ringLayer_->setFillColor(Color::clearColor());
    ringLayer_->setStrokeColor(Color::colorWithRed(0.6, 0.6, 0.6, 1.0));
    // The ring hugs the inner radius: at 20 its path runs at 20.6 and the 1.5 line covers 19.85 to
    // 21.35.
    ringLayer_->setLineWidth(arcInnerRadius_ >= 20 ? 1.5 : 1.3);
    ringLayer_->setFrame(bounds());
}

BasicAnimation VQUAudioPlaybackProgressView::ringAnimation() {
    BasicAnimation animation;
    animation.keyPath = "strokeEnd";
    animation.fromValue = 0;
    animation.toValue = 1;
    animation.duration = 1.0;
    animation.timing = TimingFunction::Linear;
    animation.repeatCount = 1;
    return animation;
}

void VQUAudioPlaybackProgressView::animateLoadCompletion() {
    if (ringLayer_) ringLayer_->addAnimation(ringAnimation(), "ringAnimation");
}

void VQUAudioPlaybackProgressView::layoutSubviews() {
    View::layoutSubviews();
    // A ring with an animation attached is kept, so that layout does not cut its sweep short. Any
    // other is dropped and built again from the present bounds and inner radius.
    if (ringLayer_ && ringLayer_->animationKeys().empty()) ringLayer_.reset();
    initRingAnimationLayer();
    arcView_->setFrame({0, 0, frame().width(), frame().height()});
}
