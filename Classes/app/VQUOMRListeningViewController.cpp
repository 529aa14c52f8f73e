/*
 * Draws a running search as a pulsing ring with two lines of text, polling the run instead of
 * being called by it. viewDidLoad starts a timer whose tick reads the run's transaction, moves the
 * state on through showState, then sizes the ring from the meter's peak. The poll goes from
 * Listening to Searching, or from either to one of the two failure states, and stays there. The
 * screen ends through closeForAnswer, which reports to nobody, or through a close by the user,
 * which hands the state of that moment to the closed handler once.
 */
#include "Classes/app/VQUOMRListeningViewController.h"

#include "Classes/recognition/VQDAudioLevelMeter.h"
#include "Classes/recognition/VQRecognitionRun.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/BackKeyDismissal.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenTrace.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

const platform::Rect kScreen{0, 0, 375, 667};
// The ring sits in the middle of what the tab bar leaves free.
constexpr double kRingCentreY = 290;
constexpr double kRingRadius = 64;
constexpr double kCoreRadius = 40;
// The level that fills the ring out: a peak this far below full scale is silence.
constexpr double kQuietDecibels = -60;

std::string text(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

// The square frame around the ring's centre; with the same number as corner radius the view shows
// as a circle. For 64: x = 187.5 - 64 = 123.5, y = 290 - 64 = 226, side 128.
platform::Rect circle(double radius) { return {kScreen.midX() - radius, kRingCentreY - radius, 2 * radius, 2 * radius}; }

} // namespace

VQUOMRListeningViewController::VQUOMRListeningViewController(std::shared_ptr<VQRecognitionRun> run,
                                                             std::shared_ptr<VQDAudioLevelMeter> meter)
    : run_(std::move(run)), meter_(std::move(meter)) {
    setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
}

VQUOMRListeningViewController::~VQUOMRListeningViewController() {
    // The timer runs on the main run loop, so it is cancelled here too, for a screen that goes
    // away without viewDidDisappear.
    if (ticker_) ticker_->cancel();
}

void VQUOMRListeningViewController::loadView() {
    auto root = std::make_shared<platform::View>(kScreen);
    root->setBackgroundColor(VQUIAppearanceFactory::omrListeningColorAdBackground());
    root->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);

    ring_ = std::make_shared<platform::View>(circle(kRingRadius));
    ring_->setCornerRadius(kRingRadius);
    ring_->setBorderWidth(3);
    ring_->setBorderColor(VQUIAppearanceFactory::globalTintColor());
    root->addSubview(ring_);
    core_ = std::make_shared<platform::ImageView>(circle(kCoreRadius));
    core_->setImage(platform::Image::imageNamed("varnello-mic-icon"));
    root->addSubview(core_);

    title_ = std::make_shared<platform::Label>(platform::Rect{24, 400, kScreen.width() - 48, 44});
    title_->setFont(VQUIAppearanceFactory::omrListeningFontTitleLabel());
    title_->setTextColor(platform::Color::whiteColor());
    title_->setTextAlignment(platform::TextAlignment::Center);
    root->addSubview(title_);
    subtitle_ = std::make_shared<platform::Label>(platform::Rect{32, 448, kScreen.width() - 64, 60});
    subtitle_->setFont(VQUIAppearanceFactory::omrListeningFontSubtitleLabel());
    subtitle_->setTextColor(VQUIAppearanceFactory::omrListeningColorLabel());
    subtitle_->setTextAlignment(platform::TextAlignment::Center);
    subtitle_->setNumberOfLines(3);
    root->addSubview(subtitle_);

    close_ = std::make_shared<platform::Button>(platform::Rect{kScreen.width() - 56, 28, 44, 44}, platform::ButtonType::Custom);
    close_->setImage(platform::Image::imageNamed("icon-navigationbar-x"), platform::ControlStateNormal);
    root->addSubview(close_);
    setView(root);
}

void VQUOMRListeningViewController::viewDidLoad() {
    sequence_.checkCalledOnValidSequence();
    platform::ViewController::viewDidLoad();
    // The screen owns the button that keeps this callback, so a strong pointer in it would make a
    // cycle and the screen would never be destroyed.
    std::weak_ptr<VQUOMRListeningViewController> weak =
        std::static_pointer_cast<VQUOMRListeningViewController>(shared_from_this());
    close_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->closeTapped();
        },
        platform::ControlEventTouchUpInside);
    // The back key closes the screen itself; what the close means follows.
    platform::BackKeyDismissal::setHandler(shared_from_this(), [weak] {
        if (auto self = weak.lock()) self->userClosed();
    });
    showState(state_);
    ticker_ = platform::RunLoop::main().schedule(
        kTick,
        [weak] {
            if (auto self = weak.lock()) self->tick();
        },
        kTick, this);
}

void VQUOMRListeningViewController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    if (ticker_) ticker_->cancel();
}

void VQUOMRListeningViewController::showState(State state) {
    sequence_.checkCalledOnValidSequence();
    state_ = state;
    // Before loading there are no labels to fill. The state is kept and viewDidLoad shows it, as
    // with the NoMicrophone that listen() sets before it presents the screen.
    if (!isViewLoaded()) return;
    switch (state) {
    case State::Listening:
        title_->setText(text("mainButtonListeningTextKey"));
        subtitle_->setText(text("mainButtonTopTextKey"));
        break;
    case State::Searching:
        title_->setText(text("mainButtonSearchingTextKey"));
        // Cleared, or the hint from Listening would stay under the new title.
        subtitle_->setText(std::string());
        break;
    case State::NoMicrophone:
        title_->setText(text("microphoneBlockScreenMessageTitle"));
        subtitle_->setText(text("microphoneAccessWarning"));
        break;
    case State::Unreachable:
        title_->setText(text("searchFailureCouldNotConnectAlertTitleStringKey"));
        subtitle_->setText(text("searchFailureCouldNotConnectAlertMessageStringKey"));
        break;
    }
    // The screen's title is what it says; a change once on screen is told as the screen's update.
    setTitle(title_->text());
    if (view()->window()) platform::ScreenTrace::screenShown(platform::ScreenTrace::Way::Updated, *this);
    // Both looks are set in full on each call, because a caller may force any state after any
    // other and nothing of the last look may remain.
    const bool working = state == State::Listening || state == State::Searching;
    title_->setFont(working ? VQUIAppearanceFactory::omrListeningFontTitleLabel()
                            : VQUIAppearanceFactory::micRequestBlockScreenTitleFont());
    ring_->setBorderColor(working ? VQUIAppearanceFactory::globalTintColor() : VQUIAppearanceFactory::omrListeningColorLabel());
    core_->setAlpha(working ? 1 : 0.4);
}

void VQUOMRListeningViewController::tick() {
    sequence_.checkCalledOnValidSequence();
    // NoMicrophone and Unreachable are final for the poll: a retry that gets through later does
    // not bring Listening back. The empty recording is tested before the failures, so a run that
    // heard nothing and also failed is put down to the microphone.
    if (run_ && (state_ == State::Listening || state_ == State::Searching)) {
        // The transaction and its streamer may each be null; the run's own outcome is still looked
        // at then.
        const auto& transaction = run_->transaction();
        const auto streamer = transaction ? transaction->streamer() : nullptr;
        // A recording that got no audio: the microphone gave nothing, and nothing was sent.
        // A failed upload, or an attempt on its way to being tried again: the service cannot be
        // reached now.
        if (transaction && transaction->recordedNoAudio())
            showState(State::NoMicrophone);
        else if ((streamer && (streamer->error() || streamer->retrySecondsLeft())) ||
                 (run_->isDone() && run_->outcome() == VQRecognitionRun::Outcome::Failed))
            showState(State::Unreachable);
        else if (state_ == State::Listening && transaction && !transaction->isRecording())
            showState(State::Searching);
    }
    // The ring breathes while it listens and swells with the level; it rests otherwise.
    double heard = 0;
    // Maps -60 dB to 0 and full scale to 1: a peak of -30 gives (-30 + 60) / 60 = 0.5, and the
    // clamp catches peaks outside that range. Without a meter, or once the recording is over, the
    // target is 0 and the ring sinks back.
    if (meter_ && state_ == State::Listening)
        heard = std::clamp((meter_->takePeakDecibels() - kQuietDecibels) / -kQuietDecibels, 0.0, 1.0);
    // Rises fast and falls slowly. From 0, two ticks at a full peak give 0.6 and then 0.84; a
    // silent tick after that gives 0.84 * 0.85 = 0.714.
    level_ += (heard - level_) * (heard > level_ ? 0.6 : 0.15);
    double breath = 0;
    if (state_ == State::Listening || state_ == State::Searching) {
        // One breath takes 1.6 s while listening, which is 32 ticks of 0.05 s, and 0.8 s or 16
        // ticks while searching. Only the step differs between the two, so the ring does not jump
        // when the state changes; fmod keeps the phase within one turn.
        phase_ =
            std::fmod(phase_ + kTick * 2 * std::numbers::pi / (state_ == State::Listening ? 1.6 : 0.8), 2 * std::numbers::pi);
        breath = 0.05 * std::sin(phase_);
    }
    // Runs from 0.95 to 1 + 0.05 + 0.45 = 1.5. At the most the radius is 96 and the ring's lower
    // edge lies at 290 + 96 = 386, above the title that starts at 400. Frame and corner radius
    // must change together, or the ring is no longer round.
    ringScale_ = 1 + breath + 0.45 * level_;
    ring_->setFrame(circle(kRingRadius * ringScale_));
    ring_->setCornerRadius(kRingRadius * ringScale_);
    view()->setNeedsDisplay();
}

// The closed handler is left uncalled, so closing for an answer never cancels the run. closing_
// makes a second call or a late tap on the button do nothing. The back key's handler has to be
// removed as well, since it goes straight to userClosed, which does not look at closing_.
void VQUOMRListeningViewController::closeForAnswer() {
    sequence_.checkCalledOnValidSequence();
    if (closing_) return;
    closing_ = true;
    if (ticker_) ticker_->cancel();
    platform::BackKeyDismissal::setHandler(shared_from_this(), nullptr);
    if (presentingViewController()) dismissViewControllerAnimated(false);
}

// Removes the back key's handler before dismissing, so that the close is reported once, by the
// call at the end.
void VQUOMRListeningViewController::closeTapped() {
    if (closing_) return;
    closing_ = true;
    platform::BackKeyDismissal::setHandler(shared_from_this(), nullptr);
    dismissViewControllerAnimated(true);
    userClosed();
}

// The back key comes here without passing through closeTapped, so closing_ and the timer are dealt
// with here for both ways.
void VQUOMRListeningViewController::userClosed() {
    sequence_.checkCalledOnValidSequence();
    closing_ = true;
    if (ticker_) ticker_->cancel();
    // The handler is moved out before it runs, so a second close finds none. The state it gets is
    // the one shown at the close, by which listen() chooses between cancelling the search and
    // keeping what was heard.
    if (auto handler = std::exchange(closedHandler_, nullptr)) handler(state_);
}
