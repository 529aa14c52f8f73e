/*
 * Declares the button view and the delegate that hears its presses. An owner makes it with create
 * and sets a delegate; notifications then drive setState and addAudioLevel, which can also be
 * called directly. Two mechanisms run side by side: a repeating timer that exists only while
 * listening and sizes the disc, and a step queue that changes the image. Their status is reported
 * separately, by hasAnimationTimer and isAnimating.
 */
#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Button;
class Image;
class ImageView;
class Timer;
} // namespace platform
class QuilloSearchButton;
class QuilloSolidRingLayer;

// Hears a press when the touch ends inside the button and input is allowed. What the press means
// for the search is left to the delegate, as the button does not change its own state.
class QuilloSearchButtonDelegate {
public:
    virtual ~QuilloSearchButtonDelegate() = default;
    virtual void quilloSearchButtonDidPress(QuilloSearchButton& button) = 0;
};

// The listening screen's microphone button. It follows the voice search by itself through the
// state and level notifications: idle (0), listening (1: a disc that swells with the voice and
// sheds ripples) and searching (2: a spinning loader). Looks change through a queue of steps,
// of which blocking ones wait for their animation to end. Main thread only.
class VQ_EXPORT QuilloSearchButton : public platform::View {
public:
    // The disc's radius in points at level 0; louder levels grow it from here towards the maximum.
    static constexpr double kBaseRadius = 34;
    // Smaller than the base radius, so the disc draws in when listening ends.
    static constexpr double kCollapsedRadius = 31;
    // Seconds for one full turn of the loader.
    static constexpr double kSpinnerPeriod = 0.54;

    static std::shared_ptr<QuilloSearchButton> create(platform::ColorPtr ringColor);
    explicit QuilloSearchButton(platform::ColorPtr ringColor);
    ~QuilloSearchButton() override;
    std::string className() const override { return "QuilloSearchButton"; }

    void setDelegate(std::weak_ptr<QuilloSearchButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    unsigned long state() const { return state_; }
    void setState(unsigned long state);
    bool allowUserInput() const { return allowUserInput_; }
    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed);
    double animationPeriod() const { return animationPeriod_; }
    void setAnimationPeriod(double period);
    double maximumRadius() const { return maximumRadius_; }
    // Kept at the base radius or above, so that a louder level can never ask for a smaller disc.
    void setMaximumRadius(double radius) { maximumRadius_ = std::max(radius, kBaseRadius); }
    double minimumRadius() const { return minimumRadius_; }
    // Applies only to ticks that received a level, and is not limited by the maximum radius.
    void setMinimumRadius(double radius) { minimumRadius_ = radius; }
    double lingerDuration() const { return lingerDuration_; }
    double minimumVelocity() const { return minimumVelocity_; }
    double velocityScale() const { return velocityScale_; }
    double decayVelocity() const { return decayVelocity_; }
    bool useEasing() const { return useEasing_; }
    bool useConstantDecay() const { return useConstantDecay_; }
    void setUseConstantDecay(bool value) { useConstantDecay_ = value; }
    const platform::ColorPtr& ringLineColor() const { return ringLineColor_; }
    bool isDecaying() const { return isDecaying_; }
    // True only while a blocking step waits for its end; the endless loader spin does not count.
    bool isAnimating() const { return animating_; }
    bool hasAnimationTimer() const { return static_cast<bool>(animationTimer_); }
    // Counts waiting steps only, since a step leaves the queue before it runs.
    std::size_t queuedAnimationCount() const { return animations_.size(); }

    const std::shared_ptr<QuilloSolidRingLayer>& solidRingLayer() const { return solidRingLayer_; }
    const std::shared_ptr<platform::View>& imageContainerView() const { return imageContainerView_; }
    const std::shared_ptr<platform::ImageView>& ringImageView() const { return ringImageView_; }
    const std::shared_ptr<platform::Button>& button() const { return button_; }
    // Null for a name that was not loaded during setup.
    std::shared_ptr<const platform::Image> image(const std::string& name) const;

    void quilloVoiceSearchStateDidChange(const platform::Notification& notification);
    void quilloVoiceSearchAudioLevel(const platform::Notification& notification);
    void addAudioLevel(double level);
    void startAnimating();
    void stopAnimating();
    void timerDidFire();

    // The queue of look changes.
    void addAnimation(std::function<void()> animation);
    void addNonBlockingAnimation(std::function<void()> animation);
    void nextAnimation();
    void addCrossFadeWithBackgroundAlpha(double alpha, bool blocking, std::function<void()> animations);
    void addTransformAnimationToLayer(const std::shared_ptr<platform::View>& layer, double scale, double duration,
                                      double fromValue, const std::string& timingFunction);
    void addNonBlockingSpinTransformAnimationWithPeriod(double period, bool repeats);
    void addSpinTransformAnimationToNaturalPositionWithPeriod(double period);
    // Moves on even when the animation was cut short, since otherwise an interrupted step would
    // stall the queue.
    void animationDidStop(bool finished) { nextAnimation(); }
    // The presentation values of the image views: scale, and rotation reduced to [0, 2 pi).
    static double scaleFromLayer(const platform::View& layer);
    static double rotationFromLayer(const platform::View& layer);

    void buttonTouchDown();
    // Fires repeatedly during a drag, which is harmless because setPressed ignores an unchanged
    // value. It also lets a finger already down take effect once input is allowed again.
    void buttonTouchDragInside() { buttonTouchDown(); }
    void buttonTouchDragEnter() { buttonTouchDown(); }
    void buttonTouchDragOutside() { setPressed(false); }
    void buttonTouchDragExit() { setPressed(false); }
    void buttonTouchUpOutside() { setPressed(false); }
    void buttonTouchCancel() { setPressed(false); }
    void buttonTouchUpInside();
    // Called by the one-second timer that starts with a search.
    void enableUserInteraction() { allowUserInput_ = true; }

private:
    void setUp();
    void updateButtonStateFromButtonState(unsigned long previous);
    void updatePressedState();
    void showImage(const std::string& name);
    void startRipple(double velocity);

    std::weak_ptr<QuilloSearchButtonDelegate> delegate_;
    unsigned long state_ = 0;
    bool allowUserInput_ = true;
    // Seconds between ticks, and also the length of the disc's move on a tick, so one move ends
    // about when the next begins.
    double animationPeriod_ = 0.08;
    // Seconds a ripple lives while it grows and fades.
    double lingerDuration_ = 0.7;
    double maximumRadius_ = 60;
    double minimumRadius_ = kBaseRadius;
    // Floor for a ripple's speed in points of radius a second, so that slow growth still sends a
    // visible ring outward.
    double minimumVelocity_ = 35;
    double velocityScale_ = 0.35;
    // Points of radius a second: a disc at 60 needs 26 / 72, about 0.36 s, to return to 34.
    double decayVelocity_ = 72;
    double ringLineWidth_ = 2;
    // Must stay declared before ringFillColor_, which the constructor initialises from it.
    platform::ColorPtr ringLineColor_;
    platform::ColorPtr ringFillColor_;
    bool useEasing_ = false;
    bool useConstantDecay_ = true;
    std::shared_ptr<platform::View> imageContainerView_;
    std::shared_ptr<platform::ImageView> ringImageView_;
    std::shared_ptr<platform::Button> button_;
    std::map<std::string, std::shared_ptr<const platform::Image>> images_;
    platform::Size maximumImageSize_;
    // Set while a blocking step is under way; added steps then wait instead of starting.
    bool animating_ = false;
    bool pressed_ = false;
    // Waiting steps, first in first out; the flag is true for a blocking step.
    std::vector<std::pair<std::function<void()>, bool>> animations_;
    std::shared_ptr<platform::Timer> animationTimer_;
    std::shared_ptr<platform::Timer> enableUserInteractionTimer_;
    // Sum and count of the levels since the last tick, cleared together so that the mean never
    // mixes periods.
    double periodAudioLevelTotal_ = 0;
    unsigned long periodAudioLevelCount_ = 0;
    // True from the first quiet tick until a tick asks for a radius above the one shown.
    bool isDecaying_ = false;
    std::shared_ptr<QuilloSolidRingLayer> solidRingLayer_;
};
