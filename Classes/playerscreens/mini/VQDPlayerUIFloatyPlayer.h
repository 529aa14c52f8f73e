#pragma once

#include "Classes/playerscreens/controls/VQDPlayerUIControlsView.h"
#include "Classes/playerscreens/mini/UIDirectionalPanGestureRecognizer.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayerUIConfiguration.h"
#include "Classes/playerscreens/mini/VQUFloatyPlayerTutorialConfiguration.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <functional>
#include <memory>

class VQDPlayerUIFloatyPlayer;

// Supplies the floating player's looks; a missing answer gives the defaults.
class VQDPlayerUIFloatyPlayerConfigurationDelegate {
public:
    virtual ~VQDPlayerUIFloatyPlayerConfigurationDelegate() = default;
    virtual VQUFloatyPlayerTutorialConfigurationPtr tutorialConfiguration(VQDPlayerUIFloatyPlayer& player) = 0;
    virtual VQDPlayerUIFloatyPlayerUIConfigurationPtr uiConfiguration(VQDPlayerUIFloatyPlayer& player) = 0;
    virtual bool shouldShowCalloutTutorial() = 0;
};

// The floating 16:9 mini player: shows the controls view that the now-playing entry's service
// makes, is hidden while nothing plays, and presents the full-screen player lending the controls
// view's animator. Follows the coordinator's now-playing index, posted on the main thread. Teaches
// its gestures with two coach marks, each shown once per installation. Main thread only.
class VQDPlayerUIFloatyPlayer : public platform::View,
                                public platform::ViewControllerTransitioningDelegate,
                                public VQUCalloutTutorialDelegate {
public:
    static constexpr const char* floatyPlayerDismissedNotification = "floatyPlayerDismissedNotification";
    static constexpr double kFullScreenDelay = 1.0;
    // User defaults: the introduction and the dismissal hint have been shown.
    static constexpr const char* kTutorialShownOnceDefaultsKey = "FloatyPlayerTutorialShownOnce";
    static constexpr const char* kDismissTutorialShownOnceDefaultsKey = "FloatyPlayerDismissTutorialShownOnce";
    // Right switches in a row (no left one between) that bring the dismissal hint.
    static constexpr std::int64_t countToShowDismissTutorial = 4;
    // The introduction's texts and picture fade in this long after the overlay.
    static constexpr double kTutorialContentDelay = 1.5;
    // Layout of the coach marks' content.
    static constexpr double spacing = 16;
    static constexpr double minAssetSize = 100;
    static constexpr double overlapMargin = 12;
    static constexpr double stockMargin = 44;
    static constexpr double maxImageWidth = 110;
    static constexpr double statusBarHeight = 22;
    using FullScreenMaker = std::function<platform::ViewControllerPtr()>;

    // 220 on a pad, else 0.55 of the main screen's shorter side; the height is 16:9 of it.
    static double defaultWidth();
    static double defaultHeight();
    // The resting place in the root navigation's view: the lower right corner above what its top
    // page keeps free at the bottom; the zero rectangle when the top is no page of the application.
    static platform::Rect defaultFrame(platform::NavigationController& navigation);
    // Keeps the frame's origin; the size is the default one.
    static std::shared_ptr<VQDPlayerUIFloatyPlayer> initWithFrame(platform::Rect frame);
    explicit VQDPlayerUIFloatyPlayer(platform::Rect frame);
    std::string className() const override { return "VQDPlayerUIFloatyPlayer"; }

    // Makes the full-screen player that presentFullScreenPlayer shows; none: nothing to present.
    const FullScreenMaker& fullscreenPlayerViewControllerClass() const { return fullscreenPlayerViewControllerClass_; }
    void setFullscreenPlayerViewControllerClass(FullScreenMaker maker) {
        fullscreenPlayerViewControllerClass_ = std::move(maker);
    }
    std::shared_ptr<VQDPlayerUIFloatyPlayerConfigurationDelegate> floatyPlayerConfigurationDelegate() const {
        return configurationDelegate_.lock();
    }
    void setFloatyPlayerConfigurationDelegate(std::weak_ptr<VQDPlayerUIFloatyPlayerConfigurationDelegate> delegate) {
        configurationDelegate_ = std::move(delegate);
    }
    bool playerShouldGoFullScreen() const { return playerShouldGoFullScreen_; }
    void setPlayerShouldGoFullScreen(bool value) { playerShouldGoFullScreen_ = value; }
    // Held weakly: the presenter is the navigation controller whose view holds this player.
    platform::ViewControllerPtr vcForFullScreenPlayerVCPresentation() const { return presenter_.lock(); }
    void setVcForFullScreenPlayerVCPresentation(std::weak_ptr<platform::ViewController> presenter) {
        presenter_ = std::move(presenter);
    }
    const VQDPlayerUIFloatyPlayerUIConfigurationPtr& uiConfig() const { return uiConfig_; }
    const std::shared_ptr<VQDPlayerUIControlsView>& currentControlsView() const { return currentControlsView_; }

    // The refresh for the coordinator's now-playing index.
    void nowPlayingIndexChanged();
    void applyBorderStyle();
    // Presenting without a presenter is the host's programming error.
    void presentFullScreenPlayer();

    // One pan drives the player: sideways switches to the neighbouring playable entry, down
    // throws the player away and stops playback, up opens the full-screen player. It is attached
    // to whichever controls view is shown.
    const std::shared_ptr<UIDirectionalPanGestureRecognizer>& panGesture() const { return panGesture_; }
    void panGestureFired(UIDirectionalPanGestureRecognizer& recognizer);
    // A player UI event of the floating player about the now-playing item and the current page.
    static VQDPlayerEventLog::PlayerUIEvent floatyUIEvent(std::string impression, std::string extraParams);
    std::int64_t nextPreviousIndex() const { return nextPreviousIndex_; }
    const std::shared_ptr<VQDPlayerUIControlsView>& previousNextControlsView() const { return previousNextControlsView_; }

    // The introduction while it is up (until dismissTutorialWithCompletionBlock); the dismissal
    // hint once made, for the player's lifetime.
    const std::shared_ptr<VQUCalloutTutorial>& calloutTutorial() const { return calloutTutorial_; }
    const std::shared_ptr<VQUCalloutTutorial>& calloutDismissTutorial() const { return calloutDismissTutorial_; }
    // The configuration of the coach mark made last.
    const VQUFloatyPlayerTutorialConfigurationPtr& tutorialConfiguation() const { return tutorialConfiguation_; }
    std::int64_t dismissalTryCount() const { return dismissalTryCount_; }
    // Fades the introduction out, then clears it and calls the completion; without one up, does
    // nothing and never calls the completion.
    void dismissTutorialWithCompletionBlock(std::function<void()> completion);
    // With nothing left in the player (its song could not be played, or playback stopped) its
    // coach marks would point at an empty space: they go.
    void dismissCoachMarksOverEmptyPlayer();
    // The dismissal hint may be shown again: right switches count towards it anew.
    void resetDismissTutorialShownOnce();
    // The overlay's content: the dismissal hint's once one was made, else the introduction's. No
    // view of it keeps touches.
    bool implementsAddSubViews() const override { return true; }
    std::optional<std::vector<platform::ViewPtr>> addSubViews(VQUCalloutTutorial& overlay) override;

    std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(platform::ViewController&, platform::ViewController&,
                                              platform::ViewController&) override;
    std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(platform::ViewController&) override;

private:
    void setUp();
    void advanceNextPreviousIndex(PanDirection direction);
    void beginHorizontalSwitch(PanDirection direction);
    void followHorizontalDrag(UIDirectionalPanGestureRecognizer& recognizer);
    void finishHorizontalSwitch(UIDirectionalPanGestureRecognizer& recognizer);
    void completeSwitch(PanDirection direction);
    void followVerticalDrag(UIDirectionalPanGestureRecognizer& recognizer);
    void finishVerticalDrag(UIDirectionalPanGestureRecognizer& recognizer);
    void dismissAfterThrow();
    void logSwipe(const char* interaction);
    void showCalloutTutorial();
    void showDismissTutorial();
    void countDismissalTry(PanDirection direction);
    // The overlay over the host view, around this player, with this player as its delegate; none
    // without a host.
    std::shared_ptr<VQUCalloutTutorial> makeTutorialOverlay();
    void addIntroductionContent(platform::View& overlay);
    void addDismissalContent(platform::View& overlay);

    FullScreenMaker fullscreenPlayerViewControllerClass_;
    std::weak_ptr<VQDPlayerUIFloatyPlayerConfigurationDelegate> configurationDelegate_;
    VQDPlayerUIFloatyPlayerUIConfigurationPtr uiConfig_;
    bool playerShouldGoFullScreen_ = false;
    std::weak_ptr<platform::ViewController> presenter_;
    std::shared_ptr<VQDPlayerUIControlsView> currentControlsView_;
    std::shared_ptr<UIDirectionalPanGestureRecognizer> panGesture_;
    platform::Point initialCenterPoint_;
    platform::Point firstPoint_;
    std::int64_t nextPreviousIndex_ = -1;
    std::shared_ptr<VQDPlayerUIControlsView> previousNextControlsView_;
    std::shared_ptr<VQUCalloutTutorial> calloutTutorial_;
    std::shared_ptr<VQUCalloutTutorial> calloutDismissTutorial_;
    VQUFloatyPlayerTutorialConfigurationPtr tutorialConfiguation_;
    std::int64_t dismissalTryCount_ = 0;
    std::shared_ptr<platform::Label> nextLabel_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Label> previousLabel_ = std::make_shared<platform::Label>();
    std::shared_ptr<platform::Label> topLabel_;
    std::shared_ptr<platform::Label> bottomLabel_;
    double verticalOffset_ = 0;
    platform::ScopedObserver indexObserver_;
    platform::SequenceChecker mainSequence_;
};
