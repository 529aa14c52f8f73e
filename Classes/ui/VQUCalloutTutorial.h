#pragma once

#include "Classes/ui/VQUTutorialCalloutShape.h"
#include "Classes/ui/VQUTutorialLayer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Posted by the voice front end just before its listening screen shows; it closes any coach mark.
inline constexpr const char* kQuilloListeningScreenShownNotification = "kQuilloListeningScreenShownNotification";

class VQUCalloutTutorial;

// The screen showing a coach mark; every call is optional.
class VQUCalloutTutorialDelegate {
public:
    virtual ~VQUCalloutTutorialDelegate() = default;
    // During show, before the overlay is added: the delegate adds its own views to the overlay
    // and returns those that take touches without closing it.
    virtual bool implementsAddSubViews() const { return false; }
    virtual std::optional<std::vector<platform::ViewPtr>> addSubViews(VQUCalloutTutorial&) { return std::nullopt; }
    virtual bool implementsCalloutLabelsLaidOut() const { return false; }
    virtual void calloutLabelsLaidOut(VQUCalloutTutorial&) {}
    virtual bool implementsDismissed() const { return false; }
    virtual void dismissed(VQUCalloutTutorial&) {}
};

// A coach mark: a dim layer over its parent view with a hole, an outline and an arrow for each
// callout and the callouts' labels beside the arrows. A touch in a hole reaches the control
// beneath and closes the overlay; a touch elsewhere closes it too (and is taken) unless that was
// turned off or it lands on a view the delegate returned from addSubViews. While one is up
// playerTutorialShowing is set, and card presenters start no tip of their own. Main thread only.
class VQUCalloutTutorial : public platform::View {
public:
    using Completion = std::function<void()>;

    // Views link to their superview weakly, so the labels are added once the overlay is shared.
    static std::shared_ptr<VQUCalloutTutorial> create(std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts,
                                                      platform::Rect frame);
    struct Private {};
    VQUCalloutTutorial(Private, std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts, platform::Rect frame);
    ~VQUCalloutTutorial() override;
    std::string className() const override { return "VQUCalloutTutorial"; }

    static bool playerTutorialShowing();
    static void setPlayerTutorialShowing(bool showing);
    static void resetForTesting();

    std::shared_ptr<VQUCalloutTutorialDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUCalloutTutorialDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<std::vector<platform::ViewPtr>>& nonPassthroughSubviews() const { return nonPassthroughSubviews_; }
    bool dismissCalloutWhenTappedOnBackground() const { return dismissOnBackground_; }
    void setDismissCalloutWhenTappedOnBackground(bool value) { dismissOnBackground_ = value; }
    const std::vector<std::shared_ptr<VQUTutorialCalloutShape>>& callouts() const { return callouts_; }
    const VQUTutorialLayer& tutorialLayer() const { return tutorialLayer_; }
    long hitTestCnt() const { return hitTestCnt_; }

    // The dim colour (black at 0.8 at first); the view's own background stays clear.
    platform::ColorPtr dimColor() const { return dimColor_; }
    void setBackgroundColor(platform::ColorPtr color) override;

    // Fades in over the parent view in 0.3 s; the completion runs when the fade ends. The key is
    // the caller's record of the tip; the overlay itself reads and writes no defaults.
    void show(const platform::ViewPtr& parent, const std::optional<std::string>& tutorialDefaultsKey, Completion completion);
    // Fades out in 0.3 s, then leaves its parent, tells the delegate and runs the completion. A
    // dismissal while one is under way only adds its completion: the delegate hears of it once.
    void dismiss(Completion completion);

    platform::ViewPtr hitTest(platform::Point point) override;
    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const platform::Rect& rect) override;

private:
    void quilloListeningScreenShown();
    void dismissAfterTouchFound();

    std::weak_ptr<VQUCalloutTutorialDelegate> delegate_;
    std::optional<std::vector<platform::ViewPtr>> nonPassthroughSubviews_;
    bool dismissOnBackground_ = true;
    platform::ColorPtr dimColor_;
    const std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts_;
    VQUTutorialLayer tutorialLayer_;
    long hitTestCnt_ = 0;
    bool dismissing_ = false;
    bool dismissalPending_ = false;
    std::vector<Completion> dismissCompletions_;
    platform::ScopedObserver listeningObserver_;
    platform::SequenceChecker sequence_;
};
