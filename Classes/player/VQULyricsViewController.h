#pragma once

#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "Classes/ui/VQViewController.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDMediaContainer;
class VQDPlayerPlayPauseButton;
class VQUPeravoItemITMSButton;
class VQUTransitionImageView;
class VQUWindowAlertPresenter;

// The lyrics of one track on a page of their own: a compact header (artwork under a play/pause
// control, title and artist, the store button or, while the track plays, the player switcher)
// over the lyrics view. Turning the device presents the landscape lyrics; a tutorial points at
// synchronised lyrics once. The assistant's play command speaks, then taps play. Portrait only.
// Main thread only.
class VQULyricsViewController : public VQViewController,
                                public VQDPlayerPlayPauseButtonDelegate,
                                public VQULyricsViewDelegate,
                                public VQUQuilloCommandHandling {
public:
    static constexpr double kContentMargin = 9.0;
    static constexpr double kImageSize = 75.0;
    static constexpr double kScrubHeight = 50.0;
    static constexpr const char* kDoubleTapTutorialKey = "tutorialShownOnceStringKey";

    // The landscape lyrics of a container; the launch installs it (their screen lies above).
    using LandscapeLyricsMaker = std::function<platform::ViewControllerPtr(std::shared_ptr<VQDMediaContainer>)>;
    static void setLandscapeLyricsMaker(LandscapeLyricsMaker maker);
    // Pushes the page of a track's lyrics on the navigation, animated or not.
    static void pushForContainer(const std::shared_ptr<platform::NavigationController>& navigation,
                                 std::shared_ptr<VQDMediaContainer> container, bool animated);

    static std::shared_ptr<VQULyricsViewController> initWithContainer(std::shared_ptr<VQDMediaContainer> container,
                                                                      long lyricsPos = 0);
    struct Private {};
    VQULyricsViewController(Private, std::shared_ptr<VQDMediaContainer> container);
    std::string className() const override { return "VQULyricsViewController"; }

    // Words split at single spaces, the first half on the first line, each word followed by a space.
    static std::string twoLineText(const std::string& text);

    bool adEnabled() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return platform::InterfaceOrientationMaskPortrait; }
    std::optional<std::string> logPageItemID() const override { return logPageItemID_; }
    std::optional<std::string> logPageItemIDType() const override { return logPageItemIDType_; }
    void setLogPageItemID(std::optional<std::string> id) { logPageItemID_ = std::move(id); }
    void setLogPageItemIDType(std::optional<std::string> type) { logPageItemIDType_ = std::move(type); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void handleDeviceOrientationChanged(const platform::Notification& notification) override;
    void handleStatusBarNotification();
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;
    void showDoubleTapTutorialIfNeeded();
    // The player's play command (8/0); the others are every screen's.
    std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const override;
    bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) override;
    void showTrackPage();
    void layoutHeaderLabels();

    const std::shared_ptr<VQULyricsView>& lyricsTableView() const { return lyricsTableView_; }
    const std::shared_ptr<VQDPlayerPlayPauseButton>& playPause() const { return playPause_; }
    const std::shared_ptr<VQDMediaContainer>& container() const { return container_; }
    const platform::ViewPtr& headerContent() const { return headerContent_; }
    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<VQUPeravoItemITMSButton>& button() const { return button_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& subtitleLabel() const { return subtitleLabel_; }
    bool detailIsShown() const { return detailIsShown_; }

private:
    void buildHeader();
    void showPlayerSwitcher();
    void showStoreButton();
    void presentLandscapeLyrics(long orientation);
    void presentTutorial(VQUWindowAlertPresenter& windowController, const platform::ViewPtr& windowView);

    std::shared_ptr<VQULyricsView> lyricsTableView_;
    std::shared_ptr<VQDPlayerPlayPauseButton> playPause_;
    std::shared_ptr<VQDMediaContainer> container_;
    platform::ViewPtr headerContent_;
    std::shared_ptr<VQUPeravoItemITMSButton> button_;
    std::shared_ptr<VQUTransitionImageView> imageView_;
    std::shared_ptr<platform::Label> titleLabel_, subtitleLabel_;
    platform::ViewPtr separator_;
    std::vector<std::shared_ptr<platform::GestureRecognizer>> titleTaps_;
    bool detailIsShown_ = false;
    bool constraintsInPlace_ = false;
    std::optional<std::string> logPageItemID_, logPageItemIDType_;
    std::optional<platform::ScopedObserver> playerTypeObserver_, statusBarObserver_;
};
