/*
 * Draws the search button and moves its looks from two separate sources. Voice levels add up in a
 * running total that timerDidFire averages to size the disc, and a disc that grew fast enough
 * sheds a ripple. State changes and presses instead queue steps that swap, scale or turn the
 * image, and nextAnimation runs them in order. A blocking step has to lead to one nextAnimation
 * call when it ends, or the queue stands still. Callbacks given to timers, notifications, controls
 * and animations hold the button weakly, so a late one finds nothing to act on.
 */
#include "QuilloSDK/QuilloSearchButton.h"

#include "QuilloSDK/QuilloSolidRingLayer.h"
#include "QuilloSDK/QuilloStrokedRingLayer.h"
#include "QuilloSDK/QuilloVoiceSearchConstants.h"
#include "VQQuillo/VQAudioRecordingManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kListeningImage = "btn_search_listening";
constexpr const char* kPressedImage = "btn_search_listening_pressed";
constexpr const char* kLoaderImage = "btn_search_loader";
// These key paths also serve as the keys the animations are added under and as the names the shown
// values are read by, so all three uses must agree.
constexpr const char* kRotationKey = "transform.rotation.z";
constexpr const char* kScaleKey = "transform.scale";

// Ends a blocking step when the layer animation it made stops.
struct QuilloSearchButtonAnimationStop : platform::LayerAnimationDelegate {
    // Weak, so that an animation running on the button's own view does not keep the button alive.
    std::weak_ptr<QuilloSearchButton> button;
    void animationDidStop(const platform::LayerAnimation&, bool finished) override {
        if (auto shown = button.lock()) shown->animationDidStop(finished);
    }
};

// Brings an angle into [0, 2 pi): -pi/2 becomes 3 pi/2, and 5 pi becomes pi. A tiny negative angle
// can round up to a full turn when 2 pi is added; the snap to 0 catches that and lets the caller's
// exact test against 0 succeed.
double reducedSearchButtonAngle(double angle) {
    const double full = 2 * std::numbers::pi;
    double a = std::fmod(angle, full);
    if (a < 0) a += full;
    // The end of a turn is its start.
    if (full - a < 1e-9) a = 0;
    return a;
}

} // namespace

// Setup is kept out of the constructor because it calls shared_from_this, which needs a shared_ptr
// that already owns the button. A button made without create has no image views, disc or
// observers.
std::shared_ptr<QuilloSearchButton> QuilloSearchButton::create(platform::ColorPtr ringColor) {
    auto button = std::make_shared<QuilloSearchButton>(std::move(ringColor));
    button->setUp();
    return button;
}

// A null colour becomes white, and the disc and its ripples start from the same colour.
QuilloSearchButton::QuilloSearchButton(platform::ColorPtr ringColor)
    : ringLineColor_(ringColor ? ringColor : platform::Color::whiteColor()), ringFillColor_(ringLineColor_) {}

QuilloSearchButton::~QuilloSearchButton() {
    // The observers were registered with this as their owner, so one call removes both.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (animationTimer_) animationTimer_->cancel();
    if (enableUserInteractionTimer_) enableUserInteractionTimer_->cancel();
}

void QuilloSearchButton::setUp() {
    // A name that does not load is skipped and later looked up as null. The area takes the largest
    // width and the largest height separately, so images of 80x60 and 70x90 give 80x90.
    for (const char* name : {kListeningImage, kPressedImage, kLoaderImage})
        if (auto image = platform::Image::imageNamed(name)) {
            images_[name] = image;
            maximumImageSize_.width = std::max(maximumImageSize_.width, image->size().width);
            maximumImageSize_.height = std::max(maximumImageSize_.height, image->size().height);
        }
    const platform::Rect area{0, 0, maximumImageSize_.width, maximumImageSize_.height};
    imageContainerView_ = std::make_shared<platform::View>(area);
    ringImageView_ = std::make_shared<platform::ImageView>(area);
    ringImageView_->setContentMode(platform::ContentMode::Center);
    imageContainerView_->addSubview(ringImageView_);
    addSubview(imageContainerView_);
    // The frame has to be set before the touch button and the disc are placed, since both take
    // their geometry from bounds().
    setFrame(area);
    button_ = std::make_shared<platform::Button>(bounds(), platform::ButtonType::Custom);
    addSubview(button_);
    std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
    // Ties a touch event to a member function through a weak reference; a strong one would form a
    // cycle, as the button owns button_.
    auto on = [&](unsigned events, void (QuilloSearchButton::*action)()) {
        button_->addTarget(
            this,
            [weak, action](platform::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            events);
    };
    on(platform::ControlEventTouchDown, &QuilloSearchButton::buttonTouchDown);
    on(platform::ControlEventTouchDragInside, &QuilloSearchButton::buttonTouchDragInside);
    on(platform::ControlEventTouchDragOutside, &QuilloSearchButton::buttonTouchDragOutside);
    on(platform::ControlEventTouchDragEnter, &QuilloSearchButton::buttonTouchDragEnter);
    on(platform::ControlEventTouchDragExit, &QuilloSearchButton::buttonTouchDragExit);
    on(platform::ControlEventTouchUpInside, &QuilloSearchButton::buttonTouchUpInside);
    on(platform::ControlEventTouchUpOutside, &QuilloSearchButton::buttonTouchUpOutside);
    on(platform::ControlEventTouchCancel, &QuilloSearchButton::buttonTouchCancel);

    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        QuilloVoiceSearchStateChangeNotification, nullptr,
        [weak](const platform::Notification& note) {
            if (auto self = weak.lock()) self->quilloVoiceSearchStateDidChange(note);
        },
        nullptr, this);
    center.addObserver(
        QuilloVoiceSearchAudioLevelNotification, nullptr,
        [weak](const platform::Notification& note) {
            if (auto self = weak.lock()) self->quilloVoiceSearchAudioLevel(note);
        },
        nullptr, this);
    // The disc and the ripples can grow beyond the image area, so clipping would cut them off.
    setClipsToBounds(false);

    solidRingLayer_ = std::make_shared<QuilloSolidRingLayer>(kBaseRadius);
    solidRingLayer_->setFillColor(ringFillColor_);
    solidRingLayer_->setOpacity(0.5);
    solidRingLayer_->setPosition({bounds().midX(), bounds().midY()});
    addSublayer(solidRingLayer_);

    showImage(kListeningImage);
    imageContainerView_->setTransform(platform::AffineTransform::scale(0.6, 0.6));
}

std::shared_ptr<const platform::Image> QuilloSearchButton::image(const std::string& name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : it->second;
}

void QuilloSearchButton::showImage(const std::string& name) { ringImageView_->setImage(image(name)); }

// Turns the engine's state into the button's own 0, 1 or 2. A missing entry or any other engine
// state counts as idle.
void QuilloSearchButton::quilloVoiceSearchStateDidChange(const platform::Notification& notification) {
    auto it = notification.userInfo.find("state");
    const auto engineState = it == notification.userInfo.end() ? 0 : it->second.integerValue();
    setState(engineState == QuilloVoiceSearchStateRecording ? 1 : engineState == QuilloVoiceSearchStateSearching ? 2 : 0);
}

void QuilloSearchButton::quilloVoiceSearchAudioLevel(const platform::Notification& notification) {
    auto it = notification.userInfo.find(VQNotificationObjectKey);
    addAudioLevel(it == notification.userInfo.end() ? 0 : static_cast<float>(it->second.doubleValue()));
}

// Levels are summed here whether or not the timer runs, which is why startAnimating clears the
// sums first.
void QuilloSearchButton::addAudioLevel(double level) {
    periodAudioLevelTotal_ += level;
    ++periodAudioLevelCount_;
}

void QuilloSearchButton::setAnimationPeriod(double period) {
    animationPeriod_ = period;
    if (!animationTimer_) return;
    // A new timer at the new period, with no collapse in between.
    animationTimer_->cancel();
    // startAnimating returns at once while a timer is held, so the old one has to be dropped
    // first. Levels gathered since the last tick are discarded.
    animationTimer_.reset();
    startAnimating();
}

// Does nothing when already running, so repeated calls neither stack timers nor lose samples.
void QuilloSearchButton::startAnimating() {
    if (animationTimer_) return;
    periodAudioLevelTotal_ = 0;
    periodAudioLevelCount_ = 0;
    std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
    animationTimer_ = platform::RunLoop::main().schedule(
        animationPeriod_,
        [weak] {
            if (auto self = weak.lock()) self->timerDidFire();
        },
        animationPeriod_);
}

// The timer is dropped before the last timerDidFire call, because that method reads a missing
// timer as the order to collapse the disc. Without a running timer there is nothing to collapse
// and it returns.
void QuilloSearchButton::stopAnimating() {
    if (!animationTimer_) return;
    animationTimer_->cancel();
    animationTimer_.reset();
    periodAudioLevelTotal_ = 0;
    periodAudioLevelCount_ = 0;
    timerDidFire();
}

// Turns the mean level since the last tick into a disc radius and opacity. With the default radii
// a mean of 0.5 gives 34 + 0.5 * (60 - 34) = 47 and an opacity of 0.5 + 0.2 * 13 / 26 = 0.6. A
// tick without samples counts as level 0 and skips the minimum radius.
void QuilloSearchButton::timerDidFire() {
    platform::AnimationTransaction::begin();
    const bool sampled = periodAudioLevelCount_ > 0;
    const double mean = sampled ? periodAudioLevelTotal_ / static_cast<double>(periodAudioLevelCount_) : 0;
    double duration = animationPeriod_;
    double radius = kBaseRadius + mean * (maximumRadius_ - kBaseRadius);
    if (sampled) radius = std::max(radius, minimumRadius_);
    bool animate = true;
    if (useConstantDecay_) {
        // Compares with the radius on screen, not the last target, so a disc caught halfway
        // through a move is judged by its real size.
        const double current = solidRingLayer_->currentRadius();
        if (radius > current) {
            isDecaying_ = false;
        } else if (isDecaying_) {
            // A shrink already under way is left alone; restarting it on each quiet tick would
            // break its steady speed.
            animate = false;
        } else {
            // The first quiet tick heads for the base radius, whatever the level, at a fixed
            // speed: from 47 at 72 points a second this takes 13 / 72, about 0.18 s.
            isDecaying_ = true;
            radius = kBaseRadius;
            duration = std::abs(current - kBaseRadius) / decayVelocity_;
        }
    }
    // Overrides the decay choice as well, so the collapse runs even when a shrink was already in
    // progress.
    if (!animationTimer_) {
        radius = kCollapsedRadius;
        animate = true;
    }
    // The clamp holds the opacity at 0.5 for the collapsed radius, which lies below the base, and
    // at 0.7 for radii past the maximum.
    const double alpha = std::clamp(0.5 + 0.2 * (radius - kBaseRadius) / (maximumRadius_ - kBaseRadius), 0.5, 0.7);
    if (animate) {
        std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
        // The handler hears the speed once this move ends or is replaced. Shrinking gives a
        // negative speed and so no ripple.
        solidRingLayer_->animateToRadius(radius, duration, useEasing_, alpha, [weak](double velocity) {
            if (auto self = weak.lock(); self && velocity > 1) self->startRipple(velocity);
        });
    }
    platform::AnimationTransaction::commit();
    periodAudioLevelTotal_ = 0;
    periodAudioLevelCount_ = 0;
}

// Starts a ring at the disc's present size. The local pointer ends with this method, after which
// the layer tree keeps the ring until it removes itself.
void QuilloSearchButton::startRipple(double velocity) {
    auto ring = std::make_shared<QuilloStrokedRingLayer>(solidRingLayer_->currentRadius());
    ring->setStrokeColor(ringLineColor_);
    ring->setLineWidth(ringLineWidth_);
    ring->setPosition({bounds().midX(), bounds().midY()});
    insertSublayerBelow(ring, solidRingLayer_.get());
    // The disc's speed is scaled down but never below the minimum: 325 gives 0.35 * 325 = 113.75,
    // while anything under 100 gives 35.
    ring->animateWithVelocity(std::max(minimumVelocity_, velocityScale_ * velocity), lingerDuration_, useEasing_);
}

void QuilloSearchButton::setState(unsigned long state) {
    if (state == state_) return;
    const unsigned long previous = std::exchange(state_, state);
    // The old state is passed on because the choice of steps depends on both ends of the change.
    updateButtonStateFromButtonState(previous);
}

// Sets the disc timer and touch input at once, but only queues the image changes, which may
// therefore run later than the state they belong to.
void QuilloSearchButton::updateButtonStateFromButtonState(unsigned long previous) {
    if (state_ == 1)
        startAnimating();
    else
        stopAnimating();
    // Cancelled on every change, so a timer from an earlier search cannot cut a later lockout
    // short.
    if (enableUserInteractionTimer_) enableUserInteractionTimer_->cancel();
    enableUserInteractionTimer_.reset();
    // Touches are ignored for the first second of a search; after that a press reaches the
    // delegate again even if the search still runs.
    if (state_ == 2) {
        allowUserInput_ = false;
        std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
        enableUserInteractionTimer_ = platform::RunLoop::main().schedule(1.0, [weak] {
            if (auto self = weak.lock()) self->enableUserInteraction();
        });
    } else {
        allowUserInput_ = true;
    }
    std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
    auto show = [weak](const char* name) {
        return [weak, name] {
            if (auto self = weak.lock()) self->showImage(name);
        };
    };
    if (previous == 0 && state_ == 1) {
        addCrossFadeWithBackgroundAlpha(0, false, show(kListeningImage));
    } else if ((previous == 0 || previous == 1) && state_ == 2) {
        // The fade blocks, so the spin queued behind it starts only once the loader has faded in.
        addCrossFadeWithBackgroundAlpha(0, true, show(kLoaderImage));
        addNonBlockingSpinTransformAnimationWithPeriod(kSpinnerPeriod, true);
    } else if (previous == 1 && state_ == 0) {
        addCrossFadeWithBackgroundAlpha(0, true, show(kListeningImage));
    } else if (previous == 2 && state_ == 0) {
        // Order matters: the loader first turns on to its upright position, and only then does the
        // microphone image fade in.
        addSpinTransformAnimationToNaturalPositionWithPeriod(kSpinnerPeriod);
        addCrossFadeWithBackgroundAlpha(0, true, show(kListeningImage));
    }
}

void QuilloSearchButton::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    updatePressedState();
}

void QuilloSearchButton::updatePressedState() {
    // The loader stays in place while searching, so a press then shows only as a change of scale.
    showImage(state_ == 2 ? kLoaderImage : pressed_ ? kPressedImage : kListeningImage);
    // Pressing scales from 0.575 to 0.6 and releasing from 0.6 to 0.575, each in 0.045 s.
    addTransformAnimationToLayer(imageContainerView_, pressed_ ? 0.6 : 0.575, 0.045, pressed_ ? 0.575 : 0.6, "linear");
}

void QuilloSearchButton::buttonTouchDown() {
    if (allowUserInput_) setPressed(true);
}

void QuilloSearchButton::buttonTouchUpInside() {
    // The release comes before the input check, so a button pressed before the lockout began does
    // not stay pressed.
    setPressed(false);
    if (!allowUserInput_) return;
    if (auto delegate = delegate_.lock()) delegate->quilloSearchButtonDidPress(*this);
}

// Queues a step that holds back the later ones. It starts right away unless another blocking step
// is still waiting for its end.
void QuilloSearchButton::addAnimation(std::function<void()> animation) {
    animations_.emplace_back(std::move(animation), true);
    if (!animating_) nextAnimation();
}

void QuilloSearchButton::addNonBlockingAnimation(std::function<void()> animation) {
    animations_.emplace_back(std::move(animation), false);
    if (!animating_) nextAnimation();
}

// Runs steps until one blocks or the queue is empty. Calling it while a blocking step is still
// moving releases the next step too early.
void QuilloSearchButton::nextAnimation() {
    animating_ = false;
    if (animations_.empty()) return;
    auto [step, blocking] = std::move(animations_.front());
    // Taken out before it runs, since a step may itself add steps or call nextAnimation.
    animations_.erase(animations_.begin());
    // Set before the step runs: a step that finishes on the spot calls nextAnimation from inside,
    // and setting the flag afterwards would overwrite what that call left.
    animating_ = blocking;
    step();
    if (!blocking) nextAnimation();
}

void QuilloSearchButton::addCrossFadeWithBackgroundAlpha(double, bool blocking, std::function<void()> animations) {
    std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
    auto step = [weak, blocking, animations] {
        auto self = weak.lock();
        if (!self) return;
        platform::View::transitionWithView(self->imageContainerView_, 0.09, 0, animations, [weak, blocking](bool) {
            // Only a blocking fade moves the queue on; after a non-blocking one nextAnimation has
            // already continued.
            if (auto shown = weak.lock(); shown && blocking) shown->nextAnimation();
        });
    };
    if (blocking)
        addAnimation(step);
    else
        addNonBlockingAnimation(step);
}

void QuilloSearchButton::addTransformAnimationToLayer(const std::shared_ptr<platform::View>& layer, double scale, double duration,
                                                      double fromValue, const std::string& timingFunction) {
    std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
    addAnimation([weak, layer, scale, duration, fromValue, timingFunction] {
        auto self = weak.lock();
        if (!self) return;
        platform::AnimationTransaction::begin();
        platform::LayerAnimation animation;
        animation.keyPath = kScaleKey;
        animation.duration = duration;
        animation.timingFunction = timingFunction;
        // A start value of 0 means to begin at the scale shown on screen when the step runs, not
        // when it was queued.
        animation.values = {fromValue != 0 ? fromValue : scaleFromLayer(*layer), scale};
        animation.fillMode = "forwards";
        auto stop = std::make_shared<QuilloSearchButtonAnimationStop>();
        stop->button = self;
        animation.delegate = stop;
        layer->addAnimation(animation, kScaleKey);
        platform::AnimationTransaction::commit();
        // The view itself takes the final scale, so it rests there once the animation no longer
        // covers it.
        layer->setTransform(platform::AffineTransform::scale(scale, scale));
    });
}

void QuilloSearchButton::addNonBlockingSpinTransformAnimationWithPeriod(double period, bool repeats) {
    std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
    addNonBlockingAnimation([weak, period, repeats] {
        auto self = weak.lock();
        if (!self) return;
        platform::LayerAnimation spin;
        spin.keyPath = kRotationKey;
        // Each repeat covers a quarter turn and the repeats add up: a period of 0.54 gives 0.135 s
        // a quarter, and 4 repeats make one full turn.
        spin.duration = period / 4;
        spin.values = {std::numbers::pi / 2};
        spin.cumulative = true;
        spin.timingFunction = "linear";
        spin.repeatCount = repeats ? platform::LayerAnimation::forever() : 4;
        self->ringImageView_->addAnimation(spin, kRotationKey);
    });
}

// Carries the image forward from its shown angle to the end of the turn at the spin's own speed.
// From 3 pi/4 the stops are 3 pi/4, pi, 3 pi/2 and 2 pi, the key times 0, 0.2, 0.6 and 1, and the
// duration 0.625 * 0.54 = 0.3375 s.
void QuilloSearchButton::addSpinTransformAnimationToNaturalPositionWithPeriod(double period) {
    std::weak_ptr<QuilloSearchButton> weak = std::static_pointer_cast<QuilloSearchButton>(shared_from_this());
    addAnimation([weak, period] {
        auto self = weak.lock();
        if (!self) return;
        const double a = rotationFromLayer(*self->ringImageView_);
        // Already upright: no animation is made whose stop could free the queue, so the step calls
        // nextAnimation itself. The early return also keeps zero-length turns out of the code
        // below.
        if (a == 0) {
            self->ringImageView_->removeAnimationForKey(kRotationKey);
            self->nextAnimation();
            return;
        }
        const double full = 2 * std::numbers::pi;
        const double remaining = full - a;
        platform::LayerAnimation rest;
        rest.keyPath = kRotationKey;
        rest.values = {a};
        // Only quarter stops still ahead are added, which keeps the values rising and the key
        // times in order.
        for (double stop : {std::numbers::pi / 2, std::numbers::pi, 3 * std::numbers::pi / 2})
            if (stop > a) rest.values.push_back(stop);
        rest.values.push_back(full);
        // Times are proportional to the angle covered, so the speed stays even between unequal
        // stops.
        for (double v : rest.values) rest.keyTimes.push_back((v - a) / remaining);
        rest.calculationMode = "linear";
        rest.timingFunction = "linear";
        rest.fillMode = "forwards";
        rest.duration = remaining / full * period;
        auto stop = std::make_shared<QuilloSearchButtonAnimationStop>();
        stop->button = self;
        rest.delegate = stop;
        self->ringImageView_->addAnimation(rest, kRotationKey);
    });
}

double QuilloSearchButton::scaleFromLayer(const platform::View& layer) { return layer.presentationValue(kScaleKey); }

double QuilloSearchButton::rotationFromLayer(const platform::View& layer) {
    return reducedSearchButtonAngle(layer.presentationValue(kRotationKey));
}
