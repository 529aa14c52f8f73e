/*
 * Runs a voice query and the screen shown while it lasts. startSearch() gets listening going if
 * need be, then search() sends the query; its answers hop to the main queue, where
 * responseHandler_ gets each first and the panel shows partial text afterwards. The first answer
 * of another type, or a failure to start, uses the handler up. Views are built in viewDidLoad(),
 * placed in viewWillLayoutSubviews() and moved by the present and dismiss methods, with
 * buttonPresented_ telling layout where the microphone button rests. Query callbacks hold the
 * screen weakly, so an answer that outlives it is dropped.
 */
#include "QuilloSDK/QuilloListeningViewController.h"

#include "QuilloSDK/QuilloIrisView.h"
#include "QuilloSDK/QuillonetStyle.h"
#include "QuilloSDK/VQRootSafeArea.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "platform/ui/BackKeyDismissal.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <utility>

namespace {

std::optional<QuilloListeningViewController::VoiceSearch>& listeningVoiceSearchOverride() {
    static std::optional<QuilloListeningViewController::VoiceSearch> voiceSearch;
    return voiceSearch;
}

} // namespace

// Builds a new object on each call, so changing one screen's default look leaves the others alone.
// The divisor is 255.0 because 33 / 255 in integers would give 0.
std::shared_ptr<QuillonetStyle> QuilloListeningViewController::defaultStyle() {
    auto style = std::make_shared<QuillonetStyle>();
    style->setBackgroundColor(platform::Color::colorWithRed(33 / 255.0, 150 / 255.0, 243 / 255.0, 1));
    style->setBackgroundOverlayColor(platform::Color::colorWithWhite(0, 0.1));
    style->setTextColor(platform::Color::whiteColor());
    style->setUseWhiteAttribution(true);
    style->setTitleText("Speak now");
    return style;
}

void QuilloListeningViewController::setVoiceSearchForTesting(std::optional<VoiceSearch> voiceSearch) {
    listeningVoiceSearchOverride() = std::move(voiceSearch);
}

// Looks at the override on each call, so a change takes effect from the next call on. The override
// replaces the whole set, so a test must fill every function it lets the screen reach: calling an
// empty std::function throws. Setting std::nullopt brings the shared voice search back.
QuilloListeningViewController::VoiceSearch QuilloListeningViewController::voiceSearch() {
    if (listeningVoiceSearchOverride()) return *listeningVoiceSearchOverride();
    VoiceSearch shared;
    shared.state = [] { return QuilloVoiceSearch::instance()->state(); };
    shared.startListening = [](QuilloVoiceSearch::CompletionHandler completion) {
        QuilloVoiceSearch::instance()->startListeningWithCompletionHandler(std::move(completion));
    };
    shared.startSearch = [](const std::optional<platform::Dictionary>& requestInfo, const std::string& endPointURL,
                            ResponseHandler handler) {
        QuilloVoiceSearch::instance()->startSearchWithRequestInfo(requestInfo, endPointURL, std::move(handler));
    };
    shared.stopSearch = [] { QuilloVoiceSearch::instance()->stopSearch(); };
    shared.cancelSearch = [] { QuilloVoiceSearch::instance()->cancelSearch(); };
    return shared;
}

// style_ is never null after this, which viewDidLoad() and startSearch() rely on. Delegates are
// wired in viewDidLoad() instead, since shared_from_this() does not work during construction.
QuilloListeningViewController::QuilloListeningViewController(std::optional<platform::Dictionary> requestInfo,
                                                             std::string endPointURL, std::shared_ptr<QuillonetStyle> style,
                                                             ResponseHandler responseHandler)
    : style_(style ? std::move(style) : defaultStyle()), requestInfo_(std::move(requestInfo)),
      endPointURL_(std::move(endPointURL)), responseHandler_(std::move(responseHandler)) {}

// A voice search already in some state other than None goes straight to the query. From None, a
// style that forbids automatic listening fails with error 2; otherwise listening starts and the
// query follows once it succeeds. The object must be owned by a shared_ptr, or shared_from_this()
// throws.
void QuilloListeningViewController::startSearch() {
    auto search = voiceSearch();
    if (search.state() != QuilloVoiceSearchStateNone) return this->search();
    std::weak_ptr<QuilloListeningViewController> weak =
        std::static_pointer_cast<QuilloListeningViewController>(shared_from_this());
    auto fail = [weak](const platform::Error& error) {
        dispatch_main_queue([weak, error] {
            auto self = weak.lock();
            if (!self) return;
            // The handler is taken out of the member before it runs, so it cannot be called a
            // second time and hasResponseHandler() is already false inside it.
            if (auto handler = std::exchange(self->responseHandler_, nullptr))
                handler(error, QuilloVoiceSearchResponseTypeNone, {}, std::nullopt, std::nullopt);
        });
    };
    if (style_->disableAutomaticStartListening()) return fail(platform::Error(QuilloVoiceSearchErrorDomain, 2));
    search.startListening([weak, fail](const std::optional<platform::Error>& error) {
        if (error) return fail(*error);
        if (auto self = weak.lock()) self->search();
    });
}

void QuilloListeningViewController::search() {
    std::weak_ptr<QuilloListeningViewController> weak =
        std::static_pointer_cast<QuilloListeningViewController>(shared_from_this());
    voiceSearch().startSearch(requestInfo_, endPointURL_,
                              [weak](const std::optional<platform::Error>& error, QuilloVoiceSearchResponseType type,
                                     const QuilloVoiceSearchResponse& response, const std::optional<platform::Value>& dictionary,
                                     const std::optional<platform::Dictionary>& requestInfo) {
                                  // The arguments are references that may end with the callback,
                                  // so the queued block keeps copies.
                                  dispatch_main_queue([weak, error, type, response, dictionary, requestInfo] {
                                      auto self = weak.lock();
                                      if (!self) return;
                                      if (self->responseHandler_)
                                          self->responseHandler_(error, type, response, dictionary, requestInfo);
                                      // Partial answers leave the handler in place and any other
                                      // type ends the exchange. Two partials and then a final
                                      // answer make three calls; a fourth answer finds no handler.
                                      if (type != QuilloVoiceSearchResponseTypePartialTranscription) {
                                          self->responseHandler_ = nullptr;
                                          return;
                                      }
                                      // Queued once more so that the label changes after the
                                      // handler has returned. The handler may have let go of the
                                      // screen by then, hence the second lock; statusView_ is
                                      // still null if the view was never loaded.
                                      dispatch_main_queue([weak, response] {
                                          auto shown = weak.lock();
                                          auto partial = std::dynamic_pointer_cast<QuilloDataPartialTranscript>(response.object);
                                          if (shown && shown->statusView_ && partial)
                                              shown->statusView_->addTranscription(partial->partialTranscript().value_or(""));
                                      });
                                  });
                              });
}

// Leaves responseHandler_ set, so an answer that results from cancelling can still reach it. It
// does not close the screen either; that is dismissWithCompletionHandler().
void QuilloListeningViewController::cancelSearch() { voiceSearch().cancelSearch(); }

// The order of subviews matters: the cancel button covers the whole screen above the tint, and the
// panel goes on top of it, so touches on the panel are not taken as a cancel. contentView_ is
// handed to the iris and is not added to the view here.
void QuilloListeningViewController::viewDidLoad() {
    QuilloViewController::viewDidLoad();
    view()->setBackgroundColor(platform::Color::clearColor());
    contentView_ = std::make_shared<platform::View>();
    contentView_->setBackgroundColor(platform::Color::clearColor());
    backgroundView_ = std::make_shared<platform::View>();
    backgroundView_->setBackgroundColor(style_->backgroundOverlayColor());
    contentView_->addSubview(backgroundView_);

    std::weak_ptr<QuilloListeningViewController> weak =
        std::static_pointer_cast<QuilloListeningViewController>(shared_from_this());
    cancelButton_ = std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom);
    cancelButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->cancelSearch();
        },
        platform::ControlEventTouchDown);
    contentView_->addSubview(cancelButton_);

    statusView_ = QuilloListeningStatusView::create(view()->frame().width(), style_);
    statusView_->setDelegate(std::weak_ptr<QuilloListeningStatusViewDelegate>(
        std::static_pointer_cast<QuilloListeningViewController>(shared_from_this())));
    contentView_->addSubview(statusView_);

    searchButton_ = QuilloSearchButton::create(style_->ringColor());
    searchButton_->setDelegate(
        std::weak_ptr<QuilloSearchButtonDelegate>(std::static_pointer_cast<QuilloListeningViewController>(shared_from_this())));
    statusView_->addSubview(searchButton_);

    irisView_ = std::make_shared<QuilloIrisView>(contentView_);
    irisView_->setBackgroundColor(platform::Color::clearColor());
    view()->addSubview(irisView_);
}

// Rests the button on the bottom safe inset. With a panel of 206, a button of 80 and an inset of
// 34 the result is 92; without an inset the panel is 172 and the result is again 92. The -5 limit
// keeps a negative inset from pushing the button more than 5 points below the panel.
double QuilloListeningViewController::presentedButtonY() const {
    const double inset = VQRootSafeArea::rootSafeArea().bottom;
    return statusView_->bounds().height() - searchButton_->frame().height() - std::max(inset, -5.0);
}

void QuilloListeningViewController::setSearchButtonY(double y) {
    const platform::Rect frame = searchButton_->frame();
    searchButton_->setFrame({frame.x(), y, frame.width(), frame.height()});
}

void QuilloListeningViewController::viewWillLayoutSubviews() {
    QuilloViewController::viewWillLayoutSubviews();
    const platform::Rect frame = view()->frame();
    // Repeated passes with the same frame must do nothing: while the button slides in,
    // buttonPresented_ is still false and a full pass would put it back below the panel.
    if (didLayoutSubviews_ && frame == lastLayoutFrame_) return;
    didLayoutSubviews_ = true;
    const platform::Rect bounds = view()->bounds();
    for (const auto& covering : {backgroundView_, std::static_pointer_cast<platform::View>(irisView_), contentView_,
                                 std::static_pointer_cast<platform::View>(cancelButton_)})
        covering->setFrame(bounds);
    // A view placed lower in its parent loses that offset: with y 20, height 667 and a panel of
    // 172, the panel goes to 647 - 172 = 475.
    double height = frame.height();
    if (frame.y() != 0) height -= frame.y();
    const double panelHeight = statusView_->frame().height();
    statusView_->setFrame({0, height - panelHeight, frame.width(), panelHeight});
    const platform::Rect button = searchButton_->frame();
    // Uses the panel's bounds after its new frame is set, so the button is centred in the current
    // width. Until it has landed it waits just below the panel's edge.
    searchButton_->setFrame({(statusView_->bounds().width() - button.width()) / 2,
                             buttonPresented_ ? presentedButtonY() : statusView_->bounds().height(), button.width(),
                             button.height()});
    lastLayoutFrame_ = frame;
    centerIris();
}

// A view's centre is in its superview's coordinates and is converted from there. presentingPoint_
// is used as it is, so callers must give it in this screen's coordinates; it also serves when the
// presenting view has gone.
void QuilloListeningViewController::centerIris() {
    auto presenting = presentingView_.lock();
    if (presenting)
        irisView_->setCenterPoint(view()->convertPointFromView(presenting->center(), presenting->superview().get()));
    else
        irisView_->setCenterPoint(presentingPoint_);
}

void QuilloListeningViewController::presentFromView(const std::shared_ptr<platform::View>& view, Completion completion) {
    presentingView_ = view;
    presentWithCompletionHandler(std::move(completion));
}

void QuilloListeningViewController::presentFromPoint(platform::Point point, Completion completion) {
    // Forgets any earlier view, which centerIris() would otherwise prefer to the point.
    presentingView_.reset();
    presentingPoint_ = point;
    presentWithCompletionHandler(std::move(completion));
}

void QuilloListeningViewController::presentWithCompletionHandler(Completion completion) {
    // The back key closes the screen as its close button does.
    std::weak_ptr<QuilloListeningViewController> weak =
        std::static_pointer_cast<QuilloListeningViewController>(shared_from_this());
    platform::BackKeyDismissal::setOverlayHandler(shared_from_this(), [weak] {
        if (auto self = weak.lock()) self->cancelSearch();
    });
    // Layout must come first, as it gives the panel and button the frames that the animations
    // start from. centerIris() is still called below because layout skips it when the frame has
    // not changed.
    view()->layoutIfNeeded();
    statusView_->setUserInteractionEnabled(false);
    cancelButton_->setUserInteractionEnabled(false);
    centerIris();
    backgroundView_->setAlpha(0.25);
    platform::View::animateWithDuration(kOpeningDuration, [this] { backgroundView_->setAlpha(1); });
    statusView_->presentWithDuration(kOpeningDuration);
    irisView_->openWithDuration(kOpeningDuration, [completion] {
        if (completion) completion();
    });
    // The button starts 0.1 s late and takes 0.25 s, landing at about 0.35 s, shortly after the
    // 0.325 s opening. Touches on the panel and cover stay off until then, and the wait for the
    // hints starts there too. The caller's completion goes with the iris and does not wait for
    // this.
    dispatch_main_queue_after(0.1, [weak] {
        auto self = weak.lock();
        if (!self) return;
        platform::View::animateWithDuration(
            0.25, 0, 0, [self] { self->setSearchButtonY(self->presentedButtonY()); },
            [weak](bool) {
                auto landed = weak.lock();
                if (!landed) return;
                landed->statusView_->setUserInteractionEnabled(true);
                landed->cancelButton_->setUserInteractionEnabled(true);
                landed->buttonPresented_ = true;
                landed->statusView_->didPresent();
            });
    });
}

// Plays the opening backwards and hands the completion to the iris. The voice query and
// responseHandler_ are left as they are, so closing does not cancel a running query.
void QuilloListeningViewController::dismissWithCompletionHandler(Completion completion) {
    platform::View::animateWithDuration(kOpeningDuration, [this] { backgroundView_->setAlpha(0.25); });
    platform::View::animateWithDuration(0.25, 0, 0, [this] { setSearchButtonY(statusView_->bounds().height()); });
    statusView_->dismissWithDuration(kOpeningDuration);
    irisView_->closeWithDuration(kOpeningDuration, std::move(completion));
}

void QuilloListeningViewController::listeningStatusViewDidCancel(QuilloListeningStatusView&) { cancelSearch(); }

void QuilloListeningViewController::quilloSearchButtonDidPress(QuilloSearchButton& button) {
    // A press in any state but 1 or 2 does nothing.
    if (button.state() == 1)
        voiceSearch().stopSearch();
    else if (button.state() == 2)
        voiceSearch().cancelSearch();
}
