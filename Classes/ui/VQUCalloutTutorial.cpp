/*
 * Runs the life of a coach mark: create wires up the callouts and an observer, show fades the
 * overlay in, hitTest decides which touches end it, and dismiss fades it out and reports back. A
 * closing touch goes through dismissAfterTouchFound, which leaves dismiss to a later block on the
 * main queue, while the listening-screen notification calls dismiss directly. One process-wide
 * flag, set by show and cleared as closing begins, is shared by all overlays.
 */
#include "Classes/ui/VQUCalloutTutorial.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <utility>

using platform::ViewPtr;

namespace {
// A function-local static is initialised on first use, so the flag is ready whatever order static
// objects are built in.
bool& showingFlag() {
    static bool showing = false;
    return showing;
}
[[maybe_unused]] const bool kCalloutTutorialReset = platform::ResetRegistry::add(&VQUCalloutTutorial::resetForTesting);
constexpr double kFadeDuration = 0.3;
} // namespace

bool VQUCalloutTutorial::playerTutorialShowing() { return showingFlag(); }
void VQUCalloutTutorial::setPlayerTutorialShowing(bool showing) { showingFlag() = showing; }
void VQUCalloutTutorial::resetForTesting() { showingFlag() = false; }

std::shared_ptr<VQUCalloutTutorial> VQUCalloutTutorial::create(std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts,
                                                               platform::Rect frame) {
    auto overlay = std::make_shared<VQUCalloutTutorial>(Private{}, std::move(callouts), frame);
    // The overlay owns both the callouts and the observer, so a strong pointer held by the
    // observer's callback would keep the overlay alive for good.
    std::weak_ptr<VQUCalloutTutorial> weak = overlay;
    for (const auto& callout : overlay->callouts_) {
        callout->setCalloutTutorial(weak);
        overlay->addSubview(callout->tutorialTextLabel());
    }
    overlay->listeningObserver_ =
        platform::ScopedObserver(platform::NotificationCenter::defaultCenter(),
                                 platform::NotificationCenter::defaultCenter().addObserver(
                                     kQuilloListeningScreenShownNotification, nullptr, [weak](const platform::Notification&) {
                                         if (auto o = weak.lock()) o->quilloListeningScreenShown();
                                     }));
    return overlay;
}

// The layer is built from the member callouts_, not the parameter, which has been moved from by
// then; callouts_ must therefore stay declared before tutorialLayer_.
VQUCalloutTutorial::VQUCalloutTutorial(Private, std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts,
                                       platform::Rect frame)
    : View(frame), dimColor_(platform::Color::colorWithWhite(0, 0.8)), callouts_(std::move(callouts)), tutorialLayer_(callouts_) {
    tutorialLayer_.setFillColor(dimColor_);
    setNeedsDisplay();
}

VQUCalloutTutorial::~VQUCalloutTutorial() = default;

void VQUCalloutTutorial::setBackgroundColor(platform::ColorPtr color) {
    dimColor_ = color;
    tutorialLayer_.setFillColor(std::move(color));
    setNeedsDisplay();
}

void VQUCalloutTutorial::show(const ViewPtr& parent, const std::optional<std::string>&, Completion completion) {
    sequence_.checkCalledOnValidSequence();
    setPlayerTutorialShowing(true);
    auto d = delegate();
    // With nullopt, hitTest has no exempt views, and a hit anywhere on the overlay counts as
    // background.
    nonPassthroughSubviews_ = d && d->implementsAddSubViews() ? d->addSubViews(*this) : std::nullopt;
    setAlpha(0);
    if (parent) parent->addSubview(shared_from_this());
    auto self = std::static_pointer_cast<VQUCalloutTutorial>(shared_from_this());
    animateWithDuration(
        kFadeDuration, [self] { self->setAlpha(1); },
        [completion = std::move(completion)](bool) {
            if (completion) completion();
        });
}

void VQUCalloutTutorial::dismiss(Completion completion) {
    sequence_.checkCalledOnValidSequence();
    // Empty completions are not stored, so the loop that runs them after the fade needs no test.
    if (completion) dismissCompletions_.push_back(std::move(completion));
    if (dismissing_) return;
    dismissing_ = true;
    setPlayerTutorialShowing(false);
    auto self = std::static_pointer_cast<VQUCalloutTutorial>(shared_from_this());
    animateWithDuration(
        kFadeDuration, [self] { self->setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            // The state is reset and the list moved out before outside code runs: a dismiss called
            // from the delegate or a completion then starts afresh and cannot change the vector
            // being looped over.
            self->dismissing_ = false;
            auto completions = std::exchange(self->dismissCompletions_, {});
            if (auto d = self->delegate(); d && d->implementsDismissed()) d->dismissed(*self);
            for (const auto& completion : completions) completion();
        });
}

void VQUCalloutTutorial::quilloListeningScreenShown() { dismiss(nullptr); }

ViewPtr VQUCalloutTutorial::hitTest(platform::Point point) {
    sequence_.checkCalledOnValidSequence();
    ++hitTestCnt_;
    // A touch the overlay cannot take (outside it, or while hidden) leaves it up.
    if (isHidden() || !isUserInteractionEnabled() || !pointInside(point)) return View::hitTest(point);
    // Holes are tested before the subviews, so a hole wins over a label lying across it. They
    // close the overlay even when background taps do not, and the null result lets the touch
    // through.
    for (const auto& callout : callouts_) {
        if (callout->path().containsPoint(point)) {
            dismissAfterTouchFound();
            return nullptr;
        }
    }
    ViewPtr hit = View::hitTest(point);
    if (!hit || !dismissOnBackground_) return hit;
    // The comparison is with the exact view hit, so a view nested in a listed one has to be listed
    // itself to be exempt.
    if (nonPassthroughSubviews_ &&
        std::find(nonPassthroughSubviews_->begin(), nonPassthroughSubviews_->end(), hit) != nonPassthroughSubviews_->end())
        return hit;
    dismissAfterTouchFound();
    return hit;
}

// The window asks twice for one touch (for the window it lands in, then for its view): the fade
// starts once both have had the same answer, or the touch that closed the tip would go on to the
// control beneath it.
void VQUCalloutTutorial::dismissAfterTouchFound() {
    // The second query for the same touch stops here, so one touch queues one dismissal.
    if (dismissing_ || dismissalPending_) return;
    dismissalPending_ = true;
    setPlayerTutorialShowing(false);
    std::weak_ptr<VQUCalloutTutorial> weak = std::static_pointer_cast<VQUCalloutTutorial>(shared_from_this());
    platform::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before dismiss, whose own dismissing_ flag guards from then on.
        self->dismissalPending_ = false;
        self->dismiss(nullptr);
    });
}

void VQUCalloutTutorial::layoutSubviews() {
    View::layoutSubviews();
    // Labels get their frames before the delegate is told, so it can read final positions.
    for (const auto& callout : callouts_) callout->tutorialTextLabel()->setFrame(callout->labelFrame());
    if (auto d = delegate(); d && d->implementsCalloutLabelsLaidOut()) d->calloutLabelsLaidOut(*this);
}

void VQUCalloutTutorial::drawRect(cairo_t* cr, const platform::Rect&) { tutorialLayer_.drawInContext(cr, bounds()); }
