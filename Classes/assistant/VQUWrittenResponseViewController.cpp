/*
 * Slides a panel down from the top edge, in its own window above the status bar, with the
 * transcription and the assistant's answer. The static calls work on one overlay slot; the root
 * controller of its window owns the rows, timer and observers. Showing runs through view loading,
 * a single layout above the edge and a slide down that arms the closing timer. Timer, end of
 * speech, taps, outside touches, upward pans and session timeout lead to dismissAnimated, which
 * acts once per controller and empties the slot only if its own window is still there.
 */
#include "Classes/assistant/VQUWrittenResponseViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/VQUTextToSpeech.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTrace.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace {

using platform::Rect;

// Shared by successive overlays. Showing a new answer does not touch heldOpen, so a hold set
// earlier applies to that one as well. After a dismissal shown turns false only when the closing
// animation has ended.
struct OverlayState {
    std::shared_ptr<VQUWrittenResponseWindow> currentWindow;
    bool shown = false;
    bool heldOpen = false;
};

OverlayState& overlay() {
    static OverlayState state;
    return state;
}

[[maybe_unused]] const bool kOverlayResetRegistered =
    platform::ResetRegistry::add(&VQUWrittenResponseViewController::resetForTesting);

// Finds the controller through the window, so there is no second pointer to keep in step. The
// result is null without a window or with a root of another type, and callers test for that.
std::shared_ptr<VQUWrittenResponseViewController> shownController() {
    auto& window = overlay().currentWindow;
    return window ? std::dynamic_pointer_cast<VQUWrittenResponseViewController>(window->rootViewController()) : nullptr;
}

// Compares with exactly 44 points; a bar of 20, for example, gets the plain layout in which the
// first row's content starts at 0.
bool tallStatusBar() { return platform::Screen::statusBarHeight() == 44; }

platform::ColorPtr hexColor(const char* hex) { return appearanceColorCache()->colorWithRGBAHex(hex); }

// Describes a label with a single segment. Measuring a row and making its label both come through
// here, so they agree on font and insets.
std::shared_ptr<VQUSegmentedLabel::Attributes> rowAttributes(const platform::FontPtr& font, long maxLines) {
    return std::make_shared<VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{
        std::make_shared<VQUSegmentedLabelAttributes>(font, platform::EdgeInsets{}, 1u, maxLines, true, 0.0)});
}

bool speaking() { return VQUTextToSpeech::sharedInstance()->isSpeaking(); }

} // namespace

// The texts are set before the window gets its root, because layout decides from them which rows
// exist. The screen for logging may be null: then no events are logged and no page insets are
// moved.
void VQUWrittenResponseViewController::showWrittenResponse(const std::optional<std::string>& transcription,
                                                           const std::optional<std::string>& writtenResponse,
                                                           const platform::ViewControllerPtr& viewControllerForLogging) {
    // The overlay it replaces goes at once, with its timer and observers.
    if (auto previous = shownController()) previous->tearDown();
    if (overlay().currentWindow) overlay().currentWindow->setHidden(true);
    auto controller = std::make_shared<VQUWrittenResponseViewController>();
    controller->transcriptionText_ = transcription;
    controller->writtenResponseText_ = writtenResponse;
    controller->viewControllerForLogging_ = viewControllerForLogging;
    auto window = std::make_shared<VQUWrittenResponseWindow>(platform::Screen::bounds());
    overlay().currentWindow = window;
    // The slot owns the window and the window owns the controller, so the way back is a weak
    // pointer. A strong one would form a cycle and keep both alive.
    controller->ownWindow_ = window;
    window->setDelegate(controller);
    window->setBackgroundColor(platform::Color::clearColor());
    window->setRootViewController(controller);
    window->setWindowLevel(platform::Window::kWindowLevelStatusBar + 1.0);
    window->setHidden(false);
    controller->view()->setFrame(platform::Screen::bounds());
    overlay().shown = true;
    // The overlay is named by the answer it shows.
    controller->setTitle(writtenResponse.value_or(""));
    platform::ScreenTrace::screenShown(platform::ScreenTrace::Way::Presented, *controller);
}

// Has no effect when no overlay is up. Otherwise the rows are measured again, and an absent text
// takes the answer row away.
void VQUWrittenResponseViewController::updateWrittenResponse(const std::optional<std::string>& text) {
    auto controller = shownController();
    if (!controller) return;
    controller->writtenResponseText_ = text;
    controller->reloadData();
}

void VQUWrittenResponseViewController::dismissWrittenResponse() {
    if (auto controller = shownController()) controller->dismissAnimated(true);
}

bool VQUWrittenResponseViewController::writtenResponseShown() { return overlay().shown; }

// A timer that ran out during the hold did not close the overlay, so the release has to do it. If
// the timer is still running or the voice is still speaking, the release does nothing and their
// own handlers close the overlay later.
void VQUWrittenResponseViewController::setHeldOpen(bool held) {
    overlay().heldOpen = held;
    auto controller = shownController();
    if (held || !controller) return;
    controller->mainThread_.checkCalledOnValidSequence();
    if (controller->isDueToClose()) controller->dismissAnimated(true);
}

std::shared_ptr<VQUWrittenResponseWindow> VQUWrittenResponseViewController::currentWindow() { return overlay().currentWindow; }

void VQUWrittenResponseViewController::resetForTesting() {
    // Torn down before the slot is emptied, so no timer or observer reaches into the next test.
    if (auto controller = shownController()) controller->tearDown();
    overlay() = {};
}

VQUWrittenResponseViewController::VQUWrittenResponseViewController()
    : labelFont_(VQUIAppearanceFactory::writtenResponseTranscriptionFont()) {}

VQUWrittenResponseViewController::~VQUWrittenResponseViewController() { tearDown(); }

unsigned VQUWrittenResponseViewController::supportedInterfaceOrientations() const {
    return platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? 30 : 6;
}

// May run repeatedly: replacing, dismissing and destroying all come here, and a second run finds
// the pointers already empty. It stops callbacks only; hiding the window is left to the caller.
void VQUWrittenResponseViewController::tearDown() {
    if (dismissTimer_) dismissTimer_->cancel();
    dismissTimer_.reset();
    speechObserver_.reset();
    timeoutObserver_.reset();
}

void VQUWrittenResponseViewController::viewDidLoad() {
    mainThread_.checkCalledOnValidSequence();
    auto& center = platform::NotificationCenter::defaultCenter();
    // The closures hold the controller weakly, since it owns the observers and views that store
    // them and would otherwise never be freed. shared_from_this requires that a shared_ptr owns
    // the controller, as in showWrittenResponse.
    std::weak_ptr<VQUWrittenResponseViewController> weak =
        std::static_pointer_cast<VQUWrittenResponseViewController>(shared_from_this());
    speechObserver_ =
        platform::ScopedObserver(center, center.addObserver(VQUTextToSpeech::kVQUTextToSpeechStateChangedNotification, nullptr,
                                                            [weak](const platform::Notification&) {
                                                                if (auto self = weak.lock()) self->speechStateChanged();
                                                            }));
    timeoutObserver_ = platform::ScopedObserver(
        center, center.addObserver(kAppSessionTimedOutNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->appSessionTimedOut();
        }));
    blackGradient_ = std::make_shared<platform::GradientView>(Rect{});
    blackGradient_->setGradient(
        {platform::Color::colorWithWhite(0, 1), platform::Color::colorWithWhite(0, 1), platform::Color::clearColor()},
        {0, 0.29, 1}, {0.5, 0}, {0.5, 1});
    // Starts invisible behind the panel and takes no touches; viewDidAppear fades it in.
    blackGradient_->setAlpha(0);
    blackGradient_->setUserInteractionEnabled(false);
    view()->insertSubview(blackGradient_, 0);
    tableView_ = std::make_shared<platform::View>(Rect{0, 0, view()->bounds().width(), 0});
    tableView_->setBackgroundColor(platform::Color::clearColor());
    view()->addSubview(tableView_);
    // Both rows are made here whatever texts exist, and reloadData puts only the needed ones into
    // the panel. Later methods can therefore look into either row without a null test.
    editTranscriptionCell_ = makeCell(true);
    writtenResponseCell_ = makeCell(false);
    peakView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("ic_quillonet_voice_reponse_overlay_peak"));
    tableView_->addSubview(peakView_);
    pan_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Pan, tableView_);
    pan_->setAction([weak](platform::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->panGesture(recognizer);
    });
}

// A row: its background (tag 1), its button (tag 2) and, for the transcription, the text view
// that edits it (tag 4) and a close button; the label (tag 3) is made when the row is laid out.
platform::ViewPtr VQUWrittenResponseViewController::makeCell(bool transcription) {
    std::weak_ptr<VQUWrittenResponseViewController> weak =
        std::static_pointer_cast<VQUWrittenResponseViewController>(shared_from_this());
    auto cell = std::make_shared<platform::View>(Rect{});
    auto background = std::make_shared<platform::ImageView>(Rect{});
    background->setTag(backgroundImageViewTag);
    background->setBackgroundColor(hexColor("222222"));
    background->setBorderColor(hexColor("000000"));
    background->setBorderWidth(1);
    background->setCornerRadius(6);
    cell->addSubview(background);
    auto button = std::make_shared<platform::Button>(Rect{0, 0, 44, 44});
    button->setTag(actionButtonTag);
    cell->addSubview(button);
    if (transcription) {
        button->setTitle("Edit", platform::ControlStateNormal);
        button->setTitleColor(hexColor("cccccc"), platform::ControlStateNormal);
        button->titleLabel()->setFont(labelFont_);
        button->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->editButtonTapped();
            },
            platform::ControlEventTouchUpInside);
        auto text = std::make_shared<platform::TextView>(Rect{});
        text->setTag(textFieldTag);
        // The text view lies invisible in the row until editButtonTapped swaps it with the label
        // and the Edit button.
        text->setAlpha(0);
        text->setDelegate(weak);
        cell->addSubview(text);
        // This button has no tag, so layoutCell reaches it through closeButton_. Only the
        // transcription row makes one.
        auto close = closeButton_ = std::make_shared<platform::Button>(Rect{0, 0, 44, 44});
        close->setTitle("\u2715", platform::ControlStateNormal);
        close->setTitleColor(hexColor("cccccc"), platform::ControlStateNormal);
        close->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->dismissButtonTapped();
            },
            platform::ControlEventTouchUpInside);
        cell->addSubview(close);
    } else {
        button->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = weak.lock()) self->quilloButtonTapped();
            },
            platform::ControlEventTouchUpInside);
    }
    return cell;
}

// Both texts give 2 rows, or 1 while editing, when the answer is left out. With neither text the
// count is 0 and the panel stays without rows.
int VQUWrittenResponseViewController::numberOfSections() const {
    return (transcriptionText_ ? 1 : 0) + (writtenResponseText_ && !editMode_ ? 1 : 0);
}

// The numbering depends on the content: section 0 is the transcription if there is one, else the
// answer. An empty transcription string still counts as present.
bool VQUWrittenResponseViewController::isTranscriptionSection(int section) const { return transcriptionText_ && section == 0; }

double VQUWrittenResponseViewController::heightForRowInSection(int section) const {
    const bool transcription = isTranscriptionSection(section);
    const auto& text = transcription ? transcriptionText_ : writtenResponseText_;
    const double width = (tableView_ ? tableView_->bounds().width() : platform::Screen::bounds().width()) -
                         segmentedLabelLeftPadding - segmentedLabelRightPadding;
    const double required = VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(
        *rowAttributes(labelFont_, transcription ? 100 : 3), {text.value_or("")}, width);
    // Under a tall bar the first row gets 44 - 9 = 35 points more and its minimum rises from 83 to
    // 127. Text that needs 60 points with its padding gives max(127, 95) = 127 there and max(83,
    // 60) = 83 elsewhere; text that needs 100 gives 135 and 100.
    const bool firstUnderTallBar = section == 0 && tallStatusBar();
    const double computed = required + 2 * segmentedLabelTopBottomPadding + (firstUnderTallBar ? 44 - 9 : 0);
    return std::max(firstUnderTallBar ? 127.0 : 83.0, computed);
}

void VQUWrittenResponseViewController::layoutCell(const platform::ViewPtr& cell, int section, double y) {
    const bool transcription = isTranscriptionSection(section);
    const double width = tableView_->bounds().width();
    const double height = heightForRowInSection(section);
    // Only the content moves down below the status bar. The background keeps its full height from
    // 0, so the strip behind the bar is filled too.
    const double top = section == 0 && tallStatusBar() ? 44 : 0;
    cell->setFrame({0, y, width, height});
    cell->viewWithTag(backgroundImageViewTag)->setFrame({0, 0, width, height});
    // The label is made on the row's first layout and found by its tag afterwards, so a reload
    // changes its text instead of stacking a second label.
    auto label = std::dynamic_pointer_cast<VQUSegmentedLabel>(cell->viewWithTag(segmentedLabelTag));
    if (!label) {
        label = VQUSegmentedLabel::create({}, rowAttributes(labelFont_, transcription ? 10 : 3), 0);
        label->setTag(segmentedLabelTag);
        // Only shown: the transcription's text runs over its row's Edit button, which takes the tap.
        label->setUserInteractionEnabled(false);
        cell->addSubview(label);
    }
    // Placed on every layout: the row's width and the status bar may have changed since.
    const double labelWidth =
        width - (transcription ? 2 * segmentedLabelLeftPadding : segmentedLabelLeftPadding + segmentedLabelRightPadding);
    label->setFrame({segmentedLabelLeftPadding, top, labelWidth, height - top});
    // The label may have no segment at index 0, hence the test before text and colour are set.
    auto first = label->labelAtIndex(0);
    if (first) {
        first->setText(transcription ? "\"" + transcriptionText_.value_or("") + "\"" : writtenResponseText_.value_or(""));
        first->setTextColor(hexColor(transcription ? "fb9a34" : "cccccc"));
    }
    auto button = cell->viewWithTag(actionButtonTag);
    if (transcription) {
        // Centred in the part below the status bar: in a row 127 high with top 44, y is 44 + (127
        // - 44 - 44) / 2 = 63.5. In a row 375 wide the close button runs from 331 to the right
        // edge.
        button->setFrame({width - 86, top + (height - top - 44) / 2, 44, 44});
        closeButton_->setFrame({width - 44, top + (height - top - 44) / 2, 44, 44});
        if (auto text = std::dynamic_pointer_cast<platform::TextView>(cell->viewWithTag(textFieldTag))) {
            text->setFrame({segmentedLabelLeftPadding, segmentedLabelTopBottomPadding, width - 2 * segmentedLabelLeftPadding,
                            height - top - 2 * segmentedLabelTopBottomPadding});
            text->setText(transcriptionText_.value_or(""));
            text->setFont(labelFont_);
        }
    } else {
        const Rect labelFrame = label->frame();
        // Centred on the label by taking off half of its 44 points: with a label from 0 to 83, y
        // is 41.5 - 22 = 19.5. The right edge ends 22 points before the row's.
        button->setFrame({width - 66, labelFrame.y() + labelFrame.height() / 2 - 22, 44, 44});
        // The image depends on whether the voice is speaking, so a layout brings it up to date as
        // a state change does.
        updateActionButton();
    }
}

void VQUWrittenResponseViewController::reloadData() {
    // Rows are first made when the panel has its width.
    if (!tableView_ || tableView_->bounds().width() <= 0) return;
    double y = 0;
    // Both rows come out first, so one that lost its text or is hidden by editing does not stay
    // behind.
    editTranscriptionCell_->removeFromSuperview();
    writtenResponseCell_->removeFromSuperview();
    peakView_->setHidden(true);
    // Here y runs down the panel and ends as its height. Two rows of 83 and the 10-point peak
    // under the answer give 176 plus twice sectionPadding.
    for (int section = 0; section < numberOfSections(); ++section) {
        y += sectionPadding;
        const bool transcription = isTranscriptionSection(section);
        const auto& cell = transcription ? editTranscriptionCell_ : writtenResponseCell_;
        tableView_->addSubview(cell);
        layoutCell(cell, section, y);
        y += cell->frame().height();
        if (!transcription) {
            peakView_->setHidden(false);
            peakView_->setFrame({tableView_->bounds().width() - 46, y, 17, 10});
            y += 10;
        }
    }
    // Only the height changes. Position stays as it is, so a reload does not undo a slide or a
    // drag.
    const Rect frame = tableView_->frame();
    tableView_->setFrame({frame.x(), frame.y(), frame.width(), y});
}

void VQUWrittenResponseViewController::viewDidLayoutSubviews() {
    // The gradient is solid black down to 0.29 of its height, about 51 of the 175 points, and then
    // fades to clear.
    blackGradient_->setFrame({0, 0, view()->bounds().width(), 175});
    // Runs once, because a later pass would throw a panel that has come down back above the edge.
    // A pass without a width leaves the flag unset, so the next one tries again.
    if (tableViewLayedOutOnce_ || view()->bounds().width() <= 0) return;
    // The rows are made at the view's final width, just above the top edge.
    tableView_->setFrame({0, 0, view()->bounds().width(), 0});
    reloadData();
    // Moved up by its own height: a panel of 200 points goes to y = -200, with its lower edge on
    // the screen's top. This needs the height that reloadData has just set.
    tableView_->setFrame({0, -tableView_->frame().height(), view()->bounds().width(), tableView_->frame().height()});
    tableViewLayedOutOnce_ = true;
}

void VQUWrittenResponseViewController::viewDidAppear(bool) {
    // The rows are laid out before they come down.
    view()->layoutIfNeeded();
    // The y at which only the last transcriptionCellPixelsToShowFromBottom points of the first row
    // would show. The slide below ends at 0, not here; panGesture uses this value as the far end
    // of its fade. With a single row it is 0, which turns that fade off.
    initialTableViewY_ = transcriptionText_ && writtenResponseText_
                             ? -(sectionPadding + heightForRowInSection(0) - transcriptionCellPixelsToShowFromBottom)
                             : 0;
    std::weak_ptr<VQUWrittenResponseViewController> weak =
        std::static_pointer_cast<VQUWrittenResponseViewController>(shared_from_this());
    platform::View::animateWithDuration(kAnimationDuration, [weak] {
        if (auto self = weak.lock()) self->blackGradient_->setAlpha(1);
    });
    platform::View::animateWithDuration(
        kAnimationDuration,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            const Rect frame = self->tableView_->frame();
            self->tableView_->setFrame({frame.x(), 0, frame.width(), frame.height()});
            self->view()->setBackgroundColor(
                platform::Color::colorWithWhite(0, initialBackgroundAlpha + maxBackgroundAlphaDelta));
            // Comes after the frame is set, since the insets are worked out from the panel's lower
            // edge.
            self->adjustUnderlyingPageInsets();
        },
        [weak](bool) {
            auto self = weak.lock();
            // A dismissal can begin while the panel is still sliding in; no timer may be armed
            // then. Otherwise the time counts from the end of the slide, so the slide takes
            // nothing from the reading time.
            if (!self || self->dismissing_) return;
            self->cameDown_ = true;
            self->dismissTimer_ = platform::DispatchQueue::main()->after(kDismissDelay, [weak] {
                if (auto s = weak.lock()) s->dismissTimerFired();
            });
        });
}

void VQUWrittenResponseViewController::viewWillDisappear(bool) {
    if (dismissTimer_) dismissTimer_->cancel();
    dismissTimer_.reset();
}

// timeUp_ records that the time is over even when speech or a hold keeps the panel open. If the
// timer fires in mid-sentence, nothing closes now; at the end of speech speechStateChanged finds
// no timer and dismisses.
void VQUWrittenResponseViewController::dismissTimerFired() {
    dismissTimer_.reset();
    timeUp_ = true;
    if (!speaking() && !overlay().heldOpen) dismissAnimated(true);
}

// heldOpen is not part of this test, because setHeldOpen asks only after it has cleared the flag.
bool VQUWrittenResponseViewController::isDueToClose() const { return cameDown_ && !dismissing_ && timeUp_ && !speaking(); }

void VQUWrittenResponseViewController::speechStateChanged() {
    updateActionButton();
    const bool talking = speaking();
    logUIEvent(talking ? "quillonetResponseMute" : "quillonetStart", "display");
    // While the timer is pending, the end of speech does not close the panel, so a short answer
    // stays up for the full delay and dismissTimerFired decides.
    if (!talking && !dismissTimer_ && !overlay().heldOpen) dismissAnimated(true);
}

void VQUWrittenResponseViewController::appSessionTimedOut() { dismissAnimated(false); }

void VQUWrittenResponseViewController::updateActionButton() {
    auto button = std::dynamic_pointer_cast<platform::Button>(writtenResponseCell_->viewWithTag(actionButtonTag));
    // The lookup gives a plain view, so the cast is tested before the button's image and tint are
    // set.
    if (!button) return;
    const bool talking = speaking();
    button->setImage(platform::Image::imageNamed(talking ? "ic_btn_voice_response" : "ic_btn_voice_search"),
                     platform::ControlStateNormal);
    button->setTintColor(talking ? platform::Color::colorWithRed(44 / 255.0, 138 / 255.0, 211 / 255.0, 1) : nullptr);
}

// The button has two roles. During speech a tap only stops the voice and leaves the panel open; in
// silence it starts a new search and closes the panel.
void VQUWrittenResponseViewController::quilloButtonTapped() {
    if (speaking()) {
        VQUTextToSpeech::sharedInstance()->stopSpeakingAtBoundary();
        logUIEvent("quillonetResponseMute", "tap");
        return;
    }
    VQDQuilloManager::sharedInstance()->startSearchFromView(writtenResponseCell_->viewWithTag(actionButtonTag),
                                                            QuilloActivationType::button);
    std::weak_ptr<VQUWrittenResponseViewController> weak =
        std::static_pointer_cast<VQUWrittenResponseViewController>(shared_from_this());
    // Put off to a later turn of the main queue, so the search starts while the button handed to
    // it is still in the panel.
    platform::DispatchQueue::main()->after(0, [weak] {
        if (auto self = weak.lock()) self->dismissAnimated(true);
    });
}

void VQUWrittenResponseViewController::dismissButtonTapped() { dismissAnimated(true); }

void VQUWrittenResponseViewController::editButtonTapped() {
    // Set before the reload inside the animation, where numberOfSections then leaves out the
    // answer row and the panel shrinks to the transcription.
    editMode_ = true;
    std::weak_ptr<VQUWrittenResponseViewController> weak =
        std::static_pointer_cast<VQUWrittenResponseViewController>(shared_from_this());
    platform::View::animateWithDuration(
        0.35,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            const auto& cell = self->editTranscriptionCell_;
            cell->viewWithTag(actionButtonTag)->setAlpha(0);
            // The label exists only after the row's first layout, hence the test; the button and
            // the text view are made together with the row.
            if (auto label = cell->viewWithTag(segmentedLabelTag)) label->setAlpha(0);
            cell->viewWithTag(textFieldTag)->setAlpha(1);
            self->reloadData();
            self->view()->setBackgroundColor(platform::Color::blackColor());
        },
        [weak](bool) {
            // Focus is taken when the animation has ended and the text view is fully visible.
            if (auto self = weak.lock()) (void)self->editTranscriptionCell_->viewWithTag(textFieldTag)->becomeFirstResponder();
        });
}

bool VQUWrittenResponseViewController::textViewShouldChangeTextInRange(platform::TextView&, platform::TextRange,
                                                                       const std::string& replacement) {
    // A lone line break, as the return key sends it, ends the editing: it closes the overlay and
    // is kept out of the text. Longer text that merely contains a line break is accepted.
    if (replacement != "\n") return true;
    dismissAnimated(true);
    return false;
}

void VQUWrittenResponseViewController::writtenResponseWindowDidReceiveTouchOutside() { dismissAnimated(true); }

void VQUWrittenResponseViewController::panGesture(platform::GestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    if (state == platform::GestureState::Changed) {
        const Rect moved = tableView_->frame();
        // Adds only the movement since the last call, because the translation is set back to zero
        // below. A finger that moves 5 and then 7 points shifts the panel by 12; without that
        // reset it would be 5 + 12 = 17.
        tableView_->setFrame({moved.x(), moved.y() + recognizer.translationInView().y, moved.width(), moved.height()});
        recognizer.setTranslation({0, 0});
        // The panel may be pushed up but not pulled below the top edge, so a positive y is set
        // back to 0.
        if (tableView_->frame().y() > 0) {
            const Rect frame = tableView_->frame();
            tableView_->setFrame({frame.x(), 0, frame.width(), frame.height()});
            recognizer.setEnabled(false);
            recognizer.setEnabled(true);
        }
        adjustUnderlyingPageInsets();
        if (transcriptionText_ && writtenResponseText_ && initialTableViewY_ != 0) {
            // Dims the background by how far the panel is down. With initialTableViewY_ at -60, y
            // = 0 gives 1, y = -30 gives 0.5 and y = -60 gives 0; at -90 the result of -0.5 is
            // clamped to 0. The test for 0 above prevents a division by zero.
            const double fraction = std::clamp((initialTableViewY_ - tableView_->frame().y()) / initialTableViewY_, 0.0, 1.0);
            view()->setBackgroundColor(
                platform::Color::colorWithWhite(0, initialBackgroundAlpha + fraction * maxBackgroundAlphaDelta));
        }
        return;
    }
    // A cancelled drag is settled like a finished one, so the panel does not stay halfway.
    if (state != platform::GestureState::Ended && state != platform::GestureState::Cancelled) return;
    // Only the speed at release counts, not the position. A finger that rests or moves up
    // dismisses; a downward one brings the panel back to the top edge.
    if (!(recognizer.velocityInView().y > 0)) return dismissAnimated(true);
    std::weak_ptr<VQUWrittenResponseViewController> weak =
        std::static_pointer_cast<VQUWrittenResponseViewController>(shared_from_this());
    platform::View::animateWithDuration(
        0.3,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            const Rect frame = self->tableView_->frame();
            self->tableView_->setFrame({frame.x(), 0, frame.width(), frame.height()});
            self->adjustUnderlyingPageInsets();
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            if (auto window = self->ownWindow_.lock()) window->setAllowTouchesToPassthrough(false);
            self->logUIEvent("quillonetTranscription", "display");
        });
}

void VQUWrittenResponseViewController::dismissAnimated(bool animated) {
    mainThread_.checkCalledOnValidSequence();
    // Several triggers can come close together, such as a tap and the timer. The first one wins
    // and the rest return here.
    if (dismissing_) return;
    dismissing_ = true;
    (void)view()->endEditing(true);
    // Dropped before the voice is stopped: the stop leads to a state change, and its handler would
    // log an event and redraw the button of a panel that is leaving.
    speechObserver_.reset();
    VQUTextToSpeech::sharedInstance()->stopSpeakingAtBoundary();
    // The page gets its insets back before the animation starts, whatever position the panel has.
    adjustUnderlyingPageInsets(true);
    std::weak_ptr<VQUWrittenResponseViewController> weak =
        std::static_pointer_cast<VQUWrittenResponseViewController>(shared_from_this());
    platform::View::animateWithDuration(
        animated ? kAnimationDuration : 0,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            const Rect frame = self->tableView_->frame();
            self->tableView_->setFrame({frame.x(), -self->tableView_->bounds().height(), frame.width(), frame.height()});
            self->view()->setBackgroundColor(platform::Color::clearColor());
            self->blackGradient_->setHidden(true);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->tearDown();
            // Only this overlay's own window: a newer one may have taken the slot meanwhile.
            auto window = self->ownWindow_.lock();
            if (window) window->setHidden(true);
            if (window && overlay().currentWindow == window) {
                overlay().shown = false;
                // This may give up the last lasting hold on the window and its controller; the
                // local pointers keep both alive until the closure returns.
                overlay().currentWindow.reset();
            }
        });
}

// Moves the page's table below the panel, and with reset back to the top. Does nothing unless the
// screen underneath is a generic page with a page controller and a table, and leaves chart lists
// alone.
void VQUWrittenResponseViewController::adjustUnderlyingPageInsets(bool reset) {
    auto page = std::dynamic_pointer_cast<VQUGenericPageViewController>(viewControllerForLogging_);
    auto pageController = page ? page->pageController() : nullptr;
    if (!pageController) return;
    auto attributes = pageController->pageAttributes();
    if (attributes && attributes->pageType() == VQFPageTypeChartList) return;
    auto presenter = pageController->cardPresenterView();
    auto table = presenter ? presenter->tableView() : nullptr;
    if (!table || !tableView_->superview()) return;
    double bottom = 0;
    if (!reset) {
        const Rect frame = tableView_->frame();
        // The lower edge is converted from the panel's parent to the presenter's coordinates, as
        // the two need not start at the same height.
        bottom = tableView_->superview()->convertPointToView({frame.x(), frame.y() + frame.height()}, presenter.get()).y;
    }
    // Inset and offset go together: for a lower edge at 180 the inset is 180 and the offset -180,
    // so the first content starts right under the panel. Each call thus also scrolls the table to
    // its start.
    table->setContentInset({bottom, 0, 0, 0});
    table->setContentOffset({0, -bottom});
}

void VQUWrittenResponseViewController::logUIEvent(const std::string& element, const std::string& impression) {
    const auto screen = viewControllerForLogging_;
    if (!screen) return;
    // A missing page or item text is logged as an empty Value, whereas a missing content type
    // below becomes an empty string, so those keys still carry text.
    auto optional = [](const std::optional<std::string>& text) { return text ? platform::Value(*text) : platform::Value(); };
    platform::Dictionary extra{{"quillonetContentType", platform::Value(quillonetContentType(*screen).value_or(""))},
                               {"quillonetSubContentType", platform::Value(quillonetSubContentType(*screen).value_or(""))},
                               {"quillonetCommandType", platform::Value("ShowQuilloResult")}};
    LOG_GAEvent_UiEvent::logPageName(optional(logGAEventPageIdentity(*screen)), platform::Value(element),
                                     platform::Value(impression), optional(logPageItemIDType(*screen)),
                                     optional(logPageItemID(*screen)), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, &extra);
}
