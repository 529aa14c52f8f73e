/*
 * Declares the landscape player container, its child screen, its gestures and the parts of its
 * pause overlay. The overlay's labels and buttons are null until pauseOverlay() first builds them,
 * while the scrub bar and gradient are made by their own accessors. Notification handlers and tap
 * handlers are public, and both work through the same overlay flag and timer.
 */
#pragma once

#include "Classes/player/VQUPlayerLandscapeViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

class VQDPlayerUIScrubBar;
class VQUSegmentedLabel;

// The landscape form of the full-screen player, presented by the portrait one when the device
// turns: the video or the lyrics of the now-playing item, under a pause overlay with the
// transport controls that shows while paused and for 3 seconds after each change of item.
// Swipes step through the queue. Follows the coordinator's notifications, posted on the main
// thread; closes when the queue runs out, on collapse and when the listening screen shows.
// Main thread only.
class VQUPlayerFullScreenLandscapeViewController : public platform::ViewController {
public:
    // Seconds from the latest showHidePauseOverlay() call with the flag set, not from the change
    // of item itself.
    static constexpr double kPauseOverlayDuration = 3.0;
    // Height in points of the dark band along the bottom edge, behind the scrub bar.
    static constexpr double kGradientHeight = 122;

    VQUPlayerFullScreenLandscapeViewController();
    ~VQUPlayerFullScreenLandscapeViewController() override;
    std::string className() const override { return "VQUPlayerFullScreenLandscapeViewController"; }

    unsigned supportedInterfaceOrientations() const override { return platform::InterfaceOrientationMaskLandscape; }
    bool prefersStatusBarHidden() const override { return true; }

    // Null before the first appearance, and for a moment while refreshChildViewController() swaps
    // children.
    const std::shared_ptr<VQUPlayerLandscapeViewController>& currentChildViewController() const { return currentChild_; }
    const std::shared_ptr<platform::GestureRecognizer>& swipeLeftGestureRecognizer() const { return swipeLeft_; }
    const std::shared_ptr<platform::GestureRecognizer>& swipeRightGestureRecognizer() const { return swipeRight_; }
    // This and the four button accessors below return null until the overlay is built; check
    // isPauseOverlayBuilt() or call pauseOverlay() first.
    const std::shared_ptr<VQUSegmentedLabel>& titleSubtitleLabels() const { return titleSubtitleLabels_; }
    const std::shared_ptr<platform::Button>& playPauseButton() const { return playPauseButton_; }
    const std::shared_ptr<platform::Button>& previousButton() const { return previousButton_; }
    const std::shared_ptr<platform::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<platform::Button>& collapseButton() const { return collapseButton_; }
    const std::shared_ptr<platform::GestureRecognizer>& pauseOverlayTapGesture() const { return overlayTap_; }
    bool showingPauseOverlayFor3Sec() const { return showingPauseOverlayFor3Sec_; }
    const std::shared_ptr<VQDPlayerUIScrubBar>& scrubBar();
    const std::shared_ptr<platform::GradientView>& gradientLayer();
    // Built on first use.
    const std::shared_ptr<platform::View>& pauseOverlay();
    // Asks without building, unlike pauseOverlay().
    bool isPauseOverlayBuilt() const { return static_cast<bool>(pauseOverlay_); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Swiping left moves on to the next item and swiping right goes back, as if the items lay side
    // by side.
    void leftSwiped() { swipeToAdjacentItem(true); }
    void rightSwiped() { swipeToAdjacentItem(false); }
    void nowPlayingIndexChanged();
    void playerStateChanged();
    void showHidePauseOverlay();
    // The timer's callback: ends the timed showing, then lets the paused state decide.
    void hide3SecPauseOverlay();
    void handleQuilloNotification();
    void pauseOverlayTapped();
    void playPauseButtonTapped();
    void previousButtonTapped() { skipToAdjacentItem(false, "previous"); }
    void nextButtonTapped() { skipToAdjacentItem(true, "next"); }
    void collapseButtonTapped();

    // Throws the current child away and makes one for the active player. It loads the child's
    // view, so call it on the main thread.
    void refreshChildViewController();
    // Closes this screen, animated, while it is presented; later calls do nothing.
    void dismissIfPresented();

private:
    void swipeToAdjacentItem(bool next);
    // The button path: unlike a swipe it logs the tap as element and leaves the recognizers
    // enabled.
    void skipToAdjacentItem(bool next, const char* element);
    // Stops the timer but leaves the flag as it is; handlers that end the timed showing must clear
    // the flag themselves.
    void cancelDelayedHide();
    void buildPauseOverlay();
    void updateTitles();
    std::shared_ptr<platform::Button> overlayButton(const char* image,
                                                    void (VQUPlayerFullScreenLandscapeViewController::*action)());

    // The child whose view fills the screen below the overlay; replaced, not reused, on a change
    // of item.
    std::shared_ptr<VQUPlayerLandscapeViewController> currentChild_;
    std::shared_ptr<platform::GestureRecognizer> swipeLeft_ =
        std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Swipe);
    std::shared_ptr<platform::GestureRecognizer> swipeRight_ =
        std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Swipe);
    // Tied to the overlay's view rather than the root view, so it belongs to the overlay alone.
    std::shared_ptr<platform::GestureRecognizer> overlayTap_ =
        std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap);
    std::shared_ptr<platform::GradientView> gradientLayer_;
    std::shared_ptr<VQUSegmentedLabel> titleSubtitleLabels_;
    std::shared_ptr<platform::Button> playPauseButton_, previousButton_, nextButton_, collapseButton_;
    // True from a change of item until the timer fires or a button or overlay tap ends the
    // showing. While true, the overlay shows even during playback.
    bool showingPauseOverlayFor3Sec_ = false;
    std::shared_ptr<VQDPlayerUIScrubBar> scrubBar_;
    std::shared_ptr<platform::View> pauseOverlay_;
    // Non-null while a hide is pending; reset when it fires or is cancelled.
    std::shared_ptr<platform::Timer> delayedHide_;
    // Registrations made in viewDidLoad() and held as long as the controller lives.
    std::vector<platform::ScopedObserver> observers_;
    // Kept apart from observers_ because viewDidAppear() renews it.
    platform::ScopedObserver listeningObserver_;
    platform::SequenceChecker mainSequence_;
};
