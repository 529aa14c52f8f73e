#pragma once

#include "Classes/cardkinds/sidescrolling/VQUVideoPlaybackObserver.h"
#include "Classes/itempages/VQUItemPageViewController.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUWindowViewControllerOverlay.h"
#include "platform/foundation/NotificationCenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoQuery;
class PeravoTrack;
class PeravoVideo;
class VQUAddToPlaylistButton;
class VQDMediaContainer;
struct VQUPageRequest;

// The page of one track: the result page of a recognition and the page that rows, links and
// the page map open. It shares its media container, track and search record with its cards and
// fetches the server's track page with the track, station and search IDs. Main thread only.
class VQUTrackPageViewController : public VQUItemPageViewController,
                                   public VQUVideoPlaybackObserver,
                                   public VQUWindowViewControllerOverlayDelegate {
public:
    static constexpr const char* kClassName = "VQUTrackPageViewController";
    static constexpr const char* kPlayTheFullSongTutorialShownOnceKey = "kPlayTheFullSongTutorialShownOnce";

    // A track of the ID alone, whose container looks the full track up.
    static std::shared_ptr<VQUTrackPageViewController> initWithTrackID(const std::string& trackID);
    static std::shared_ptr<VQUTrackPageViewController> initWithMediaContainer(std::shared_ptr<VQDMediaContainer> container);
    explicit VQUTrackPageViewController(std::shared_ptr<VQDMediaContainer> container);
    std::string className() const override { return kClassName; }

    // The page manager's builder of the track page.
    static std::shared_ptr<platform::ViewController> build(const VQUPageRequest& request);
    // The server page's address for the track; none without a track ID.
    static std::optional<std::string> pageFetchURL(const PeravoTrack& track, const std::string& secureAPIBaseURL);

    const std::shared_ptr<VQDMediaContainer>& mediaContainer() const { return mediaContainer_; }
    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    // Publishes the record to the cards at once when it changes.
    void setQuery(std::shared_ptr<PeravoQuery> query);
    bool hasFullCardData() const { return hasFullCardData_; }

    // After a recognition: the header picture pops up over the page and drops onto the History
    // tab, which bounces as it lands; nothing without such a tab.
    void doAddToHistoryAnimation();
    // The fly's steps for an image view dropping onto a tab's top edge.
    using AnimationDescriptor = VQUNavigationTabBar::AnimationDescriptor;
    static std::vector<AnimationDescriptor> addToHistoryAnimationDescriptors(const std::shared_ptr<platform::View>& image);

    // The bar's watch-video button, after the server page: only while the preview stream is the
    // default player and the video service is enabled, for a track with an ID whose first video
    // was found. The callout, when allowed, shows on the first three such pages and never after
    // it was tapped.
    void addWatchVideoBarButtonIfPossibleWithShowWatchVideoCallout(bool showCallout);
    const std::shared_ptr<platform::Button>& watchVideoButton() const { return watchVideoButton_; }
    const std::shared_ptr<PeravoVideo>& watchVideo() const { return watchVideo_; }
    // Plays the button's video full screen; until the full-screen player has offered it once,
    // it offers to make the video service the default player.
    void playViewButtonTapped();
    // The callout pointing at the watch-video button, made by the player screens (installed at
    // launch) with the arrow's tip in the page view; none leaves the button without callout.
    using WatchVideoCalloutMaker = std::function<std::shared_ptr<platform::View>(
        const std::shared_ptr<PeravoTrack>& track, const std::shared_ptr<PeravoVideo>& video, platform::Point upArrowPointsTo)>;
    static void setWatchVideoCalloutMaker(WatchVideoCalloutMaker maker);
    const std::shared_ptr<platform::View>& videoPlaybackView() const { return videoPlaybackView_; }
    // The second card shows time-synchronised lyrics.
    bool showingVersefall() const { return showingVersefall_; }
    // After the server page: the watch-video button, with its callout and the full-song
    // tutorial only when the second card shows lyrics that are not time-synchronised.
    void showTutorials();
    // Once per installation, while a streaming service is connected: a coach mark pointing at the
    // header card's play button. Answers whether it showed.
    bool showSpotifyPlayFullSongTutorialIfNeeded();
    const platform::ViewControllerPtr& fullSongTutorial() const { return fullSongTutorial_; }
    void overlayWillRepositionOverlayItem(VQUWindowViewControllerOverlay&, VQUOverlayItem&, platform::Rect&,
                                          platform::ViewPtr&) override {}

    // A video of a card plays: turning the device then leaves the page as it is.
    bool playingVideo() const { return playingVideo_; }
    void videoDidBegin() override { playingVideo_ = true; }
    void videoDidEnd() override { playingVideo_ = false; }
    void pageDidScroll() override;
    // Turned to landscape, a track with lyrics shows them full screen, unless a video plays or
    // the gallery has the screen.
    void handleDeviceOrientationChanged(const platform::Notification& notification) override;
    void openFullScreenLyricsOrientation(long orientation);
    // After the server page of a recognition, the track goes to the connected streaming
    // service's playlist when the opener asked for it.
    bool shouldAutoAddToSpotifyPlaylist() const;
    void setShouldAutoAddToSpotifyPlaylist(bool value);

    // Play plays this track on whichever service the user prefers; AddToPlaylist adds it to the
    // connected streaming service's playlist, or offers to connect one.
    std::optional<bool> supportsQuilloCommand(const VQFQuilloCommand& command) const override;
    bool executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) override;
    const std::shared_ptr<VQUAddToPlaylistButton>& addToPlaylistButtonForQuilloCommand() const { return addToPlaylistButton_; }

    std::optional<std::string> URLForItemPageImage() const override;
    std::shared_ptr<const platform::Image> defaultItemPageImage() const override;
    std::optional<std::string> adZone() const override { return std::string("track_page"); }

    void viewDidLoad() override;
    void cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) override;
    void cardPageControllerWillUpdatePage() override;
    void cardPageControllerDidUpdatePage() override;

private:
    std::shared_ptr<PeravoTrack> pageTrack() const;
    void showWatchVideoButton(const std::shared_ptr<PeravoVideo>& video, bool showCallout);
    void logWatchVideoEvent(const char* element, const char* impression);
    void autoAddToPlaylist();

    std::shared_ptr<VQDMediaContainer> mediaContainer_;
    platform::ScopedObserver lookupObserver_;
    std::shared_ptr<PeravoQuery> query_;
    bool hasFullCardData_ = false;
    bool showingVersefall_ = false;
    std::shared_ptr<platform::Button> watchVideoButton_;
    std::shared_ptr<PeravoVideo> watchVideo_;
    std::shared_ptr<platform::View> videoPlaybackView_;
    std::shared_ptr<VQUAddToPlaylistButton> addToPlaylistButton_;
    platform::ViewControllerPtr fullSongTutorial_;
    bool playingVideo_ = false;
};
