/*
 * Shows a fixed text, types a second one behind it character by character, holds it, removes typed
 * characters again and tells the delegate. startAnimatingText sets the state up, and tick moves it
 * from Typing through Holding and Removing to Idle, on a timer chosen by startTimerForState. When
 * the application resigns active, the timer goes but state and counters stay, so the same phase
 * resumes later.
 */
#include "Classes/recognition/VQUQuillonetRotatingTipsView.h"

#include "Classes/recognition/VQUAttributedCharacters.h"
#include "platform/system/ApplicationDelegate.h"

VQUQuillonetRotatingTipsView::VQUQuillonetRotatingTipsView(platform::Rect frame)
    : platform::View(frame), queryLabel_(std::make_shared<platform::Label>(platform::Rect{0, 0, frame.width(), frame.height()})) {
    addSubview(queryLabel_);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The view outlives neither registration: the destructor removes both.
    resignToken_ = center.addObserver(platform::UIApplicationWillResignActiveNotification, nullptr,
                                      [this](const platform::Notification&) { applicationWillResignActive(); });
    activeToken_ = center.addObserver(platform::UIApplicationDidBecomeActiveNotification, nullptr,
                                      [this](const platform::Notification&) { applicationDidBecomeActive(); });
}

VQUQuillonetRotatingTipsView::~VQUQuillonetRotatingTipsView() {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(resignToken_);
    center.removeObserver(activeToken_);
    if (timer_) timer_->cancel();
}

void VQUQuillonetRotatingTipsView::layoutSubviews() {
    platform::View::layoutSubviews();
    queryLabel_->setFrame(bounds());
}

void VQUQuillonetRotatingTipsView::startAnimatingText(const platform::AttributedString& fixedText,
                                                      const platform::AttributedString& typedText) {
    sequence_.checkCalledOnValidSequence();
    if (timer_) timer_->cancel();
    timer_.reset();
    isAnimating_ = true;
    fixedText_ = fixedText;
    typedText_ = typedText;
    typedLength_ = VQUAttributedCharacters::count(typedText.string());
    shownTypedCharacters_ = 0;
    // Removal ends when this falls below 1. Five typed characters give 4, so four ticks run and
    // one character stays; a single one gives 0 and goes in the one tick there is. It is signed
    // because an empty text gives -1.
    removalCounter_ = static_cast<long>(typedLength_) - 1;
    state_ = State::Typing;
    showText();
    // While the application is inactive only the text is set; applicationDidBecomeActive starts
    // the timer.
    if (!pausedByResignActive_) startTimerForState();
}

// Leaves the shown text as it is and does not tell the delegate.
void VQUQuillonetRotatingTipsView::stopAnimating() {
    sequence_.checkCalledOnValidSequence();
    if (timer_) timer_->cancel();
    timer_.reset();
    isAnimating_ = false;
}

void VQUQuillonetRotatingTipsView::showText() {
    platform::AttributedString text = fixedText_;
    text.append(VQUAttributedCharacters::substring(typedText_, 0, shownTypedCharacters_));
    queryLabel_->setAttributedText(text);
}

void VQUQuillonetRotatingTipsView::startTimerForState() {
    if (timer_) timer_->cancel();
    timer_.reset();
    // The weak reference keeps a waiting timer from holding the view alive.
    auto tickTask = [weak = std::weak_ptr<platform::View>(shared_from_this())] {
        if (auto self = std::static_pointer_cast<VQUQuillonetRotatingTipsView>(weak.lock())) self->tick();
    };
    auto& loop = platform::RunLoop::current();
    // Holding needs a single tick, the other two repeat. A hold that was interrupted starts again
    // at its full length.
    if (state_ == State::Typing)
        timer_ = loop.schedule(kTypingInterval, tickTask, kTypingInterval);
    else if (state_ == State::Holding)
        timer_ = loop.schedule(kHoldInterval, tickTask);
    else if (state_ == State::Removing)
        timer_ = loop.schedule(kRemovalInterval, tickTask, kRemovalInterval);
}

void VQUQuillonetRotatingTipsView::tick() {
    sequence_.checkCalledOnValidSequence();
    if (state_ == State::Typing) {
        if (shownTypedCharacters_ < typedLength_) ++shownTypedCharacters_;
        showText();
        if (shownTypedCharacters_ < typedLength_) return;
        state_ = State::Holding;
        startTimerForState();
    } else if (state_ == State::Holding) {
        state_ = State::Removing;
        startTimerForState();
    } else if (state_ == State::Removing) {
        // Only typed characters are removed; the fixed part stays.
        if (shownTypedCharacters_ > 0) --shownTypedCharacters_;
        --removalCounter_;
        showText();
        if (removalCounter_ >= 1) return;
        if (timer_) timer_->cancel();
        timer_.reset();
        isAnimating_ = false;
        state_ = State::Idle;
        // Told last, when the view is already idle, so that the delegate can start the next text
        // from within the call.
        if (auto delegate = delegate_.lock()) delegate->rotatingTipsViewDidFinishAnimating(*this);
    }
}

void VQUQuillonetRotatingTipsView::applicationWillResignActive() {
    if (!isAnimating_) return;
    if (timer_) timer_->cancel();
    timer_.reset();
    pausedByResignActive_ = true;
}

void VQUQuillonetRotatingTipsView::applicationDidBecomeActive() {
    if (!pausedByResignActive_) return;
    pausedByResignActive_ = false;
    if (isAnimating_) startTimerForState();
}
