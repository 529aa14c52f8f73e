/*
 * Shows why Apple Music cannot be used yet and leads the user to the system settings or back.
 * viewDidLoad builds the labels, rows and buttons for the refused-access case, then rewrites texts
 * and drops rows when the cloud library is what is lacking. viewDidLayoutSubviews alone decides
 * the vertical positions, from the margins and from the rows that are left. Both buttons follow
 * one path: tell the delegate, log the tap, dismiss.
 */
#include "Classes/streaming/VQUAppleMusicRequirementsViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/system/Bundle.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"

using namespace platform;

namespace {

std::string requirementsText(const std::string& key) { return Bundle::mainBundle()->localizedString(key, ""); }

// The explanation of a refused access: four steps, the third its own outlet.
constexpr const char* kRequirementsStepKeys[] = {"appleMusicAccessRequiredStep1", "appleMusicAccessRequiredStep2",
                                                 "appleMusicAccessRequiredStep3", "appleMusicAccessRequiredStep4"};
// Counted from zero, so 2 is the third key; buildRows relies on the list having at least three.
constexpr std::size_t kStep3Row = 2;
constexpr double kRequirementsRowHeight = 44;
constexpr double kRequirementsSide = 24;

// Static, so the pointer handed to the logger refers to a dictionary that outlives the call.
const Dictionary& requirementsExtra() {
    static const Dictionary extra{{"streamingService", Value("applemusic")}};
    return extra;
}

} // namespace

unsigned VQUAppleMusicRequirementsViewController::supportedInterfaceOrientations() const {
    return InterfaceOrientationMaskPortrait | InterfaceOrientationMaskPortraitUpsideDown;
}

void VQUAppleMusicRequirementsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Rect screen = Screen::bounds();
    auto root = view();
    root->setFrame({0, 0, screen.size.width, screen.size.height});
    root->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    const double width = screen.size.width - 2 * kRequirementsSide;
    // The frames made here fix x, width and height only; each y of 0 is replaced when
    // viewDidLayoutSubviews places the views.
    lblTitle_ = std::make_shared<Label>(Rect(kRequirementsSide, 0, width, 56));
    lblTitle_->setText(requirementsText("appleMusicAccessRequiredTitle"));
    lblTitle_->setFont(Font::boldSystemFontOfSize(22));
    lblTitle_->setNumberOfLines(2);
    lblTitle_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    lblSubtitle_ = std::make_shared<Label>(Rect(kRequirementsSide, 0, width, 60));
    lblSubtitle_->setText(requirementsText("appleMusicAccessRequiredSubtitle"));
    lblSubtitle_->setFont(Font::systemFontOfSize(15));
    lblSubtitle_->setNumberOfLines(3);
    lblSubtitle_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    stackView_ = std::make_shared<View>(Rect(kRequirementsSide, 0, width, 0));
    buildRows();
    btnSettings_ = std::make_shared<Button>(Rect(kRequirementsSide, 0, width, 48));
    btnSettings_->setTitle(requirementsText("appleMusicRequirementsSettingsButton"), ControlStateNormal);
    btnSettings_->setBackgroundColor(Color::colorWithRed(0.98, 0.18, 0.33, 1.0));
    btnSettings_->setTitleColor(Color::whiteColor(), ControlStateNormal);
    btnDismiss_ = std::make_shared<Button>(Rect(screen.size.width - 56, 0, 44, 44));
    btnDismiss_->setTitle("\u2715", ControlStateNormal);
    btnDismiss_->setTitleColor(Color::grayColor(), ControlStateNormal);
    // The controller owns the buttons and the buttons own these handlers, so a strong capture
    // would form a cycle and the screen would never be freed.
    auto weak = std::weak_ptr<VQUAppleMusicRequirementsViewController>(
        std::static_pointer_cast<VQUAppleMusicRequirementsViewController>(shared_from_this()));
    btnSettings_->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->btnGoToSettingsTapped();
        },
        ControlEventTouchUpInside);
    btnDismiss_->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->btnDismissedTapped();
        },
        ControlEventTouchUpInside);
    for (ViewPtr v :
         {ViewPtr(lblTitle_), ViewPtr(lblSubtitle_), ViewPtr(stackView_), ViewPtr(btnSettings_), ViewPtr(btnDismiss_)})
        root->addSubview(v);

    // Only a height of exactly 480 gets the smaller margin. With four rows the Settings button
    // ends at 488 when the margin is 100, beyond such a screen, and at 438 when it is 50.
    if (screen.size.height == kShortScreenHeight) topMargin_ = kShortScreenTopMargin;
    dismissButtonTop_ = StatusBar::frame().size.height;
    pageIdentity_ = "appleMusicAccessPopup";
    if (type_ == Type::iCloudMusicLibraryCapabilityRequired) {
        pageIdentity_ = "appleMusiciCloudPopup";
        lblTitle_->setText(requirementsText("appleMusicICloudMusicLibraryCapabilityRequiredTitle"));
        lblSubtitle_->setText(requirementsText("iCloudMusicLibrarySettingEnabledRequired"));
        lblStep3_->setText(requirementsText("appleMusicICloudMusicLibraryCapabilityRequiredStep2-3"));
        // The higher index goes first. Removing row 1 first would shift the fourth step to index
        // 2, and removeRow(3) would then find nothing to remove. What stays is the first step and
        // the third, whose text was just replaced.
        removeRow(3);
        removeRow(1);
    }
    // The identity must be final by now: the display event below and every later tap event report
    // it.
    setLogGAEventPageIdentity(*this, pageIdentity_);
    LOG_GAEvent_UiEvent::logPageName(Value(pageIdentity_), Value("popup"), Value("display"), Value("none"), {}, {}, {}, {}, {},
                                     {}, {}, {}, {}, {}, {}, &requirementsExtra());
    // Margins and rows are settled only at this point, so the views are placed once more with the
    // final values.
    viewDidLayoutSubviews();
}

// Needs stackView_ to exist already, since each row takes its width. The rows are stacked later,
// during layout.
void VQUAppleMusicRequirementsViewController::buildRows() {
    for (const char* key : kRequirementsStepKeys) {
        auto row = std::make_shared<Label>(Rect(0, 0, stackView_->frame().size.width, kRequirementsRowHeight));
        row->setText(requirementsText(key));
        row->setFont(Font::systemFontOfSize(15));
        row->setNumberOfLines(2);
        row->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
        stackView_->addSubview(row);
        rows_.push_back(row);
    }
    // The same label object as in rows_, so text set through this pointer shows in the row, and
    // removing other rows does not disturb it.
    lblStep3_ = std::static_pointer_cast<Label>(rows_.at(kStep3Row));
}

// A stack with fewer rows than asked for keeps what it has.
void VQUAppleMusicRequirementsViewController::removeRow(std::size_t index) {
    if (index >= rows_.size()) return;
    rows_[index]->removeFromSuperview();
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Top to bottom: the close button under the status bar, then title, subtitle, rows and the
// Settings button from the top margin.
void VQUAppleMusicRequirementsViewController::viewDidLayoutSubviews() {
    // The labels exist only from viewDidLoad on; a layout pass before that has nothing to place.
    if (!lblTitle_) return;
    // Moves a view to y, keeps the rest of its frame and returns its bottom edge, from which the
    // next view's position follows.
    auto place = [](const ViewPtr& view, double y) {
        auto frame = view->frame();
        view->setFrame({frame.origin.x, y, frame.size.width, frame.size.height});
        return y + frame.size.height;
    };
    place(btnDismiss_, dismissButtonTop_);
    double y = place(lblTitle_, topMargin_) + 8;
    y = place(lblSubtitle_, y) + 16;
    double rowY = 0;
    // Row positions count from the stack's own top, so the final rowY is also the stack's height:
    // 176 for four rows, 88 for two.
    for (const auto& row : rows_) rowY = place(row, rowY);
    stackView_->setFrame({stackView_->frame().origin.x, y, stackView_->frame().size.width, rowY});
    place(btnSettings_, y + rowY + 24);
}

void VQUAppleMusicRequirementsViewController::logTap(const char* element) const {
    LOG_GAEvent_UiEvent::logPageName(Value(pageIdentity_), Value(element), Value("tap"), Value("none"), {}, {}, {}, {}, {}, {},
                                     {}, {}, {}, {}, {}, &requirementsExtra());
}

// The delegate hears first, while the screen is still up; the step waiting on it is thereby ended
// before the dismissal starts.
void VQUAppleMusicRequirementsViewController::btnDismissedTapped() {
    if (delegate_) delegate_->requirementsViewControllerDidDismiss();
    logTap("dismiss");
    dismissViewControllerAnimated(true);
}

void VQUAppleMusicRequirementsViewController::btnGoToSettingsTapped() {
    if (delegate_) delegate_->requirementsViewControllerDidOpenSettings();
    logTap("select");
    // The settings are opened from the dismissal's completion, not beside it, so that leaving the
    // application follows the screen's closing.
    dismissViewControllerAnimated(true, [] { URLHandlers::openURL(std::string(UIApplicationOpenSettingsURLString), nullptr); });
}
