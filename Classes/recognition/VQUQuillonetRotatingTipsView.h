#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>

class VQUQuillonetRotatingTipsView;

class VQUQuillonetRotatingTipsViewDelegate {
public:
    virtual ~VQUQuillonetRotatingTipsViewDelegate() = default;
    // A typed text was typed, held and removed.
    virtual void rotatingTipsViewDidFinishAnimating(VQUQuillonetRotatingTipsView& view) = 0;
};

// Types a text after a fixed part, letter by letter, holds it, then removes it letter by letter
// and tells its delegate. Paused while the application is inactive. Main thread only.
class VQUQuillonetRotatingTipsView : public platform::View {
public:
    static constexpr double kTypingInterval = 0.1;
    static constexpr double kHoldInterval = 2.5;
    static constexpr double kRemovalInterval = 0.04;
    enum class State { Idle, Typing, Holding, Removing };

    explicit VQUQuillonetRotatingTipsView(platform::Rect frame = {});
    ~VQUQuillonetRotatingTipsView() override;
    std::string className() const override { return "VQUQuillonetRotatingTipsView"; }

    const std::shared_ptr<platform::Label>& queryLabel() const { return queryLabel_; }
    void setDelegate(std::weak_ptr<VQUQuillonetRotatingTipsViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    bool isAnimating() const { return isAnimating_; }
    State state() const { return state_; }

    void startAnimatingText(const platform::AttributedString& fixedText, const platform::AttributedString& typedText);
    // What an owner does to stop the view: the timer is invalidated and cleared.
    void stopAnimating();

    void layoutSubviews() override;

private:
    void startTimerForState();
    void tick();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void showText();

    platform::SequenceChecker sequence_;
    std::shared_ptr<platform::Label> queryLabel_;
    std::weak_ptr<VQUQuillonetRotatingTipsViewDelegate> delegate_;
    std::shared_ptr<platform::Timer> timer_;
    bool isAnimating_ = false;
    bool pausedByResignActive_ = false;
    State state_ = State::Idle;
    platform::AttributedString fixedText_;
    platform::AttributedString typedText_;
    std::size_t typedLength_ = 0;
    std::size_t shownTypedCharacters_ = 0;
    long removalCounter_ = 0;
    platform::ObserverToken resignToken_{};
    platform::ObserverToken activeToken_{};
};
