#pragma once

#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/cards/VQUQuilloCommandHandling.h"
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButtonDelegate.h"
#include "Classes/playerscreens/controls/VQDPlayerUIPlayerSwitcherPopupMenuConfiguration.h"
#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"
#include "Classes/playerscreens/controls/VQPlayerWaveViewWrapperView.h"
#include "Classes/playerscreens/controls/VQUPopupMenuDelegate.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUTutorialCalloutShape.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VQDPlaylistItem;
class VQDPlayerSwitcherButton;
class PeravoTrack;
class VQUActivityIndicatorView;
class VQUPartialItemsCollectionView;
class VQUPopupMenu;
class VQUScrollableTextView;
class VQUSegmentedLabel;
class VQUTransitionImageView;
class VQUPlayerFullScreenViewController;
namespace platform {
class GradientView;
}

// The coach marks' looks, and callouts of the owner's own to show after the screen's.
struct VQUPlayerFullScreenTutorialConfiguration {
    VQUPlayerFullScreenTutorialConfiguration();
    platform::ColorPtr strokeColor;
    platform::FontPtr font;
    platform::ColorPtr fontColor;
    std::vector<std::shared_ptr<VQUTutorialCalloutShape>> additionalTutorialCallouts;
};

// Supplies the coach marks' configuration, asked afresh for each coach mark.
class VQUPlayerFullScreenViewControllerDelegate {
public:
    virtual ~VQUPlayerFullScreenViewControllerDelegate() = default;
    virtual VQUPlayerFullScreenTutorialConfiguration
    tutorialConfigurationWithFullscreenPlayerVC(VQUPlayerFullScreenViewController& screen) = 0;
};

// The screen over the playing item that the mini player opens: a blurred backdrop, a carousel
// of the queue's artwork, the title and artist, the store button, the scrub bar, the transport
// row, a bar of small buttons under the status bar and a lyrics panel at the bottom. Follows the
// coordinator's notifications, posted on the main thread. Main thread only.
class VQUPlayerFullScreenViewController : public platform::ViewController,
                                          public platform::CollectionViewDataSource,
                                          public platform::CollectionViewDelegate,
                                          public VQDPlayerSwitcherButtonDelegate,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate,
                                          public VQDPlayerUIScrubBarDelegate,
                                          public VQULyricsViewDelegate,
                                          public VQUCalloutTutorialDelegate,
                                          public VQUPopupMenuDelegate,
                                          public VQUQuilloCommandHandling,
                                          public platform::GestureRecognizerDelegate,
                                          public VQUPlayerFullScreenViewControllerDelegate {
public:
    enum class OperatingMode { visualizerPortrait = 0, YTPortrait = 1, queueView = 2 };

    // Fonts and colours of the screen.
    struct VQDPlayerUIFullScreenPlayerUIConfiguration {
        VQDPlayerUIFullScreenPlayerUIConfiguration();
        platform::ColorPtr viewBackgroundColor;
        platform::FontPtr playerViewTitleFont;
        platform::ColorPtr playerViewTitleColor;
        platform::FontPtr playerViewSubtitleFont;
        platform::ColorPtr playerViewSubtitleColor;
        platform::ColorPtr queueViewTitleSubtitleBackgroundColor;
        platform::FontPtr queueViewTitleFont;
        platform::FontPtr queueViewSubtitleFont;
        platform::ColorPtr queueViewTitleColor;
        platform::ColorPtr queueViewSubtitleColor;
        platform::ColorPtr queueViewVisualizerBackgroundColor;
        platform::FontPtr queueViewTableViewHeaderFont;
        platform::ColorPtr queueViewTableViewHeaderColor;
        platform::ColorPtr queueViewTableViewSeparatorColor;
        platform::ColorPtr queueViewTableViewCellSelectedColor;
        VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr switcherPopupMenuConfiguration;
    };

    static constexpr const char* kInterfaceName = "VQUPlayerFullScreenView";
    static constexpr const char* kGradientName = "gradient";
    static constexpr const char* kQueueCellIdentifier = "tableViewCellID";
    static constexpr double kQueueHeaderHeight = 46;
    static constexpr double kFaceSwitchDuration = 0.4;
    static constexpr const char* kPlayerTutorialKey = "PlayerTutorialShownOnce";
    static constexpr const char* kQueueTutorialKey = "QueueViewTutorialShownOnce";

    static std::shared_ptr<VQUPlayerFullScreenViewController> initWithNibName(std::optional<std::string> name = kInterfaceName);
    VQUPlayerFullScreenViewController();
    ~VQUPlayerFullScreenViewController() override;
    std::string className() const override { return "VQUPlayerFullScreenViewController"; }

    // Whether the mini player's presenter shows a full-screen player now.
    static bool isFullScreenPlayerPresented();
    // A play button's tap on an item that ended or failed (its player stopped or idle, the play
    // image shown) plays it again from its start, a failure then said by the coordinator; false
    // in any other state, where the tap resumes or pauses.
    static bool playEndedItemAgain();
    // Makes the landscape player this screen presents when the device turns; the application
    // installs it at launch. None: the screen stays in portrait.
    using LandscapePlayerMaker = std::function<platform::ViewControllerPtr()>;
    static void setLandscapePlayerMaker(LandscapePlayerMaker maker);
    // Opens the lyrics page of a container on the application's navigation; installed at
    // launch. None: a tap on the lyrics only logs.
    using LyricsPageOpener = std::function<void(std::shared_ptr<VQDMediaContainer>)>;
    static void setLyricsPageOpener(LyricsPageOpener opener);
    // A tap on the lyrics panel: logged with the lyrics' kind; lyrics of any kind open their page.
    void lyricsTapped();
    const std::shared_ptr<platform::GestureRecognizer>& lyricsTapGesture() const { return lyricsTapGesture_; }

    OperatingMode mode() const { return mode_; }
    void setMode(OperatingMode mode);
    double collectionViewBottomPercentToView() const { return collectionViewBottomPercentToView_; }
    const VQDPlayerUIFullScreenPlayerUIConfiguration& uiConfig() const { return uiConfig_; }

    // The views, once loaded.
    const std::shared_ptr<platform::View>& playerView() const { return playerView_; }
    // The waves shown for audio: the mini player's, lent by its transition, or the screen's own,
    // made by the first item change under a player that is no video and kept from then on.
    const std::shared_ptr<VQPlayerWaveViewWrapperView>& visualizerWrapper() const { return visualizerWrapper_; }
    void setVisualizerWrapper(std::shared_ptr<VQPlayerWaveViewWrapperView> wrapper) { visualizerWrapper_ = std::move(wrapper); }
    const std::shared_ptr<VQUTransitionImageView>& blurImgView() const { return blurImgView_; }
    const std::shared_ptr<platform::GradientView>& artworkGradient() const { return artworkGradient_; }
    const std::shared_ptr<VQUPartialItemsCollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<platform::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<platform::View>& buyButtonView() const { return buyButtonView_; }
    const std::shared_ptr<platform::Button>& trackPageButton() const { return trackPageButton_; }
    const std::shared_ptr<VQUScrollableTextView>& autoScrollingSubtitle() const { return autoScrollingSubtitle_; }
    const std::shared_ptr<platform::Button>& btnClose() const { return btnClose_; }
    const std::shared_ptr<platform::Button>& btnQuillo() const { return btnQuillo_; }
    const std::shared_ptr<platform::Button>& btnMore() const { return btnMore_; }
    const std::shared_ptr<platform::Button>& btnQueuePlayer() const { return btnQueuePlayer_; }
    const std::shared_ptr<platform::View>& airPlayView() const { return airPlayView_; }
    const std::shared_ptr<platform::Button>& btnExpandOut() const { return btnExpandOut_; }
    const std::shared_ptr<platform::ImageView>& imageViewPrevious() const { return imageViewPrevious_; }
    const std::shared_ptr<platform::Button>& btnPlayPause() const { return btnPlayPause_; }
    const std::shared_ptr<platform::Button>& btnNext() const { return btnNext_; }
    const std::shared_ptr<VQDPlayerSwitcherButton>& btnSwitcher() const { return btnSwitcher_; }
    const std::shared_ptr<VQDPlayerUIScrubBar>& scrubBar() const { return scrubBar_; }
    const std::shared_ptr<platform::ImageView>& lyricsViewBackground() const { return lyricsViewBackground_; }
    const std::shared_ptr<VQULyricsView>& lyricsView() const { return lyricsView_; }
    const std::shared_ptr<platform::ImageView>& versefallTag() const { return versefallTag_; }
    const std::shared_ptr<platform::Label>& lookupLyricsLabel() const { return lookupLyricsLabel_; }
    const std::shared_ptr<platform::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<platform::View>& queueView() const { return queueView_; }
    const std::shared_ptr<platform::TableView>& queueTableView() const { return queueTableView_; }
    const std::shared_ptr<VQUSegmentedLabel>& queueViewTitleSubtitle() const { return queueViewTitleSubtitle_; }
    // The queue thumbnail's picture: the now-playing track's artwork.
    const std::shared_ptr<platform::ImageView>& queueViewArtwork() const { return queueViewArtwork_; }
    // Where the queue face shows the artwork, waves or video: the mini player's size under the bar.
    static platform::Rect queueThumbnailFrame();
    const std::shared_ptr<platform::Button>& queueViewRepeatButton() const { return queueViewRepeatButton_; }
    const std::shared_ptr<platform::Button>& queueViewShuffleButton() const { return queueViewShuffleButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A dismissal ends the orientation tracking that appearing began.
    void viewDidDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return 6; }

    void layoutTransportButtons();
    void layoutTopBar();
    void updateQuilloEnabledState();

    // Refreshes for the coordinator's notifications.
    void playerPlaylistLoaded();
    void nowPlayingItemIndexChanged(const platform::Notification& note);
    // The common refresh after the current item changed, in order: carousel (then the video),
    // artwork and backdrop, titles, lyrics, switcher, expand button, and the queue's position.
    void refreshForNowPlayingItem(bool activePlayerChanged, const VQDPlaylistItem& item);
    // Puts the video player's view in the artwork area (revealed by a growing circle when
    // animated) or on the queue thumbnail; only for a video in portrait.
    void showVideoPlayerViewIfNeeded(bool animated);
    // Enabled for a video, or for lyrics of any kind.
    void updateExpandButtonEnabledState();
    void playerStateChanged();
    void playlistItemNowPlayingInfoUpdated(const VQDPlaylistItem* item);
    void updatePlayerViewTitles(const VQDPlaylistItem& item);
    // The blurred background and, when asked and there are waves, their colours from the artwork.
    void updateArtworkAndBackground(const VQDPlaylistItem& item, bool colourVisualizer);
    // Gives each wave the colour of its index; waves past the list turn clear. No list: nothing.
    static void applyVisualizerColors(const std::vector<platform::ColorPtr>& colors, VQPlayerWaveViewWrapperView& wrapper);
    void updatePlayPauseButton();
    void updateLyricsViewBackground();

    // Moves the carousel to the queue index (−1: nowhere); the completion runs once it is
    // there, at once when it already is. A newer request drops a waiting completion.
    void scrollCarouselToIndex(std::int64_t index, bool animated, std::function<void()> completion);

    // The controls' actions.
    void dismissButtonTapped();
    // Starts a voice query and logs the silence settings it runs with.
    void btnQuilloTapped();
    // The more menu from the more button: the favourite and share entries, both off without a
    // playing track.
    void btnMoreTapped(platform::Button& sender);
    const std::shared_ptr<VQUPopupMenu>& overflowPopupMenu() const { return overflowPopupMenu_; }
    void menuItemSelectedWithIndex(std::int64_t index, const VQDPopupMenuItemConfigPtr& menuItem) override;
    // Opens the application's share page for the track.
    static void openSharePage(const PeravoTrack& track);

    // The video view lent to this screen (the video player's host view) with the screen's four
    // video recognizers on it; none detaches the one held (nothing without one).
    const std::shared_ptr<platform::View>& ytPlayerView() const { return ytPlayerView_; }
    void setVideoPlayerView(std::shared_ptr<platform::View> view);
    const std::shared_ptr<platform::GestureRecognizer>& ytLeftSwipeGesture() const { return ytLeftSwipeGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& ytRightSwipeGesture() const { return ytRightSwipeGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& ytTapGesture() const { return ytTapGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& ytDownSwipeGesture() const { return ytDownSwipeGesture_; }
    // Outside the queue face, for a video or lyrics: a landscape device brings the landscape
    // player, any other orientation takes it away again (only it: nothing else presented).
    void handleDeviceOrientationDidChangeWithNotification();
    void presentLandscapePlayer();
    void previousImageViewTapped();
    // Goes back an item without the time rule and without logging; restarts on the first item
    // without looping. The image takes no touches until the play completes.
    void previousImageViewDoubleTapped(platform::GestureRecognizer& sender);
    void btnPlayPauseTapped();
    void btnNextTapped();
    // Opens the landscape player.
    void btnExpandOutTapped();
    void queueViewRepeatButtonTapped();
    void queueViewShuffleButtonTapped();

    // The queue face: switched to and from by the queue button.
    void toggleQueueView(platform::Button& sender);
    void updateQueueViewTitleSubtitle(const VQDPlaylistItem& item);
    void updateRepeatButton();
    void updateQueueTableContentInset();
    long numberOfRowsInSection(platform::TableView& table, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::TableView& table, long section) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView& table, long section) override;
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;

    // The carousel.
    long numberOfItemsInSection(platform::CollectionView& view, long section) override;
    platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& view,
                                                           const platform::IndexPath& indexPath) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView& view) override;
    // The queue rows scrolled under the queue's header show only their part below it.
    void scrollViewDidScroll(platform::ScrollView& view) override;
    void maskQueueRowsUnderHeader();
    void scrollViewDidEndDecelerating(platform::ScrollView& view) override;
    void scrollViewDidEndDragging(platform::ScrollView& view, bool willDecelerate) override;

    // Gestures: swipes and taps on the screen, the queue header, the carousel and the video view.
    void queueViewDownSwiped(platform::GestureRecognizer& sender);
    void queueViewLeftSwiped(platform::GestureRecognizer& sender);
    void queueViewRightSwiped(platform::GestureRecognizer& sender);
    void queueViewTapped(platform::GestureRecognizer& sender);
    void collectionViewDownSwiped(platform::GestureRecognizer& sender);
    void collectionViewTapped(platform::GestureRecognizer& sender);
    void ytDownSwiped(platform::GestureRecognizer& sender);
    void ytTapped(platform::GestureRecognizer& sender);
    // The moves of left and right swipes; touches on the carousel, video and waves stay off
    // until the play they start completes.
    void swipeToNextItem();
    void swipeToPreviousItem();
    void logPlayerSwipe(bool right);
    bool gestureRecognizerShouldReceiveTouch(platform::GestureRecognizer& recognizer, platform::Point location) override;
    const std::shared_ptr<platform::GestureRecognizer>& viewDownSwipeGesture() const { return viewDownSwipeGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& queueViewTapGesture() const { return queueViewTapGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& queueViewLeftSwipeGesture() const { return queueViewLeftSwipeGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& queueViewRightSwipeGesture() const { return queueViewRightSwipeGesture_; }

    // The assistant's numbered-track, add-to-playlist and favourites commands; the others go to
    // the handling every screen has.
    bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) override;
    // The identifiers the assistant sends as this screen's context.
    void updateVoiceContextIDs(const PeravoTrack& track);
    const std::shared_ptr<VQUActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }

    void playerMenuItemDisplayed(std::int64_t playerType) override;
    void playerMenuItemSelected(std::int64_t playerType) override;
    void scrubBarDelayedValueChanged(float) override {}
    bool respondsToScrubBarScrubbingCompleted() const override { return true; }
    void scrubBarScrubbingCompleted() override;
    void lyricsTypeChanged(VQULyricsView& view) override;

    // Coach marks, each shown once per installation; a playing video waits under them.
    std::shared_ptr<VQUPlayerFullScreenViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUPlayerFullScreenViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<VQUCalloutTutorial>& calloutTutorial() const { return calloutTutorial_; }
    std::optional<bool> wasPlayingBeforeShowingTutorial() const { return wasPlayingBeforeShowingTutorial_; }
    void showPlayerTutorial();
    void showQueueViewTutorial();
    void dismissTutorial(std::function<void()> completion);
    VQUPlayerFullScreenTutorialConfiguration
    tutorialConfigurationWithFullscreenPlayerVC(VQUPlayerFullScreenViewController&) override {
        return {};
    }
    bool implementsDismissed() const override { return true; }
    void dismissed(VQUCalloutTutorial& overlay) override;

protected:
    // What every full-screen player gets once made: its own coach-mark delegate and page names.
    static void prepare(const std::shared_ptr<VQUPlayerFullScreenViewController>& screen);

private:
    void buildViews();
    void observeNotifications();
    void logPlayerUIEvent(const std::string& screen, const std::string& element, const std::string& impression,
                          const std::string& destination = "", const std::string& extraParams = "");
    void addArtworkGradient();
    void logBuyButtonTap();
    // The now-playing track's page, pushed as the screen goes, and the tap logged for the given face.
    void openTrackPageAndLog(const std::string& playerScreen);
    void openNowPlayingTrackPage();
    std::string playerScreenName() const;
    void carouselSettled();
    void buildQueueFace();
    void makeVisualizerWrapper();
    struct TutorialCallout {
        platform::View* button;
        VQUTutorialCalloutShape::VQUCalloutArrowPosition arrow;
        double arrowLength;
        std::string text;
        bool alignedRight;
        std::optional<platform::EdgeInsets> padding;
    };
    void showTutorial(const char* key, const std::vector<TutorialCallout>& callouts);
    void loopModeStep();
    void makeVideoRecognizers();
    void makeRecognizers();
    void finishSwipeSkip();
    void skipToAdjacentItem(bool next);
    void setSkipTouchesEnabled(bool enabled);
    void executeNumberedTrackCommand(const VQFQuilloCommand& command, std::function<void()> completion);
    void executeFavoriteCommand(const VQFQuilloCommand& command, std::function<void()> completion);
    std::shared_ptr<VQUPlayerFullScreenViewController> self();

    OperatingMode mode_ = OperatingMode::visualizerPortrait;
    std::weak_ptr<VQUPlayerFullScreenViewControllerDelegate> delegate_;
    std::shared_ptr<VQUCalloutTutorial> calloutTutorial_;
    std::optional<bool> wasPlayingBeforeShowingTutorial_;
    VQDPlayerUIFullScreenPlayerUIConfiguration uiConfig_;
    double collectionViewBottomPercentToView_;
    std::function<void()> contentOffsetScrollEndedCompletionBlock_;

    std::shared_ptr<platform::View> playerView_;
    std::shared_ptr<platform::View> ytPlayerView_;
    std::shared_ptr<platform::GestureRecognizer> lyricsTapGesture_;
    std::shared_ptr<platform::GestureRecognizer> ytLeftSwipeGesture_, ytRightSwipeGesture_, ytTapGesture_, ytDownSwipeGesture_;
    std::shared_ptr<platform::GestureRecognizer> viewDownSwipeGesture_, queueViewTapGesture_, queueViewLeftSwipeGesture_,
        queueViewRightSwipeGesture_, collectionViewDownSwipeGesture_, collectionViewTapGesture_,
        previousImageViewSingleTapGesture_, previousImageViewDoubleTapGesture_;
    std::shared_ptr<VQUPopupMenu> overflowPopupMenu_;
    std::shared_ptr<VQUActivityIndicatorView> activityIndicator_;
    std::weak_ptr<platform::ViewController> landscapePlayer_;
    std::shared_ptr<VQPlayerWaveViewWrapperView> visualizerWrapper_;
    std::shared_ptr<platform::View> backgroundView_;
    std::shared_ptr<VQUTransitionImageView> blurImgView_;
    std::shared_ptr<platform::GradientView> artworkGradient_;
    std::shared_ptr<VQUPartialItemsCollectionView> collectionView_;
    std::shared_ptr<platform::Label> lblTitle_;
    std::shared_ptr<VQUScrollableTextView> autoScrollingSubtitle_;
    std::shared_ptr<platform::Button> trackPageButton_;
    std::shared_ptr<platform::View> buyButtonView_;
    std::shared_ptr<platform::Button> btnClose_, btnQuillo_, btnMore_, btnQueuePlayer_, btnExpandOut_, btnPlayPause_, btnNext_;
    std::shared_ptr<platform::View> airPlayView_;
    std::shared_ptr<platform::ImageView> imageViewPrevious_;
    std::shared_ptr<VQDPlayerSwitcherButton> btnSwitcher_;
    std::shared_ptr<VQDPlayerUIScrubBar> scrubBar_;
    std::shared_ptr<platform::ImageView> lyricsViewBackground_;
    std::shared_ptr<VQULyricsView> lyricsView_;
    std::shared_ptr<platform::ImageView> versefallBackgroundShaderImageView_;
    std::shared_ptr<platform::ImageView> versefallTag_;
    std::shared_ptr<platform::Label> lookupLyricsLabel_;
    std::shared_ptr<platform::View> queueView_;
    std::shared_ptr<platform::TableView> queueTableView_;
    std::shared_ptr<platform::ImageView> queueViewArtwork_;
    std::shared_ptr<VQUSegmentedLabel> queueViewTitleSubtitle_;
    std::shared_ptr<platform::Button> queueViewRepeatButton_;
    std::shared_ptr<platform::Button> queueViewShuffleButton_;
    std::vector<platform::ScopedObserver> observers_;
    std::uint64_t blurGeneration_ = 0;
    bool trackingOrientation_ = false;
    platform::SequenceChecker mainSequence_;
};
