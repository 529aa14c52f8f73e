#pragma once

#include "Classes/assistant/VQUWrittenResponseWindow.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class VQUSegmentedLabel;
namespace platform {
class Button;
class GestureRecognizer;
class GradientView;
class ImageView;
class Timer;
} // namespace platform

// The panel that drops down from the top with what the user said and the assistant's written
// answer. It covers every screen from a window of its own and closes 2 s after it came down, or
// when the spoken answer ends, whichever is later. The class keeps the one overlay there is.
// Main thread.
class VQUWrittenResponseViewController : public platform::ViewController,
                                         public VQUWrittenResponseViewControllerDelegate,
                                         public platform::TextViewDelegate {
public:
    // Tags of a row's views.
    static constexpr long backgroundImageViewTag = 1;
    static constexpr long actionButtonTag = 2;
    static constexpr long segmentedLabelTag = 3;
    static constexpr long textFieldTag = 4;
    static constexpr double segmentedLabelTopBottomPadding = 9.0;
    static constexpr double segmentedLabelLeftPadding = 22.0;
    static constexpr double segmentedLabelRightPadding = 86.0;
    static constexpr double initialBackgroundAlpha = 0.0;
    static constexpr double maxBackgroundAlphaDelta = 0.6;
    static constexpr double transcriptionCellPixelsToShowFromBottom = 10.0;
    static constexpr double sectionPadding = 6.0;
    static constexpr double kDismissDelay = 2.0;
    static constexpr double kAnimationDuration = 0.4;

    // Opens the overlay over every screen; one still up is replaced at once, its timer and
    // observers going with it.
    static void showWrittenResponse(const std::optional<std::string>& transcription,
                                    const std::optional<std::string>& writtenResponse,
                                    const platform::ViewControllerPtr& viewControllerForLogging);
    // Replaces the shown overlay's written response (none removes it); nothing without an overlay.
    static void updateWrittenResponse(const std::optional<std::string>& text);
    static void dismissWrittenResponse();
    static bool writtenResponseShown();
    // Held open, no panel closes by itself (its timer, the end of the spoken answer); a touch still
    // closes it. Let go, a shown panel whose time has passed closes. For the screen command, which
    // draws the panel once what lies under it has settled.
    static void setHeldOpen(bool held);
    static std::shared_ptr<VQUWrittenResponseWindow> currentWindow();
    static void resetForTesting();

    VQUWrittenResponseViewController();
    ~VQUWrittenResponseViewController() override;
    std::string className() const override { return "VQUWrittenResponseViewController"; }
    unsigned supportedInterfaceOrientations() const override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The panel and its rows.
    const platform::ViewPtr& tableView() const { return tableView_; }
    const platform::ViewPtr& editTranscriptionCell() const { return editTranscriptionCell_; }
    const platform::ViewPtr& writtenResponseCell() const { return writtenResponseCell_; }
    int numberOfSections() const;
    bool isTranscriptionSection(int section) const;
    double heightForRowInSection(int section) const;
    void reloadData();
    const std::optional<std::string>& transcriptionText() const { return transcriptionText_; }
    const std::optional<std::string>& writtenResponseText() const { return writtenResponseText_; }
    bool editMode() const { return editMode_; }
    bool hasDismissTimer() const { return dismissTimer_ != nullptr; }
    // Down in full, its time up and no answer being spoken: the moment it closes unless held open.
    bool isDueToClose() const;
    double initialTableViewY() const { return initialTableViewY_; }
    const std::shared_ptr<platform::GestureRecognizer>& panGestureRecognizer() const { return pan_; }

    void panGesture(platform::GestureRecognizer& recognizer);
    void editButtonTapped();
    void quilloButtonTapped();
    void dismissButtonTapped();
    void dismissTimerFired();
    void speechStateChanged();
    void appSessionTimedOut();
    void dismissAnimated(bool animated);

    void writtenResponseWindowDidReceiveTouchOutside() override;
    bool textViewShouldChangeTextInRange(platform::TextView& textView, platform::TextRange range,
                                         const std::string& replacement) override;

private:
    platform::ViewPtr makeCell(bool transcription);
    void layoutCell(const platform::ViewPtr& cell, int section, double y);
    void updateActionButton();
    void adjustUnderlyingPageInsets(bool reset = false);
    void logUIEvent(const std::string& element, const std::string& impression);
    void tearDown();

    platform::ViewPtr tableView_;
    platform::ViewPtr editTranscriptionCell_;
    platform::ViewPtr writtenResponseCell_;
    std::shared_ptr<platform::ImageView> peakView_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::Timer> dismissTimer_;
    std::shared_ptr<platform::GradientView> blackGradient_;
    std::shared_ptr<platform::GestureRecognizer> pan_;
    platform::FontPtr labelFont_;
    double initialTableViewY_ = 0.0;
    bool editMode_ = false;
    bool tableViewLayedOutOnce_ = false;
    bool dismissing_ = false;
    bool cameDown_ = false;
    bool timeUp_ = false; // its timer fired
    std::optional<std::string> transcriptionText_;
    std::optional<std::string> writtenResponseText_;
    platform::ViewControllerPtr viewControllerForLogging_;
    std::weak_ptr<VQUWrittenResponseWindow> ownWindow_;
    platform::ScopedObserver speechObserver_;
    platform::ScopedObserver timeoutObserver_;
    platform::SequenceChecker mainThread_;
};
