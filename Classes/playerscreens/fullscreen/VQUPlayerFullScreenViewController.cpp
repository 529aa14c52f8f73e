/*
 * Shows the coordinator's now-playing entry on two faces, a player face with an artwork carousel
 * and a queue face with a table, and turns taps, swipes and voice commands into coordinator calls.
 * The queue, index, loop mode and playback state stay in the shared coordinator; the screen reads
 * them afresh and keeps only views and what its animations need. A skip goes out as a play
 * request, and the coordinator's notifications come back through the observers to redraw both
 * faces. mode_ says which face the handlers work for, and the face switch changes it only when its
 * animation completes. The view tree must exist before the recognizers, and both before the
 * observers, which is the order viewDidLoad keeps.
 */
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/Model/VQFQuilloCommandArg.h"
#include "Classes/cardkinds/pages/LyricLineConfiguration.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPartialItemsCollectionView.h"
#include "Classes/cards/VQUPeravoItemBookmarkButton.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButton.h"
#include "Classes/playerscreens/controls/VQPlayerWaveViewWrapperView.h"
#include "Classes/playerscreens/controls/VQUPartialItemsCollectionViewCell.h"
#include "Classes/playerscreens/controls/VQUPopupMenu.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenHooks.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenLayout.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenQueueTableViewCell.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/UIView+CircularReveal.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQAImageColorClusteringAlgorithm.h"
#include "Classes/ui/VQPlayerWaveView.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUScrollableTextView.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "Classes/ui/VQUTutorialCalloutCircle.h"
#include "PlayerSDK/VQDAudioPlayer.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDVideoPlayerViewProvider.h"
#include "PlayerSDK/VQUYouTubePlayerHoverView.h"
#include "library/VQFoundation/NSDictionary+VQF.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/DeviceOrientation.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageEffects.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"

namespace {

// The first string is a user-defaults key, read by updateQuilloEnabledState. The two after it are
// notification names, and observeNotifications must subscribe under exactly these strings.
constexpr const char* kFullScreenVoiceEnabledKey = "quillo_enabled_by_server";
constexpr const char* kFullScreenVoiceEnabledChanged = "quillo_enabled_by_server_state_changed";
constexpr const char* kFullScreenOrientationChanged = "kVQFDeviceOrientationTrackerOrientationChanged";

platform::FontPtr fullScreenLightFont(double size) { return platform::Font::fontWithName("HelveticaNeue-Light", size); }

// The 44 by 44 frame matters beyond the first display: layoutTopBar reads each button's size back
// and replaces only its position, and the close button also keeps the x of 0 given here. The
// transport buttons get a whole new frame from layoutTransportButtons.
std::shared_ptr<platform::Button> fullScreenImageButton(const std::string& image) {
    auto button = platform::Button::buttonWithType(platform::ButtonType::Custom);
    button->setFrame({0, 0, 44, 44});
    button->setImage(platform::Image::imageNamed(image), platform::ControlStateNormal);
    return button;
}

// Gives no text in three cases: the entry has no now-playing dictionary, the key is missing, or
// its value is of another type. Callers turn that into an empty string, so a label is blanked
// instead of keeping the previous entry's text.
std::optional<std::string> fullScreenNowPlayingText(const VQDPlaylistItem& item, const char* key) {
    if (!item.nowPlayingInfo()) return std::nullopt;
    auto found = item.nowPlayingInfo()->find(key);
    if (found == item.nowPlayingInfo()->end()) return std::nullopt;
    if (auto text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

// Asks the artwork for an image at its own bounds size, so no scaling is requested here. Null
// means that there is no artwork: updateArtworkAndBackground then falls back to a bundled picture,
// while the carousel code leaves the cell's image alone.
std::shared_ptr<const platform::Image> fullScreenNowPlayingArtwork(const VQDPlaylistItem& item) {
    if (!item.nowPlayingInfo()) return nullptr;
    auto found = item.nowPlayingInfo()->find(VQDNowPlayingPropertyArtwork);
    if (found == item.nowPlayingInfo()->end()) return nullptr;
    auto artwork = std::get_if<std::shared_ptr<const VQDNowPlayingArtwork>>(&found->second);
    // get_if yields a pointer to the stored shared pointer, so two things can be null: the outer
    // one when the value has another type, the inner one when an empty artwork was stored.
    return artwork && *artwork ? (*artwork)->imageWithSize((*artwork)->boundsSize()) : nullptr;
}

using FullScreenGestureHandler = std::function<void(VQUPlayerFullScreenViewController&, platform::GestureRecognizer&)>;

// A recognizer that hands its recognized gestures to the screen while the screen lives; a
// swipe's direction or a tap's count.
std::shared_ptr<platform::GestureRecognizer> fullScreenRecognizer(const std::weak_ptr<VQUPlayerFullScreenViewController>& weak,
                                                                  platform::GestureKind kind, unsigned detail,
                                                                  FullScreenGestureHandler handler) {
    // The meaning of detail depends on the kind: a direction for a swipe, the number of taps for a
    // tap. For another kind it is ignored, so a new kind needs its own branch here.
    auto recognizer = std::make_shared<platform::GestureRecognizer>(kind);
    if (kind == platform::GestureKind::Swipe) recognizer->setDirection(detail);
    if (kind == platform::GestureKind::Tap) recognizer->setNumberOfTapsRequired(detail);
    // The screen owns its recognizers, so a strong capture here would make a cycle and the screen
    // would not be freed. Handlers run at Ended only, once per completed gesture, and can
    // therefore act directly without checking the state themselves.
    recognizer->setAction([weak, handler = std::move(handler)](platform::GestureRecognizer& gesture) {
        auto screen = weak.lock();
        if (screen && gesture.state() == platform::GestureState::Ended) handler(*screen, gesture);
    });
    return recognizer;
}

// Null both when nothing is playing and when the playing item yields no track, so callers need a
// single check for the two.
std::shared_ptr<PeravoTrack> fullScreenNowPlayingTrack() {
    auto item = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    return item ? VQDPlayerItemTrack(item->item()) : nullptr;
}

// None without a track.
std::shared_ptr<VQUPeravoItemBookmarkButton> favouriteButtonForTrack(const std::shared_ptr<PeravoTrack>& track) {
    // A new button is made at each call and bound to the track. It serves as a handle on the
    // track's favourite state: the overflow menu and the voice command read and toggle it without
    // showing it.
    if (!track) return nullptr;
    auto button = VQUPeravoItemBookmarkButton::button();
    button->setItem(track);
    return button;
}

// A function-local static is constructed at first use, so the setter and the reset registration
// below can reach it whatever the initialization order of other translation units. An empty maker
// means that there is no landscape player to present.
VQUPlayerFullScreenViewController::LandscapePlayerMaker& landscapePlayerMaker() {
    static VQUPlayerFullScreenViewController::LandscapePlayerMaker maker;
    return maker;
}

VQUPlayerFullScreenViewController::LyricsPageOpener& lyricsPageOpener() {
    static VQUPlayerFullScreenViewController::LyricsPageOpener opener;
    return opener;
}

// Only the side effect of the initializer matters: it registers the reset while statics are set
// up, and the constant itself is not read. Assigning null empties both functions, after which
// rotation, the expand button and a lyrics tap find nothing to open.
[[maybe_unused]] const bool kLandscapeMakerResetRegistered = platform::ResetRegistry::add([] {
    landscapePlayerMaker() = nullptr;
    lyricsPageOpener() = nullptr;
});

} // namespace

// Some of these values are read once while the views are built, such as the title fonts and the
// view background. Others are read again later: the table header's font and colours at each
// header, the selection colour at each cell, the wave backdrop at each switch to the queue face. A
// change after loading therefore reaches only the second group.
VQUPlayerFullScreenViewController::VQDPlayerUIFullScreenPlayerUIConfiguration::VQDPlayerUIFullScreenPlayerUIConfiguration()
    : viewBackgroundColor(platform::Color::blackColor()), playerViewTitleFont(fullScreenLightFont(22)),
      playerViewTitleColor(vqf_colorFromHexString("cccccc")), playerViewSubtitleFont(fullScreenLightFont(15)),
      playerViewSubtitleColor(vqf_colorFromHexString("999999")),
      queueViewTitleSubtitleBackgroundColor(vqf_colorFromHexString("222222")),
      queueViewTitleFont(platform::Font::fontWithName("HelveticaNeue", 15)), queueViewSubtitleFont(fullScreenLightFont(13)),
      queueViewTitleColor(vqf_colorFromHexString("cccccc")), queueViewSubtitleColor(vqf_colorFromHexString("999999")),
      queueViewVisualizerBackgroundColor(platform::Color::clearColor()), queueViewTableViewHeaderFont(fullScreenLightFont(22)),
      queueViewTableViewHeaderColor(vqf_colorFromHexString("cccccc")),
      queueViewTableViewSeparatorColor(vqf_colorFromHexString("404040")),
      queueViewTableViewCellSelectedColor(platform::Color::darkGrayColor()),
      switcherPopupMenuConfiguration(VQDPlayerUIPlayerSwitcherPopupMenuConfiguration::makeDefault()) {}

// The default look of the coach marks. showTutorial asks the screen's delegate for a configuration
// at each display, so a delegate can return other values than these.
VQUPlayerFullScreenTutorialConfiguration::VQUPlayerFullScreenTutorialConfiguration()
    : strokeColor(vqf_colorFromHexString("fb6134")), font(fullScreenLightFont(16)), fontColor(vqf_colorFromHexString("ffffff")) {}

// The name argument is ignored, because loadView builds the tree in code. Creation takes two
// steps: prepare hands out a shared pointer to the screen, which does not exist yet while the
// constructor runs.
std::shared_ptr<VQUPlayerFullScreenViewController>
VQUPlayerFullScreenViewController::initWithNibName(std::optional<std::string>) {
    auto screen = std::make_shared<VQUPlayerFullScreenViewController>();
    prepare(screen);
    return screen;
}

// The screen becomes its own delegate until an owner sets another, so the tutorial has someone to
// ask for its configuration. The view state of 2 is the one setMode gives for the player face,
// which is the face shown first.
void VQUPlayerFullScreenViewController::prepare(const std::shared_ptr<VQUPlayerFullScreenViewController>& screen) {
    screen->setDelegate(screen);
    setLogGAEventPageIdentity(*screen, std::string("player_page"));
    setQuilloPlayerViewState(*screen, 2);
}

// The bottom share of the carousel is worked out once from the screen height and then passed to
// each artworkArea call, so the carousel, the video, the waves and the titles agree on the same
// rectangle. The other views are null until loadView has run.
VQUPlayerFullScreenViewController::VQUPlayerFullScreenViewController()
    : collectionViewBottomPercentToView_(
          VQUPlayerFullScreenLayout::collectionViewBottomPercent(platform::Screen::bounds().height())),
      activityIndicator_(VQUActivityIndicatorView::activityIndicatorWithStyle(6, 0, nullptr)) {}

// Needs the screen to be owned by a shared pointer already: shared_from_this throws
// std::bad_weak_ptr in a constructor. That is why the recognizers and observers are made from
// viewDidLoad on.
std::shared_ptr<VQUPlayerFullScreenViewController> VQUPlayerFullScreenViewController::self() {
    return std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
}

// The scrub bar stops its own timer when it goes.
VQUPlayerFullScreenViewController::~VQUPlayerFullScreenViewController() = default;

// Looks only at the controller presented directly by the mini player's presenter. Nothing
// presented gives a null pointer, the cast of null stays null, and the answer is false; another
// kind of controller there is false as well.
bool VQUPlayerFullScreenViewController::isFullScreenPlayerPresented() {
    auto presenter = VQDPlayerUI::sharedInstance()->floatyPlayer()->vcForFullScreenPlayerVCPresentation();
    if (!presenter) return false;
    return std::dynamic_pointer_cast<VQUPlayerFullScreenViewController>(presenter->presentedViewController()) != nullptr;
}

// The maker is shared by all instances of the screen, and a later call replaces the earlier one.
// Passing an empty function switches the landscape player off.
void VQUPlayerFullScreenViewController::setLandscapePlayerMaker(LandscapePlayerMaker maker) {
    landscapePlayerMaker() = std::move(maker);
}

// Shared by all instances in the same way as the landscape maker. Without an opener a lyrics tap
// still closes the screen but opens no page.
void VQUPlayerFullScreenViewController::setLyricsPageOpener(LyricsPageOpener opener) { lyricsPageOpener() = std::move(opener); }

// The tap is logged before the checks, so a tap on a panel without lyrics is counted too, as
// "nolyrics". Only then does the method stop when nothing plays or there is nothing to read.
void VQUPlayerFullScreenViewController::lyricsTapped() {
    mainSequence_.checkCalledOnValidSequence();
    const long type = lyricsView_->lyricsType();
    const char* kind = type == VQULyricsView::LyricsTypeStatic      ? "staticLyrics"
                       : type == VQULyricsView::LyricsTypeVersefall ? "versefall"
                                                                    : "nolyrics";
    logPlayerUIEvent("fullscreenPlayer", "lyrics", "tap", "", loggingCompatibleString({{"lyricsType", platform::Value(kind)}}));
    auto nowPlaying = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    if (!nowPlaying || type == VQULyricsView::LyricsTypeNone) return;
    // The pointer leads into the entry's own variant. The local nowPlaying keeps that entry alive,
    // so the pointer stays valid across the dismissal even if the coordinator moves to another
    // entry. It is null for an item of another kind, and then the screen closes without opening a
    // page.
    auto item = std::get_if<std::shared_ptr<PeravoItem>>(&nowPlaying->item());
    dismissViewControllerAnimated(true);
    if (item && *item && lyricsPageOpener()) lyricsPageOpener()(VQDMediaContainer::initWithItem(*item));
}

void VQUPlayerFullScreenViewController::loadView() {
    // The view tree in code: the root holds the backdrop, the blurred artwork and the player face.
    auto root = std::make_shared<platform::View>(platform::Screen::bounds());
    root->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    backgroundView_ = std::make_shared<platform::View>(root->bounds());
    backgroundView_->setBackgroundColor(platform::Color::blackColor());
    // Starts invisible; viewDidAppear fades it in once the screen is up, so the backdrop does not
    // darken the page during the presentation itself.
    backgroundView_->setAlpha(0);
    root->addSubview(backgroundView_);
    blurImgView_ = std::make_shared<VQUTransitionImageView>(root->bounds());
    blurImgView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    root->addSubview(blurImgView_);
    playerView_ = std::make_shared<platform::View>(root->bounds());
    root->addSubview(playerView_);
    collectionView_ = VQUPartialItemsCollectionView::create(platform::Rect{});
    collectionView_->setBackgroundColor(platform::Color::clearColor());
    playerView_->addSubview(collectionView_);
    btnClose_ = fullScreenImageButton("ic_btn_player_close");
    btnQuillo_ = fullScreenImageButton("ic_btn_player_quillo");
    btnMore_ = fullScreenImageButton("ic_btn_player_more");
    btnQueuePlayer_ = fullScreenImageButton("ic_btn_player_queue");
    airPlayView_ = std::make_shared<platform::View>(platform::Rect{0, 0, 44, 44});
    btnExpandOut_ = fullScreenImageButton("ic_btn_player_expand");
    imageViewPrevious_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("ic_btn_player_previous"));
    imageViewPrevious_->setContentMode(platform::ContentMode::Center);
    // The previous control is an image view instead of a button because it tells a single tap from
    // a double tap. An image view does not take touches by default, so without this line neither
    // of its two recognizers would fire.
    imageViewPrevious_->setUserInteractionEnabled(true);
    btnPlayPause_ = fullScreenImageButton("ic_btn_player_play_big");
    btnNext_ = fullScreenImageButton("ic_btn_player_next");
    // Added after the carousel and so drawn above it. Their positions do not matter yet: the first
    // layout pass places them. No actions are attached here; buildViews does that for the buttons.
    for (const platform::ViewPtr& view :
         std::initializer_list<platform::ViewPtr>{btnClose_, btnQuillo_, btnMore_, btnQueuePlayer_, airPlayView_, btnExpandOut_,
                                                  imageViewPrevious_, btnPlayPause_, btnNext_})
        playerView_->addSubview(view);
    setView(root);
}

// The order carries dependencies. buildViews creates the members that the later steps use,
// makeRecognizers attaches to those views, and the observers come last so that no notification
// reaches a handler whose views are still null.
void VQUPlayerFullScreenViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    buildViews();
    makeVideoRecognizers();
    makeRecognizers();
    observeNotifications();
    // Later entries bring their ids through nowPlayingItemIndexChanged. The entry that was already
    // playing when the screen opened gets them here.
    if (auto track = fullScreenNowPlayingTrack()) updateVoiceContextIDs(*track);
}

// Makes the four recognizers without attaching them. The video view belongs to the player service
// and may come and go, so setVideoPlayerView puts this same set on each view it is given.
void VQUPlayerFullScreenViewController::makeVideoRecognizers() {
    const std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    using platform::GestureKind;
    ytLeftSwipeGesture_ = fullScreenRecognizer(weak, GestureKind::Swipe, platform::SwipeDirectionLeft,
                                               [](auto& screen, auto&) { screen.swipeToNextItem(); });
    ytRightSwipeGesture_ = fullScreenRecognizer(weak, GestureKind::Swipe, platform::SwipeDirectionRight,
                                                [](auto& screen, auto&) { screen.swipeToPreviousItem(); });
    ytTapGesture_ = fullScreenRecognizer(weak, GestureKind::Tap, 1, [](auto& screen, auto& g) { screen.ytTapped(g); });
    ytDownSwipeGesture_ = fullScreenRecognizer(weak, GestureKind::Swipe, platform::SwipeDirectionDown,
                                               [](auto& screen, auto& g) { screen.ytDownSwiped(g); });
}

void VQUPlayerFullScreenViewController::makeRecognizers() {
    const std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    using platform::GestureKind;
    using platform::SwipeDirectionDown, platform::SwipeDirectionLeft, platform::SwipeDirectionRight;
    viewDownSwipeGesture_ =
        fullScreenRecognizer(weak, GestureKind::Swipe, SwipeDirectionDown, [](auto& s, auto& g) { s.queueViewDownSwiped(g); });
    // Stays on the root view for both faces. queueViewDownSwiped checks the mode and the place of
    // the swipe to decide whether it closes the screen.
    view()->addGestureRecognizer(viewDownSwipeGesture_);
    // The queue header's recognizers go on the screen while the queue face shows.
    queueViewLeftSwipeGesture_ =
        fullScreenRecognizer(weak, GestureKind::Swipe, SwipeDirectionLeft, [](auto& s, auto& g) { s.queueViewLeftSwiped(g); });
    queueViewRightSwipeGesture_ =
        fullScreenRecognizer(weak, GestureKind::Swipe, SwipeDirectionRight, [](auto& s, auto& g) { s.queueViewRightSwiped(g); });
    queueViewTapGesture_ = fullScreenRecognizer(weak, GestureKind::Tap, 1, [](auto& s, auto& g) { s.queueViewTapped(g); });
    // The tap recognizer covers the whole root view while the queue shows, so by itself it would
    // compete with row taps. As its delegate, the screen lets it have only touches on the
    // thumbnail; see gestureRecognizerShouldReceiveTouch.
    queueViewTapGesture_->setDelegate(std::static_pointer_cast<platform::GestureRecognizerDelegate>(self()));
    collectionViewDownSwipeGesture_ = fullScreenRecognizer(weak, GestureKind::Swipe, SwipeDirectionDown,
                                                           [](auto& s, auto& g) { s.collectionViewDownSwiped(g); });
    collectionViewTapGesture_ =
        fullScreenRecognizer(weak, GestureKind::Tap, 1, [](auto& s, auto& g) { s.collectionViewTapped(g); });
    collectionView_->addGestureRecognizer(collectionViewDownSwipeGesture_);
    collectionView_->addGestureRecognizer(collectionViewTapGesture_);
    previousImageViewSingleTapGesture_ =
        fullScreenRecognizer(weak, GestureKind::Tap, 1, [](auto& s, auto&) { s.previousImageViewTapped(); });
    previousImageViewDoubleTapGesture_ =
        fullScreenRecognizer(weak, GestureKind::Tap, 2, [](auto& s, auto& g) { s.previousImageViewDoubleTapped(g); });
    // Without this, the first tap of a double tap would already run the single-tap action,
    // restarting or skipping, before the double tap added its own skip. The cost is that a single
    // tap waits until a second one can no longer follow.
    previousImageViewSingleTapGesture_->requireGestureRecognizerToFail(previousImageViewDoubleTapGesture_);
    imageViewPrevious_->addGestureRecognizer(previousImageViewSingleTapGesture_);
    imageViewPrevious_->addGestureRecognizer(previousImageViewDoubleTapGesture_);
}

// Sets or lets go of the view that shows the video. Null takes the four recognizers off and drops
// the reference, but leaves the view in its superview, so a caller that wants it off the screen
// removes it itself. Null with no view held does nothing.
void VQUPlayerFullScreenViewController::setVideoPlayerView(std::shared_ptr<platform::View> view) {
    mainSequence_.checkCalledOnValidSequence();
    const auto recognizers = {ytLeftSwipeGesture_, ytRightSwipeGesture_, ytTapGesture_, ytDownSwipeGesture_};
    if (!view) {
        if (!ytPlayerView_) return;
        for (const auto& recognizer : recognizers) ytPlayerView_->removeGestureRecognizer(recognizer.get());
        ytPlayerView_.reset();
        return;
    }
    ytPlayerView_ = std::move(view);
    // The recognizers are null until makeVideoRecognizers has run, so a view handed over before
    // the screen has loaded is kept without gestures.
    for (const auto& recognizer : recognizers)
        if (recognizer) ytPlayerView_->addGestureRecognizer(recognizer);
}

// Opens the landscape player when the device turns sideways and closes it when it turns back. The
// queue face ignores rotation. On the player face there must be something to show in landscape, a
// video or lyrics; audio without lyrics is left as it is.
void VQUPlayerFullScreenViewController::handleDeviceOrientationDidChangeWithNotification() {
    mainSequence_.checkCalledOnValidSequence();
    if (mode_ == OperatingMode::queueView) return;
    const auto& active = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    const bool video = active && active->type() == VQDPlayerServiceTypeYouTube;
    if (!video && lyricsView_->lyricsType() == VQULyricsView::LyricsTypeNone) return;
    // The coach marks are drawn for the portrait layout, so they go before another screen covers
    // this one. Their dismissal also resumes a video that was paused for them.
    if (calloutTutorial_) dismissTutorial(nullptr);
    // Two readings count as landscape; each other one leads to the closing branch below. In
    // landscape an already presented controller is left alone, so two notifications in a row do
    // not stack two players.
    const auto orientation = platform::OrientationSensor::orientation();
    const bool landscape =
        orientation == platform::DeviceOrientation::LandscapeLeft || orientation == platform::DeviceOrientation::LandscapeRight;
    auto presented = presentedViewController();
    if (landscape) {
        if (!presented) presentLandscapePlayer();
        return;
    }
    // Only the landscape player goes: a screen someone else presented here stays.
    if (presented && presented == landscapePlayer_.lock()) presented->dismissViewControllerAnimated(true);
}

// Called from a rotation and from the expand button. It does nothing when there is no maker, when
// the maker returns null or when the presentation is refused, and the display event is logged only
// after a presentation that succeeded.
void VQUPlayerFullScreenViewController::presentLandscapePlayer() {
    auto landscape = landscapePlayerMaker() ? landscapePlayerMaker()() : nullptr;
    if (!landscape) return;
    landscape->setModalTransitionStyle(platform::ModalTransitionStyle::CrossDissolve);
    if (!presentViewController(landscape, true)) return;
    // Remembered only now, so landscapePlayer_ names a controller that was really presented. The
    // rotation handler compares against it before closing anything. The reference is weak: the
    // presentation owns the controller.
    landscapePlayer_ = landscape;
    const auto& active = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    logPlayerUIEvent("landscapePlayer", active && active->type() == VQDPlayerServiceTypeYouTube ? "visualizer" : "lyrics",
                     "display");
}

// Creates the rest of the player face, wires the controls and then builds the queue face. Each
// callback captures the screen weakly, because the screen owns the controls and a strong capture
// would keep both alive for good.
void VQUPlayerFullScreenViewController::buildViews() {
    auto self = std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self;
    view()->setBackgroundColor(uiConfig_.viewBackgroundColor);
    blurImgView_->setResizeAndAlignImage(true);
    addArtworkGradient();
    collectionView_->registerCellFactory(VQUPartialItemsCollectionViewCell::kReuseIdentifier, [](platform::Rect frame) {
        return std::make_shared<VQUPartialItemsCollectionViewCell>(frame);
    });
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    btnExpandOut_->setHidden(false);
    btnMore_->setHidden(false);
    updateQuilloEnabledState();

    auto buy = VQUPeravoItemITMSButton::button();
    buy->setFullscreenPlayer(self);
    buy->setITunesButtonType(0);
    // The size comes from the button's type and is kept from then on. updatePlayerViewTitles moves
    // the button to the right edge and hides it while the store entry is not available.
    buy->setFrame({{0, 0}, VQUPeravoItemITMSButton::sizeWithType(0)});
    buy->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->logBuyButtonTap();
        },
        platform::ControlEventTouchUpInside);
    buyButtonView_ = std::move(buy);
    playerView_->addSubview(buyButtonView_);

    lblTitle_ = std::make_shared<platform::Label>();
    lblTitle_->setFont(uiConfig_.playerViewTitleFont);
    lblTitle_->setTextColor(uiConfig_.playerViewTitleColor);
    playerView_->addSubview(lblTitle_);
    autoScrollingSubtitle_ = VQUScrollableTextView::create({});
    autoScrollingSubtitle_->setFont(uiConfig_.playerViewSubtitleFont);
    autoScrollingSubtitle_->setTextColor(uiConfig_.playerViewSubtitleColor);
    playerView_->addSubview(autoScrollingSubtitle_);
    // Has neither a title nor an image. updatePlayerViewTitles stretches it over the title and the
    // subtitle, and being added after them it lies on top, so a tap on either line opens the
    // track's page.
    trackPageButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    trackPageButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->openTrackPageAndLog("fullscreenPlayer");
        },
        platform::ControlEventTouchUpInside);
    playerView_->addSubview(trackPageButton_);

    lyricsViewBackground_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("lyrics-bg"));
    // The panel starts invisible and viewDidAppear fades it in the first time. It takes touches
    // itself because the tap recognizer below sits on it and not on the lyrics inside.
    lyricsViewBackground_->setAlpha(0);
    lyricsViewBackground_->setUserInteractionEnabled(true);
    lyricsTapGesture_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap);
    lyricsTapGesture_->setAction([weak](platform::GestureRecognizer& tap) {
        if (auto screen = weak.lock(); screen && tap.state() == platform::GestureState::Ended) screen->lyricsTapped();
    });
    lyricsViewBackground_->addGestureRecognizer(lyricsTapGesture_);
    playerView_->addSubview(lyricsViewBackground_);
    lyricsView_ = VQULyricsView::create({});
    // The panel is two lines high: its own colours and fonts, and no artwork under the lines.
    LyricLineConfiguration lyricsStyle;
    lyricsStyle.versefallTextBackgroundColor = platform::Color::clearColor();
    lyricsStyle.versefallTextColor = vqf_colorFromHexString("cc9955");
    lyricsStyle.versefallTextFontPortrait = fullScreenLightFont(14);
    lyricsStyle.nonVersefallTextColor = vqf_colorFromHexString("66553d");
    lyricsStyle.nonversefallTextFontPortrait = fullScreenLightFont(14);
    lyricsStyle.staticLyricTextFontPortrait = fullScreenLightFont(14);
    lyricsView_->setLyricLineConfiguration(std::move(lyricsStyle));
    lyricsView_->setShowArtworkAtBottom(false);
    lyricsView_->setDelegate(self);
    lyricsView_->setShowsVerticalScrollIndicator(false);
    // Touches on the lines have to fall through to the panel behind, whose recognizer opens the
    // lyrics page. With interaction on, the text view would take them and the user could scroll
    // the two lines.
    lyricsView_->setUserInteractionEnabled(false);
    lyricsViewBackground_->addSubview(lyricsView_);
    versefallBackgroundShaderImageView_ =
        std::make_shared<platform::ImageView>(platform::Image::imageNamed("VersefallCardShade"));
    lyricsViewBackground_->addSubview(versefallBackgroundShaderImageView_);
    versefallTag_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("ic_versefall_tag"));
    // Hidden until the type of the lyrics is known, like the label below.
    // updateLyricsViewBackground then shows whichever of them fits.
    versefallTag_->setHidden(true);
    lyricsViewBackground_->addSubview(versefallTag_);
    lookupLyricsLabel_ = std::make_shared<platform::Label>();
    lookupLyricsLabel_->setText(VQULocalizedString::lyricsRowNoLyricsAvailableTitle());
    lookupLyricsLabel_->setHidden(true);
    lookupLyricsLabel_->setTextColor(vqf_colorFromHexString("cccccc"));
    lookupLyricsLabel_->setFont(fullScreenLightFont(14));
    lyricsViewBackground_->addSubview(lookupLyricsLabel_);

    scrubBar_ = VQDPlayerUIScrubBar::initWithFrame({});
    scrubBar_->setDelegate(self);
    scrubBar_->setLayoutMode(VQDPlayerUIScrubBar::LayoutMode::labelsBelowScrubBar);
    for (const auto& label : {scrubBar_->timeElapsedLabel(), scrubBar_->timeRemainingLabel()}) {
        label->setFont(fullScreenLightFont(12));
        label->setTextColor(vqf_colorFromHexString("cccccc"));
    }
    scrubBar_->scrubBar()->setThumbImage(platform::Image::imageNamed("ic_btn_player_handle"), platform::ControlStateNormal);
    playerView_->addSubview(scrubBar_);

    btnSwitcher_ = VQDPlayerUI::makeSwitcherButton({});
    btnSwitcher_->setDelegate(self);
    btnSwitcher_->setRootViewController(self);
    btnSwitcher_->setUiConfig(uiConfig_.switcherPopupMenuConfiguration);
    playerView_->addSubview(btnSwitcher_);

    // Pairs each button with a captureless function, so one loop can wire them all the same way.
    // The raw button pointers are used only inside this method; the members own the buttons.
    const std::pair<platform::Button*, void (*)(VQUPlayerFullScreenViewController&, platform::Button&)> actions[] = {
        {btnClose_.get(), [](auto& screen, auto&) { screen.dismissButtonTapped(); }},
        {btnPlayPause_.get(), [](auto& screen, auto&) { screen.btnPlayPauseTapped(); }},
        {btnNext_.get(), [](auto& screen, auto&) { screen.btnNextTapped(); }},
        {btnExpandOut_.get(), [](auto& screen, auto&) { screen.btnExpandOutTapped(); }},
        {btnQueuePlayer_.get(), [](auto& screen, auto& sender) { screen.toggleQueueView(sender); }},
        {btnMore_.get(), [](auto& screen, auto& sender) { screen.btnMoreTapped(sender); }},
        {btnQuillo_.get(), [](auto& screen, auto&) { screen.btnQuilloTapped(); }},
    };
    // An init-capture: the fuzz build's clang 14 cannot capture a structured binding by name.
    for (const auto& [button, action] : actions)
        button->addTarget(
            this,
            [weak, action = action](platform::Control& sender) {
                // The cast relies on the table above: this action is attached to nothing but
                // platform::Button objects. A control of another type would need its own target.
                if (auto screen = weak.lock()) action(*screen, static_cast<platform::Button&>(sender));
            },
            platform::ControlEventTouchUpInside);
    // Comes last because the queue face is added to the root after the player face and must lie
    // above it: the two overlap completely and are switched by alpha alone.
    buildQueueFace();
}

// Builds the queue face once, fully transparent. It is not rebuilt when the user switches;
// toggleQueueView moves the shared controls in and out and changes the two alphas.
void VQUPlayerFullScreenViewController::buildQueueFace() {
    auto self = std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self;
    queueView_ = std::make_shared<platform::View>(view()->bounds());
    queueView_->setAlpha(0);
    view()->addSubview(queueView_);
    // The thumbnail's picture is the track's artwork; the waves or the video come over it.
    queueViewArtwork_ = std::make_shared<platform::ImageView>(queueThumbnailFrame());
    queueViewArtwork_->setContentMode(platform::ContentMode::ScaleAspectFill);
    queueViewArtwork_->setClipsToBounds(true);
    queueView_->addSubview(queueViewArtwork_);
    auto attributes = [](const platform::FontPtr& font) {
        return std::make_shared<VQUSegmentedLabelAttributes>(font, platform::EdgeInsets{0, 9, 0, 9}, 1u, 1L, true, 0.0);
    };
    queueViewTitleSubtitle_ = VQUSegmentedLabel::create(
        {}, std::make_shared<const VQUSegmentedLabel::Attributes>(VQUSegmentedLabel::Attributes{
                attributes(uiConfig_.queueViewTitleFont), attributes(uiConfig_.queueViewSubtitleFont)}));
    queueViewTitleSubtitle_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    queueViewTitleSubtitle_->labelAtIndex(0)->setTextColor(uiConfig_.queueViewTitleColor);
    queueViewTitleSubtitle_->labelAtIndex(1)->setTextColor(uiConfig_.queueViewSubtitleColor);
    queueViewTitleSubtitle_->setBackgroundColor(uiConfig_.queueViewTitleSubtitleBackgroundColor);
    queueViewTitleSubtitle_->setUserInteractionEnabled(true);
    auto titleTap = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap);
    titleTap->setAction([weak](platform::GestureRecognizer& tap) {
        if (auto screen = weak.lock(); screen && tap.state() == platform::GestureState::Ended)
            screen->openTrackPageAndLog("queue");
    });
    queueViewTitleSubtitle_->addGestureRecognizer(titleTap);
    queueView_->addSubview(queueViewTitleSubtitle_);
    queueTableView_ = std::make_shared<platform::TableView>(platform::Rect{}, platform::TableViewStyle::Plain);
    queueTableView_->setBackgroundColor(platform::Color::clearColor());
    queueTableView_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    // Other code counts on a fixed row height: the content inset, and the test in
    // refreshForNowPlayingItem that compares the scroll offset with a multiple of it.
    queueTableView_->setRowHeight(70);
    queueTableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self));
    queueTableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self));
    queueView_->addSubview(queueTableView_);
    // These two get no superview here. viewForHeaderInSection puts them into the section header,
    // so they scroll and resize with it. The pictures are only starting values; updateRepeatButton
    // sets the repeat one to the real loop mode.
    queueViewRepeatButton_ = fullScreenImageButton("ic_btn_player_repeat_off");
    queueViewShuffleButton_ = fullScreenImageButton("ic_btn_player_shuffle_on");
    const void* target = this;
    queueViewRepeatButton_->addTarget(
        target,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->queueViewRepeatButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    queueViewShuffleButton_->addTarget(
        target,
        [weak](platform::Control&) {
            if (auto screen = weak.lock()) screen->queueViewShuffleButtonTapped();
        },
        platform::ControlEventTouchUpInside);
}

// The one place where mode_ changes after construction. Going through it keeps the state used by
// voice commands in step, 3 for the queue face and 2 for the others; a direct assignment would
// leave that state on the old face.
void VQUPlayerFullScreenViewController::setMode(OperatingMode mode) {
    mode_ = mode;
    setQuilloPlayerViewState(*this, mode == OperatingMode::queueView ? 3 : 2);
}

// Switches between the two faces. Controls used by both are moved to the face that is coming, the
// frames it starts from are set, and one animation crosses the alphas while the video or the waves
// travel. mode_ changes in the completion, so until then it still names the face that is leaving,
// and the code below depends on that.
void VQUPlayerFullScreenViewController::toggleQueueView(platform::Button& sender) {
    mainSequence_.checkCalledOnValidSequence();
    // A view has one superview, so adding these to the other face takes them off the first. Both
    // faces fill the root view, so the controls' frames stay right without a new layout.
    const std::vector<platform::ViewPtr> shared = {btnClose_, btnQueuePlayer_, btnMore_, airPlayView_, btnQuillo_};
    std::weak_ptr<VQUPlayerFullScreenViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
    if (mode_ != OperatingMode::queueView) {
        // Attached only while the queue shows, because they cover the whole root view. On the
        // player face the carousel and the video have gestures of their own that these would
        // compete with. The other branch removes the same three.
        for (const auto& recognizer : {queueViewRightSwipeGesture_, queueViewTapGesture_, queueViewLeftSwipeGesture_})
            view()->addGestureRecognizer(recognizer);
        sender.setSelected(true);
        for (const auto& control : shared) queueView_->addSubview(control);
        const auto thumbnail = queueThumbnailFrame();
        const double top = thumbnail.minY(), w = thumbnail.width(), h = thumbnail.height();
        // The title fills the strip to the right of the thumbnail. The table starts half a width
        // to the right and slides to x = 0 in the animation; on a face 320 wide it travels from
        // 160 to 0.
        const auto bounds = queueView_->bounds();
        queueViewTitleSubtitle_->setFrame({w, top, bounds.width() - w, h});
        queueTableView_->setFrame({bounds.width() / 2, top + h, bounds.width(), bounds.height() - (top + h)});
        // The video or the waves shrink into the thumbnail.
        platform::ViewPtr shrinking;
        // Picks what is really on show by the mode and not just by what exists: the waves may
        // still be there behind a video. When neither fits, nothing travels and the artwork alone
        // fills the thumbnail.
        if (ytPlayerView_ && mode_ == OperatingMode::YTPortrait) {
            shrinking = ytPlayerView_;
        } else if (visualizerWrapper_ && mode_ == OperatingMode::visualizerPortrait) {
            shrinking = visualizerWrapper_;
            visualizerWrapper_->setBackgroundColor(uiConfig_.queueViewVisualizerBackgroundColor);
        }
        if (shrinking) queueView_->addSubview(shrinking);
        queueTableView_->reloadData();
        // Must follow the new table frame, since the inset is computed from the table's height.
        updateQueueTableContentInset();
        platform::View::animateWithDuration(
            kFaceSwitchDuration,
            [weak, shrinking, thumbnail] {
                auto screen = weak.lock();
                if (!screen) return;
                screen->playerView_->setAlpha(0);
                screen->queueView_->setAlpha(1);
                auto frame = screen->queueTableView_->frame();
                screen->queueTableView_->setFrame({0, frame.minY(), frame.width(), frame.height()});
                if (!shrinking) return;
                // The way back leaves a scale on the waves. It has to go before the frame is set,
                // because a frame is not well defined while a transform other than identity is in
                // force.
                shrinking->setTransform(platform::AffineTransform::identity());
                shrinking->setFrame(thumbnail);
            },
            [weak](bool) {
                auto screen = weak.lock();
                if (!screen) return;
                auto coordinator = VQDPlayerCoordinator::sharedInstance();
                // Scrolls to the playing row once the table is in place. Both checks are needed:
                // there may be no playing entry, and the index comes from the coordinator while
                // the row count is what the table last loaded.
                const auto index = coordinator->nowPlayingIndex();
                if (index != VQDPlayerCoordinator::nowPlayingIndexUndefined &&
                    index < screen->queueTableView_->numberOfRowsInSection(0))
                    screen->queueTableView_->scrollToRowAtIndexPath({0, static_cast<long>(index)},
                                                                    platform::TableViewScrollPosition::Top, true);
                screen->setMode(OperatingMode::queueView);
                // A video had made the carousel transparent. It is put back while the player face
                // is hidden, so nothing of it shows, and the carousel is visible if audio follows.
                screen->collectionView_->setAlpha(1);
                screen->showQueueViewTutorial();
                // Waves that have just moved into the thumbnail are put at rest again when the
                // music is paused; a playing entry keeps them moving.
                const auto& player = coordinator->activePlayer();
                if (player && player->state() == VQDAudioPlayerStatePaused && screen->visualizerWrapper_ &&
                    screen->visualizerWrapper_->visualizer())
                    screen->visualizerWrapper_->visualizer()->pauseAnimating();
            });
        logPlayerUIEvent("fullscreenPlayer", "queueButton", "tap");
        return;
    }
    // From here on, the way back to the player face. It undoes the first branch step by step:
    // recognizers off, button no longer selected, controls returned.
    for (const auto& recognizer : {queueViewTapGesture_, queueViewLeftSwipeGesture_, queueViewRightSwipeGesture_})
        view()->removeGestureRecognizer(recognizer.get());
    sender.setSelected(false);
    for (const auto& control : shared) playerView_->addSubview(control);
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    const bool video = player && player->type() == VQDPlayerServiceTypeYouTube;
    // The order of the layers matters. The video goes under the scrub bar, so the bar stays
    // visible and can be touched; the waves go under the carousel, so the artwork is drawn over
    // them. The kind of player decides, since the entry may have changed while the queue was
    // showing.
    if (video && ytPlayerView_) {
        playerView_->insertSubviewBelow(ytPlayerView_, scrubBar_);
    } else if (!video && visualizerWrapper_) {
        playerView_->insertSubviewBelow(visualizerWrapper_, collectionView_);
        visualizerWrapper_->setBackgroundColor(platform::Color::clearColor());
    }
    platform::View::animateWithDuration(
        kFaceSwitchDuration,
        [weak, video] {
            auto screen = weak.lock();
            if (!screen) return;
            screen->playerView_->setAlpha(1);
            screen->queueView_->setAlpha(0);
            const auto b = screen->playerView_->bounds();
            const auto area =
                VQUPlayerFullScreenLayout::artworkArea(b.width(), b.height(), screen->collectionViewBottomPercentToView_);
            if (video) {
                if (screen->ytPlayerView_) screen->ytPlayerView_->setFrame(area);
                return;
            }
            const auto& waves = screen->visualizerWrapper_;
            if (!waves) return;
            // The waves keep their size, sit on the artwork's bottom-right corner and grow from it
            // to a full-width band.
            const auto f = waves->frame();
            waves->setFrame({b.width() - f.width(), area.maxY() - f.height(), f.width(), f.height()});
            // The bounds are not affected by a transform, so they give the unscaled size. Waves of
            // 160 by 90 on a face 320 wide get the factors 320 / 160 = 2 across and 320 * 9 / 16 /
            // 90 = 2 down. A zero size would divide by zero and is left unscaled.
            const auto size = waves->bounds().size;
            if (size.width > 0 && size.height > 0)
                waves->setTransform(platform::AffineTransform::scale(b.width() / size.width, b.width() * 9 / 16 / size.height));
        },
        [weak, video](bool) {
            auto screen = weak.lock();
            if (!screen) return;
            // The mode follows the kind of player found when the button was tapped, the same value
            // the animation used. The carousel is hidden for a video because both take the same
            // area.
            screen->setMode(video ? OperatingMode::YTPortrait : OperatingMode::visualizerPortrait);
            screen->collectionView_->setAlpha(video ? 0 : 1);
        });
    logPlayerUIEvent("queue", "fullplayerButton", "tap");
}

// A missing title or artist clears its label, so the header does not mix two entries.
void VQUPlayerFullScreenViewController::updateQueueViewTitleSubtitle(const VQDPlaylistItem& item) {
    queueViewTitleSubtitle_->labelAtIndex(0)->setText(fullScreenNowPlayingText(item, VQDNowPlayingPropertyTitle).value_or(""));
    queueViewTitleSubtitle_->labelAtIndex(1)->setText(fullScreenNowPlayingText(item, VQDNowPlayingPropertyArtist).value_or(""));
}

// The array is indexed by the loop mode's value, so the order of the pictures has to follow the
// enum, and a new mode needs a picture here. Called when the screen appears and at each loop-mode
// notification.
void VQUPlayerFullScreenViewController::updateRepeatButton() {
    const char* names[] = {"ic_btn_player_repeat_off", "ic_btn_player_repeat_loop1_on", "ic_btn_player_repeat_on"};
    const auto mode = VQDPlayerCoordinator::sharedInstance()->loopMode();
    queueViewRepeatButton_->setImage(platform::Image::imageNamed(names[mode]), platform::ControlStateNormal);
}

// Adds the empty space that lets even the last row be scrolled to the top. With a table 480 high,
// a header of, say, 50 and rows of 70, the inset is 480 - 50 - 70 = 360. A table too low for one
// row would give a negative value, which is cut to 0.
void VQUPlayerFullScreenViewController::updateQueueTableContentInset() {
    // The last row can scroll up to just under the header.
    const double bottom = queueTableView_->bounds().height() - kQueueHeaderHeight - queueTableView_->rowHeight();
    queueTableView_->setContentInset({0, 0, std::max(0.0, bottom), 0});
}

// The count comes straight from the coordinator and a missing queue counts as empty. The queue can
// change before the table reloads, so the code that uses a row checks it against the current size
// again.
long VQUPlayerFullScreenViewController::numberOfRowsInSection(platform::TableView& table, long) {
    if (&table != queueTableView_.get()) return 1;
    const auto& queue = VQDPlayerCoordinator::sharedInstance()->queue();
    return queue ? static_cast<long>(queue->size()) : 0;
}

// Reused cells still carry the values of their last row, so each property is set at each call.
// configure comes last because it builds the row from the properties set before it.
platform::TableViewCellPtr VQUPlayerFullScreenViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                                    const platform::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VQUPlayerFullScreenQueueTableViewCell>(
        table.dequeueReusableCellWithIdentifier(kQueueCellIdentifier));
    if (!cell)
        cell = VQUPlayerFullScreenQueueTableViewCell::initWithStyle(platform::TableViewCellStyle::Default, kQueueCellIdentifier);
    const auto& queue = VQDPlayerCoordinator::sharedInstance()->queue();
    const long count = queue ? static_cast<long>(queue->size()) : 0;
    // Each row but the last gets a separator: with three entries, rows 0 and 1 have one and row 2
    // has none. A row past the end of a queue that has just shrunk gets a null entry instead of
    // reading outside the queue.
    cell->setShowSeparator(indexPath.row < count - 1);
    cell->setSelectedBackgroundColor(uiConfig_.queueViewTableViewCellSelectedColor);
    cell->setSwitcherMenuUIConfig(uiConfig_.switcherPopupMenuConfiguration);
    cell->setPlaylistItem(queue && indexPath.row < count ? (*queue)[static_cast<std::size_t>(indexPath.row)] : nullptr);
    cell->setParentViewController(shared_from_this());
    cell->configure();
    return cell;
}

std::optional<double> VQUPlayerFullScreenViewController::heightForHeaderInSection(platform::TableView& table, long) {
    return &table == queueTableView_.get() ? kQueueHeaderHeight : 0;
}

// Makes a new header at each request but reuses the two buttons. Adding them to the new header
// takes them out of the previous one, so they are found in the latest header only.
platform::ViewPtr VQUPlayerFullScreenViewController::viewForHeaderInSection(platform::TableView& table, long) {
    const double w = table.bounds().width(), h = kQueueHeaderHeight;
    auto header = std::make_shared<platform::View>(platform::Rect{0, 0, w, h});
    header->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    auto title = std::make_shared<platform::Label>(platform::Rect{9, 0, w - 18, h});
    title->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    title->setFont(uiConfig_.queueViewTableViewHeaderFont);
    title->setTextColor(uiConfig_.queueViewTableViewHeaderColor);
    title->setText(VQULocalizedString::fullPlayerQueueViewTitle());
    header->addSubview(title);
    auto line = std::make_shared<platform::View>(platform::Rect{9, h, w - 18, 1});
    line->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    line->setBackgroundColor(uiConfig_.queueViewTableViewSeparatorColor);
    header->addSubview(line);
    const unsigned margins = platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleTopMargin |
                             platform::AutoresizingFlexibleBottomMargin;
    // Placed from the right edge. In a header 320 wide the repeat button starts at 276 and the
    // shuffle button at 220, which leaves 12 between them. The flexible left margin keeps them at
    // the right when the header is resized.
    queueViewRepeatButton_->setFrame({w - 44, (h - 44) / 2, 44, 44});
    queueViewRepeatButton_->setAutoresizingMask(margins);
    queueViewShuffleButton_->setFrame({w - 44 - 44 - 12, (h - 44) / 2, 44, 44});
    queueViewShuffleButton_->setAutoresizingMask(margins);
    header->addSubview(queueViewRepeatButton_);
    header->addSubview(queueViewShuffleButton_);
    return header;
}

// The cell does the work, since it knows its entry and whether that entry is playing:
// togglePlayback starts, pauses or resumes it. If the row has no cell on show, nothing is played,
// but the selection is still cleared.
void VQUPlayerFullScreenViewController::didSelectRowAtIndexPath(platform::TableView& table,
                                                                const platform::IndexPath& indexPath) {
    if (&table != queueTableView_.get()) return;
    logPlayerUIEvent("queue", "trackRow", "tap");
    if (auto cell = std::dynamic_pointer_cast<VQUPlayerFullScreenQueueTableViewCell>(table.cellForRowAtIndexPath(indexPath)))
        cell->togglePlayback();
    table.deselectRowAtIndexPath(indexPath, true);
}

void VQUPlayerFullScreenViewController::queueViewShuffleButtonTapped() {
    VQDPlayerCoordinator::sharedInstance()->shuffleCurrentQueue();
    logPlayerUIEvent("fullscreenPlayer", "shuffle", "tap");
}

// Subscribes to the player's notifications for the life of the registrations in observers_. The
// handlers reach the screen through a weak pointer, so one that arrives while the screen is being
// torn down does nothing.
void VQUPlayerFullScreenViewController::observeNotifications() {
    std::weak_ptr<VQUPlayerFullScreenViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name,
                       std::function<void(VQUPlayerFullScreenViewController&, const platform::Notification&)> handler) {
        // The null object accepts the notification from any sender. The handler is copied into the
        // registration, because the local helper is gone when the notification arrives.
        observers_.emplace_back(center, center.addObserver(name, nullptr, [weak, handler](const platform::Notification& note) {
            if (auto screen = weak.lock()) handler(*screen, note);
        }));
    };
    observe(kVQDPlayerPlaylistLoadedNotification, [](auto& screen, auto&) { screen.playerPlaylistLoaded(); });
    // The poster must pass the playlist entry itself as the object, since the cast is unchecked.
    // playlistItemNowPlayingInfoUpdated compares the address with the queue's entries first and
    // reads through it only after a match.
    observe(kVQDPlaylistItemNowPlayingInfoChangedNotification, [](auto& screen, const platform::Notification& note) {
        screen.playlistItemNowPlayingInfoUpdated(static_cast<const VQDPlaylistItem*>(note.object));
    });
    observe(kVQDNowPlayingIndexChangedNotification,
            [](auto& screen, const platform::Notification& note) { screen.nowPlayingItemIndexChanged(note); });
    observe(kVQDPlayerStateChangedNotification, [](auto& screen, auto&) { screen.playerStateChanged(); });
    observe(kVQDLoopModeChangedNotification, [](auto& screen, auto&) { screen.updateRepeatButton(); });
    observe(kFullScreenOrientationChanged,
            [](auto& screen, auto&) { screen.handleDeviceOrientationDidChangeWithNotification(); });
    observe(kFullScreenVoiceEnabledChanged, [](auto& screen, auto&) { screen.updateQuilloEnabledState(); });
}

// Reads the setting anew, so it serves both the first build and the change notification. A layout
// pass is needed because layoutTopBar gives a hidden button no room and the controls to its left
// move over.
void VQUPlayerFullScreenViewController::updateQuilloEnabledState() {
    btnQuillo_->setHidden(!platform::UserDefaults::standardUserDefaults().boolForKey(kFullScreenVoiceEnabledKey));
    if (isViewLoaded()) view()->setNeedsLayout();
}

// Places both faces at each layout pass. The faces get their frames first, because the artwork
// area and all that hangs on it are computed from the player face's new bounds.
void VQUPlayerFullScreenViewController::viewWillLayoutSubviews() {
    platform::ViewController::viewWillLayoutSubviews();
    const auto rootBounds = view()->bounds();
    queueView_->setFrame(rootBounds);
    queueViewArtwork_->setFrame(queueThumbnailFrame());
    playerView_->setFrame(rootBounds);
    backgroundView_->setFrame(rootBounds);
    const auto bounds = playerView_->bounds();
    const auto artwork =
        VQUPlayerFullScreenLayout::artworkArea(bounds.width(), bounds.height(), collectionViewBottomPercentToView_);
    collectionView_->setFrame(artwork);
    // Dark above and below the artwork, clear where it begins.
    artworkGradient_->setFrame(blurImgView_->bounds());
    // The middle stop lies where the artwork starts, as a share of the height: artwork that begins
    // at 120 on a face 480 high puts it at 0.25. The stops have to be set again whenever the size
    // changes.
    artworkGradient_->gradientLayer().setLocations({0, static_cast<float>(artwork.minY() / bounds.height()), 1});
    artworkGradient_->setNeedsDisplay();
    // The side insets let the first and the last artwork come to rest in the middle. With an area
    // 320 wide and items of 240, each side gets 40. An item larger than the area would give a
    // negative inset, hence the lower limit of 0.
    const double side = VQUPartialItemsCollectionViewCell::carouselItemWidth();
    const double inset = std::max(0.0, (artwork.width() - side) / 2);
    collectionView_->collectionViewLayout()->setSectionInset({std::max(0.0, (artwork.height() - side) / 2), inset, 0, inset});
    // Both bars are placed before the early return below, so the screen can be closed and operated
    // when nothing is playing. The titles, the lyrics panel and the scrub bar wait for an entry.
    layoutTransportButtons();
    layoutTopBar();
    auto item = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    if (!item) return;
    updatePlayerViewTitles(*item);
    updateQueueViewTitleSubtitle(*item);
    const auto panel = VQUPlayerFullScreenLayout::lyricsPanelFrame(bounds.size, view()->safeAreaInsets().bottom);
    lyricsViewBackground_->setFrame(panel);
    const auto panelBounds = lyricsViewBackground_->bounds();
    lyricsView_->setFrame({12, 6, panelBounds.width() - 18, panelBounds.height() - 12});
    versefallBackgroundShaderImageView_->setFrame(lyricsView_->frame());
    // Without the tag's image the size is zero and the tag takes no room, instead of a null image
    // being read.
    const auto tagSize = versefallTag_->image() ? versefallTag_->image()->size() : platform::Size{};
    versefallTag_->setFrame({panelBounds.width() - tagSize.width, 3, tagSize.width, tagSize.height});
    lookupLyricsLabel_->setFrame({12, panelBounds.minY(), panelBounds.width(), panelBounds.height()});
    scrubBar_->setFrame(VQUPlayerFullScreenLayout::scrubBarFrame(artwork, bounds.width()));
}

// Five controls share one row around the middle of the face. k counts their slots from -2 to 2, so
// play/pause, third in the list, sits at 0 in the centre, and a reordered list moves the buttons.
// The gap depends on the height of the screen, not of the view.
void VQUPlayerFullScreenViewController::layoutTransportButtons() {
    const auto bounds = playerView_->bounds();
    const auto artwork =
        VQUPlayerFullScreenLayout::artworkArea(bounds.width(), bounds.height(), collectionViewBottomPercentToView_);
    const double gap = VQUPlayerFullScreenLayout::transportGap(platform::Screen::bounds().height());
    const double centerX = playerView_->frame().midX();
    const std::initializer_list<platform::View*> row = {btnExpandOut_.get(), imageViewPrevious_.get(), btnPlayPause_.get(),
                                                        btnNext_.get(), btnSwitcher_.get()};
    int k = -2;
    for (auto* control : row) control->setFrame(VQUPlayerFullScreenLayout::transportButtonFrame(artwork, centerX, gap, k++));
}

// Works from the right edge inwards, each control ending where the one before it begins. On a face
// 320 wide with controls of 44 the x values are 276, 232, 188 and 144. If the voice button is
// hidden it is skipped, and the queue button takes 232 and the AirPlay view 188.
void VQUPlayerFullScreenViewController::layoutTopBar() {
    const double top = platform::Screen::statusBarHeight();
    const auto closeFrame = btnClose_->frame();
    btnClose_->setFrame({closeFrame.minX(), top, closeFrame.width(), closeFrame.height()});
    const auto more = btnMore_->frame().size;
    btnMore_->setFrame({playerView_->bounds().width() - more.width, top, more.width, more.height});
    platform::View* previous = btnMore_.get();
    if (!btnQuillo_->isHidden()) {
        const auto size = btnQuillo_->frame().size;
        btnQuillo_->setFrame({previous->frame().minX() - size.width, top, size.width, size.height});
        previous = btnQuillo_.get();
    }
    for (platform::View* view : {static_cast<platform::View*>(btnQueuePlayer_.get()), airPlayView_.get()}) {
        const auto size = view->frame().size;
        view->setFrame({previous->frame().minX() - size.width, top, size.width, size.height});
        previous = view;
    }
    btnMore_->setHidden(false);
}

// Playback may have changed before the screen came up, so the carousel and the controls are read
// again from the coordinator instead of relying on a notification having been seen.
void VQUPlayerFullScreenViewController::viewWillAppear(bool animated) {
    platform::ViewController::viewWillAppear(animated);
    collectionView_->reloadData();
    updatePlayPauseButton();
    updateRepeatButton();
    updateExpandButtonEnabledState();
}

void VQUPlayerFullScreenViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // Done after the appearance, when the carousel has been laid out and can turn an index into an
    // offset. There is no animation: the screen opens on the playing page. A negative index leaves
    // the carousel where it is.
    scrollCarouselToIndex(coordinator->nowPlayingIndex(), false, nullptr);
    if (auto item = coordinator->nowPlayingItem()) {
        // False leaves the colours of the waves alone and refreshes only the artwork and the
        // blurred background.
        updateArtworkAndBackground(*item, false);
        if (auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&item->item()); peravo && *peravo) {
            // The same item keeps its container and so its fetched lyrics.
            const auto& shown = lyricsView_->container();
            if (!shown || shown->item() != *peravo) lyricsView_->setContainer(VQDMediaContainer::initWithItem(*peravo));
        }
        updateLyricsViewBackground();
        updateExpandButtonEnabledState();
        btnSwitcher_->setItem(item->item());
    }
    std::weak_ptr<platform::View> background = backgroundView_;
    platform::View::animateWithDuration(0.4, [background] {
        if (auto view = background.lock()) view->setAlpha(1);
    });
    // Rotations reach the landscape handler from now on. Appearing again after the landscape
    // player does not count twice, so the one end on dismissal balances it.
    if (!trackingOrientation_) {
        VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker()->beginTrackingOrientation();
        trackingOrientation_ = true;
    }
    // Follows the layout, since the marks point at the buttons' positions. showTutorial itself
    // sees to it that they come up once, so calling it at each appearance does no harm.
    showPlayerTutorial();
    if (lyricsViewBackground_->alpha() == 0) {
        std::weak_ptr<platform::View> panel = lyricsViewBackground_;
        platform::View::animateWithDuration(0.1, 0.4, 0, [panel] {
            if (auto view = panel.lock()) view->setAlpha(1);
        });
    }
}

// Runs also when another screen covers this one. Only a real dismissal from the queue face clears
// the backdrop; under a landscape player the waves stay as they are.
void VQUPlayerFullScreenViewController::viewWillDisappear(bool animated) {
    platform::ViewController::viewWillDisappear(animated);
    // The waves the mini player lends back lose the queue's backdrop.
    if (isBeingDismissed() && mode_ == OperatingMode::queueView && visualizerWrapper_)
        visualizerWrapper_->setBackgroundColor(platform::Color::clearColor());
}

void VQUPlayerFullScreenViewController::viewDidDisappear(bool animated) {
    platform::ViewController::viewDidDisappear(animated);
    // The landscape player covering this screen also ends up here, and then playback and rotation
    // tracking must go on: without tracking, turning the device back would not close the landscape
    // player.
    if (!isBeingDismissed()) return;
    // A video closed with its player is over: stopped, it lets go of its pipeline, and with
    // nothing playing the mini player leaves the page as it was.
    const auto& active = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    if (active && active->type() == VQDPlayerServiceTypeYouTube)
        VQDPlayerCoordinator::sharedInstance()->stopWithCompletionBlock(nullptr);
    if (!trackingOrientation_) return;
    VQFDeviceOrientationTracker::sharedVQFDeviceOrientationTracker()->endTrackingOrientation();
    // Cleared so that a later appearance of the same screen starts tracking again and each start
    // keeps exactly one end.
    trackingOrientation_ = false;
}

// A new queue makes all rows and pages stale. The carousel is laid out at once, so that a scroll
// to the playing entry right afterwards measures the new pages and not the old ones.
void VQUPlayerFullScreenViewController::playerPlaylistLoaded() {
    mainSequence_.checkCalledOnValidSequence();
    collectionView_->reloadData();
    collectionView_->layoutIfNeeded();
    queueTableView_->reloadData();
    updateQueueTableContentInset();
}

// Moves the screen to a new entry. The mode and the waves are settled first, then the outgoing
// video is taken away if audio follows, and refreshForNowPlayingItem redraws the rest. The refresh
// runs once on each path past the early return, either directly or when the closing circle has
// finished.
void VQUPlayerFullScreenViewController::nowPlayingItemIndexChanged(const platform::Notification& note) {
    mainSequence_.checkCalledOnValidSequence();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto item = coordinator->nowPlayingItem();
    // A stop clears the index: the screen keeps showing the last item.
    if (!item) return;
    if (auto track = VQDPlayerItemTrack(item->item())) updateVoiceContextIDs(*track);
    // Reads an optional number from the notification. A missing key and a value of another type
    // both give none, and none is unequal to any player type in the comparison below.
    const auto number = [&note](const char* key) -> std::optional<std::int64_t> {
        auto found = note.userInfo.find(key);
        if (found == note.userInfo.end() || !found->second.isNumber()) return std::nullopt;
        return found->second.integerValue();
    };
    const auto willChange = note.userInfo.find(kVQDActivePlayerWillChangeUserInfo);
    // True only when the notification says so; without the key the player counts as unchanged, and
    // no video is revealed or closed.
    const bool playerChanged =
        willChange != note.userInfo.end() && willChange->second.isNumber() && willChange->second.boolValue();
    const auto& player = coordinator->activePlayer();
    // No active player is treated like audio. The queue face keeps its mode, because the user is
    // still on it; only the player face is switched back from video to the waves and the carousel.
    if (!player || player->type() != VQDPlayerServiceTypeYouTube) {
        if (mode_ != OperatingMode::queueView) {
            setMode(OperatingMode::visualizerPortrait);
            collectionView_->setAlpha(1);
        }
        // The waves are made when the first audio entry arrives, so a session with videos only
        // does without them. The mode has to be settled before this, since it decides where they
        // are placed.
        if (!visualizerWrapper_) makeVisualizerWrapper();
        // The state handler starts them again once the new item plays.
        if (visualizerWrapper_->visualizer()) visualizerWrapper_->visualizer()->pauseAnimating();
    }
    // Holds the entry itself, because the refresh may run after an animation when the coordinator
    // has already moved on. The screen is held weakly, so closing it during that time cancels the
    // refresh.
    const auto refresh = [weak = std::weak_ptr<VQUPlayerFullScreenViewController>(self()), item, playerChanged] {
        if (auto screen = weak.lock()) screen->refreshForNowPlayingItem(playerChanged, *item);
    };
    if (ytPlayerView_ && number(kVQDPreviousActivePlayerUserInfo) == VQDPlayerServiceTypeYouTube && playerChanged) {
        // The video leaves before the audio item shows: in portrait a circle closes on it first.
        auto video = std::move(ytPlayerView_);
        if (mode_ != OperatingMode::queueView && platform::StatusBar::isPortrait()) {
            const auto bounds = video->bounds();
            animateCircularMask(
                *video, false,
                [video, refresh] {
                    video->removeFromSuperview();
                    refresh();
                },
                {bounds.width() / 2, bounds.height() / 2}, 0, 0.3);
            return;
        }
        // On the queue face and in landscape the video goes without an animation.
        video->removeFromSuperview();
    }
    refresh();
}

// The place of the small picture on the queue face: below the status bar and the 44 high row of
// buttons, in the mini player's default size. With a status bar of 20 it starts at y = 64. The
// title strip, the table and the shrinking video are all placed from this frame.
platform::Rect VQUPlayerFullScreenViewController::queueThumbnailFrame() {
    return {0, platform::Screen::statusBarHeight() + 44, VQDPlayerUIFloatyPlayer::defaultWidth(),
            VQDPlayerUIFloatyPlayer::defaultHeight()};
}

// Creates the waves for the face that is showing. On the queue face they lie over the thumbnail
// with the queue's backdrop; on the player face they fill the artwork area behind the carousel,
// with no backdrop. toggleQueueView moves them from then on.
void VQUPlayerFullScreenViewController::makeVisualizerWrapper() {
    const auto configurations =
        VQPlayerWaveConfiguration::defaultConfigurationsForBaselinePeriod(VQPlayerWaveConfiguration::defaultBaselinePeriod());
    const auto bounds = playerView_->bounds();
    if (mode_ == OperatingMode::queueView) {
        visualizerWrapper_ = VQPlayerWaveViewWrapperView::initWithConfigurations(configurations, queueThumbnailFrame(),
                                                                                 uiConfig_.queueViewVisualizerBackgroundColor);
        queueView_->addSubview(visualizerWrapper_);
        return;
    }
    visualizerWrapper_ = VQPlayerWaveViewWrapperView::initWithConfigurations(
        configurations,
        VQUPlayerFullScreenLayout::artworkArea(bounds.width(), bounds.height(), collectionViewBottomPercentToView_),
        platform::Color::clearColor());
    playerView_->insertSubviewBelow(visualizerWrapper_, collectionView_);
}

// Assigns colours to waves by position. If three colours are found for five waves, the last two
// become clear, and so does a wave whose colour is null. An empty result changes nothing, so the
// previous colours stay.
void VQUPlayerFullScreenViewController::applyVisualizerColors(const std::vector<platform::ColorPtr>& colors,
                                                              VQPlayerWaveViewWrapperView& wrapper) {
    if (colors.empty() || !wrapper.waveConfigs()) return;
    const auto& configurations = *wrapper.waveConfigs();
    for (std::size_t i = 0; i < configurations.size(); ++i)
        configurations[i]->setColor(i < colors.size() && colors[i] ? colors[i] : platform::Color::clearColor());
}

// Brings both faces to the new entry. The hidden one is updated too, so toggleQueueView need not
// refresh the titles or the artwork when it shows it.
void VQUPlayerFullScreenViewController::refreshForNowPlayingItem(bool activePlayerChanged, const VQDPlaylistItem& item) {
    mainSequence_.checkCalledOnValidSequence();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // The halo and the playing row move to the new item.
    collectionView_->reloadData();
    queueTableView_->reloadData();
    // A video shows once the carousel has reached its item, revealed when the player changed.
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    scrollCarouselToIndex(coordinator->nowPlayingIndex(), true, [weak, activePlayerChanged] {
        // scrollCarouselToIndex may call its completion directly when the page is already in
        // place. Posting to the main queue puts the video off until the rest of this method has
        // run, in that case as well.
        platform::DispatchQueue::main()->async([weak, activePlayerChanged] {
            if (auto screen = weak.lock()) screen->showVideoPlayerViewIfNeeded(activePlayerChanged);
        });
    });
    updateArtworkAndBackground(item, true);
    updatePlayerViewTitles(item);
    updateQueueViewTitleSubtitle(item);
    // A new container each time: the lyrics restart for the item.
    if (auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&item.item()); peravo && *peravo)
        lyricsView_->setContainer(VQDMediaContainer::initWithItem(*peravo));
    updateLyricsViewBackground();
    btnSwitcher_->setItem(item.item());
    updateExpandButtonEnabledState();
    updatePlayPauseButton();
    if (mode_ != OperatingMode::queueView) return;
    // Without a playing row, or with one the table has not loaded, there is nothing to bring to
    // the top. The pending reload is laid out next, so that the offset and the visible cells
    // belong to the new rows.
    const auto row = coordinator->nowPlayingIndex();
    if (row < 0 || row >= queueTableView_->numberOfRowsInSection(0)) return;
    queueTableView_->layoutIfNeeded();
    // Row 3 is at the top when the offset is 3 * 70 = 210. Within one point of that no scroll
    // would take place and no scroll callback would mask the rows, so the mask is applied here. It
    // is posted, to run after the current pass.
    if (std::abs(queueTableView_->contentOffset().y - queueTableView_->rowHeight() * static_cast<double>(row)) < 1) {
        platform::DispatchQueue::main()->async([weak] {
            if (auto screen = weak.lock()) screen->maskQueueRowsUnderHeader();
        });
        return;
    }
    queueTableView_->scrollToRowAtIndexPath({0, static_cast<long>(row)}, platform::TableViewScrollPosition::Top, true);
}

// Puts the service's video view on the face that is showing. Does nothing for audio. On the queue
// face the video goes into the thumbnail with no reveal and the mode stays; on the player face it
// covers the artwork area.
void VQUPlayerFullScreenViewController::showVideoPlayerViewIfNeeded(bool animated) {
    mainSequence_.checkCalledOnValidSequence();
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    // Landscape video is the landscape player's.
    if (!player || player->type() != VQDPlayerServiceTypeYouTube || !platform::StatusBar::isPortrait()) return;
    // The service may have no view to give. Null then also releases a view held before, and the
    // method stops at the check below.
    setVideoPlayerView(VQDVideoPlayerViewProvider::videoServicePlayerView());
    const auto video = ytPlayerView_;
    if (!video) return;
    if (mode_ == OperatingMode::queueView) {
        video->setFrame(queueThumbnailFrame());
        queueView_->addSubview(video);
        return;
    }
    const auto bounds = playerView_->bounds();
    video->setFrame(VQUPlayerFullScreenLayout::artworkArea(bounds.width(), bounds.height(), collectionViewBottomPercentToView_));
    // Under the scrub bar, so that seeking remains possible while the video covers the carousel.
    playerView_->insertSubviewBelow(video, scrubBar_);
    if (auto hover = std::dynamic_pointer_cast<VQUYouTubePlayerHoverView>(video); hover && hover->ytPlayerView())
        hover->ytPlayerView()->setUserInteractionEnabled(true);
    // Without a change of player the view is only put in place; the mode and the carousel's alpha
    // are left as they are.
    if (!animated) return;
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    std::weak_ptr<platform::View> revealed = video;
    const auto size = video->bounds().size;
    // The carousel stays visible until the circle has opened, as it still shows around it. Only
    // then do the mode, the carousel and the waves change. Taking the mask off at the end matters
    // because its circle is made for the present size and would clip the view after a resize.
    animateCircularReveal(
        *video, false,
        [weak, revealed] {
            auto screen = weak.lock();
            if (!screen) return;
            screen->setMode(OperatingMode::YTPortrait);
            screen->collectionView_->setAlpha(0);
            if (screen->visualizerWrapper_ && screen->visualizerWrapper_->visualizer())
                screen->visualizerWrapper_->visualizer()->stopAnimating();
            if (auto view = revealed.lock()) view->setMaskLayer(nullptr);
        },
        {size.width / 2, size.height / 2}, 0, 0.3);
}

// Uses the same condition as the rotation handler: a video, or an entry with lyrics. It depends on
// the player and on the lyrics, so it runs whenever either of them changes.
void VQUPlayerFullScreenViewController::updateExpandButtonEnabledState() {
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    const bool video = player && player->type() == VQDPlayerServiceTypeYouTube;
    btnExpandOut_->setEnabled(video || lyricsView_->lyricsType() != VQULyricsView::LyricsTypeNone);
}

void VQUPlayerFullScreenViewController::btnExpandOutTapped() {
    presentLandscapePlayer();
    logPlayerUIEvent("fullscreenPlayer", "expand", "tap");
}

// Follows the active player's state. For audio it drives the waves and the loading spinner; for a
// video it only holds playback back while a coach mark shows. Play/pause is updated in each case,
// also without a player.
void VQUPlayerFullScreenViewController::playerStateChanged() {
    mainSequence_.checkCalledOnValidSequence();
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    const auto& waves = visualizerWrapper_ ? visualizerWrapper_->visualizer() : nullptr;
    const auto hideSpinner = [this] {
        activityIndicator_->stopAnimating();
        activityIndicator_->removeFromSuperview();
    };
    if (player && player->type() == VQDPlayerServiceTypeYouTube) {
        // A video that starts under a coach mark waits for it to go.
        if (player->state() == VQDAudioPlayerStatePlaying && calloutTutorial_) player->pause(nullptr);
    } else if (player) {
        switch (player->state()) {
        case VQDAudioPlayerStatePaused:
            if (waves) waves->pauseAnimating();
            hideSpinner();
            break;
        // Also undoes the transparency that a stop gave the waves.
        case VQDAudioPlayerStatePlaying:
            if (visualizerWrapper_) {
                visualizerWrapper_->startAnimating();
                if (waves) waves->setAlpha(1);
            }
            hideSpinner();
            break;
        case VQDAudioPlayerStateStopped:
            if (waves) waves->setAlpha(0);
            hideSpinner();
            break;
        case VQDAudioPlayerStateLoading: {
            // The spinner is a child of the root view, so it lies above both faces and needs a
            // centre for the face that shows: the thumbnail or the carousel. The carousel's centre
            // can be used as it is, because the player face fills the root.
            const auto thumbnail = queueThumbnailFrame();
            const auto centre = mode_ == OperatingMode::queueView ? platform::Point{thumbnail.midX(), thumbnail.midY()}
                                                                  : collectionView_->center();
            activityIndicator_->setCenter(centre);
            view()->addSubview(activityIndicator_);
            activityIndicator_->startAnimating();
            break;
        }
        default: break;
        }
    }
    updatePlayPauseButton();
}

// Late data for one entry, such as artwork that has just arrived, updates its page, its row and,
// if it is the one playing, the titles and the background. Entries that are not in the queue are
// ignored.
void VQUPlayerFullScreenViewController::playlistItemNowPlayingInfoUpdated(const VQDPlaylistItem* item) {
    mainSequence_.checkCalledOnValidSequence();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (!item || !coordinator->queue()) return;
    const auto& queue = *coordinator->queue();
    // The entry itself, not an equal one: only its index is redrawn.
    const auto found = std::find_if(queue.begin(), queue.end(), [item](const auto& entry) { return entry.get() == item; });
    if (found == queue.end()) return;
    const long index = static_cast<long>(found - queue.begin());
    // A page off the screen has no cell, and that is fine: cellForItemAtIndexPath reads the
    // artwork again when the page comes into view.
    if (auto cell =
            std::dynamic_pointer_cast<VQUPartialItemsCollectionViewCell>(collectionView_->cellForItemAtIndexPath({0, index})))
        if (auto image = fullScreenNowPlayingArtwork(*item)) cell->artworkImgView()->setImage(image);
    if (index < queueTableView_->numberOfRowsInSection(0)) {
        (void)queueTableView_->reloadRowsAtIndexPaths({{0, index}}, platform::TableViewRowAnimation::None);
        // The reloaded row is masked under the header again.
        maskQueueRowsUnderHeader();
    }
    if (auto playing = coordinator->nowPlayingItem(); playing && playing.get() == item) {
        updatePlayerViewTitles(*playing);
        updateArtworkAndBackground(*playing, true);
    }
}

// Sets the texts and places them, because the room for them depends on whether the store button
// shows. Layout calls it as well as each change of entry.
void VQUPlayerFullScreenViewController::updatePlayerViewTitles(const VQDPlaylistItem& item) {
    lblTitle_->setText(fullScreenNowPlayingText(item, VQDNowPlayingPropertyTitle).value_or(""));
    autoScrollingSubtitle_->setText(fullScreenNowPlayingText(item, VQDNowPlayingPropertyArtist).value_or(""));
    const auto bounds = playerView_->bounds();
    const auto artwork =
        VQUPlayerFullScreenLayout::artworkArea(bounds.width(), bounds.height(), collectionViewBottomPercentToView_);
    // The titles sit just above the artwork and end where an available store button begins.
    double width = bounds.width();
    // A button view that does not offer the protocol is neither hidden nor moved, and the titles
    // keep the full width.
    auto store = std::dynamic_pointer_cast<VQDBuyButtonViewProtocol>(buyButtonView_);
    if (store) {
        buyButtonView_->setHidden(!store->available());
        if (store->available()) {
            const auto size = buyButtonView_->frame().size;
            // With a face 320 wide and a button of 60, the button starts at 260 and the titles are
            // 260 - 15 = 245 wide. Its y is only provisional; it is centred on the subtitle
            // further down, once that line has a frame.
            buyButtonView_->setFrame({width - size.width, 0, size.width, size.height});
            width = buyButtonView_->frame().minX();
        }
    }
    // Stacked upwards from the artwork. If that begins at 120, the subtitle takes 86 to 111 and
    // the title 61 to 86. The button for the track's page then spans 61 to 111, over both.
    const platform::Rect subtitle{6, artwork.minY() - 9 - 25, width - 9 - 6, 25};
    autoScrollingSubtitle_->setFrame(subtitle);
    if (store) buyButtonView_->setCenter({buyButtonView_->center().x, subtitle.midY()});
    autoScrollingSubtitle_->startAutoScrolling();
    lblTitle_->setFrame({6, subtitle.minY() - 25, width - 15, 25});
    trackPageButton_->setFrame(
        {6, lblTitle_->frame().minY(), lblTitle_->frame().width(), subtitle.maxY() - lblTitle_->frame().minY()});
}

// Opaque at the top and bottom and nearly clear between. The list of stops is left empty here
// because it depends on the layout; viewWillLayoutSubviews fills it in. Touches pass through, as
// the gradient is only for looks.
void VQUPlayerFullScreenViewController::addArtworkGradient() {
    const auto shade = [](double alpha) { return vqf_colorFromHexString("151515")->colorWithAlphaComponent(alpha); };
    artworkGradient_ = std::make_shared<platform::GradientView>(blurImgView_->bounds());
    artworkGradient_->setGradient({shade(1), shade(0.1), shade(1)}, {}, {0.5, 0}, {0.5, 1});
    artworkGradient_->setUserInteractionEnabled(false);
    blurImgView_->addSubview(artworkGradient_);
}

void VQUPlayerFullScreenViewController::logBuyButtonTap() { logPlayerUIEvent(playerScreenName(), "buy", "tap"); }

// The screen name comes from the caller, since the same action starts from the title on either
// face. The tap is logged even when there is no track page to open.
void VQUPlayerFullScreenViewController::openTrackPageAndLog(const std::string& playerScreen) {
    openNowPlayingTrackPage();
    logPlayerUIEvent(playerScreen, "trackTitle", "tap");
}

// The page is pushed before the player closes, so it is already there when the player has gone.
// Without a track the screen stays open.
void VQUPlayerFullScreenViewController::openNowPlayingTrackPage() {
    auto playing = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    auto track = playing ? VQDPlayerItemTrack(playing->item()) : nullptr;
    if (!track) return;
    VQUCardPageHooks::pushViewControllerForPeravoItem(track);
    dismissViewControllerAnimated(true);
}

// Sets the thumbnail, the colours of the waves and the blurred background from one image. An entry
// without artwork uses the bundled picture; if even that is missing, all three are left as they
// were.
void VQUPlayerFullScreenViewController::updateArtworkAndBackground(const VQDPlaylistItem& item, bool colourVisualizer) {
    auto image = fullScreenNowPlayingArtwork(item);
    if (!image) image = platform::Image::imageNamed("ic_player_no_img_album");
    if (!image) return;
    queueViewArtwork_->setImage(image);
    if (colourVisualizer && visualizerWrapper_) {
        // The waves the colours were found for, even when others have taken their place since.
        std::weak_ptr<VQPlayerWaveViewWrapperView> waves = visualizerWrapper_;
        VQAImageColorClusteringAlgorithm::dominantColorsForImage(image, 3, [waves](std::vector<platform::ColorPtr> colors) {
            if (auto wrapper = waves.lock()) applyVisualizerColors(colors, *wrapper);
        });
    }
    // The dark blur is costly: made off the main thread, shown only when still the latest.
    const auto generation = ++blurGeneration_;
    std::weak_ptr<VQUPlayerFullScreenViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
    platform::DispatchQueue::global()->async([weak, image, generation] {
        auto blurred = platform::ImageEffects::applyDarkEffect(*image);
        // Back to the main queue, since views and the counter are used only there. The global
        // queue touches neither: it works on the captured image alone.
        platform::DispatchQueue::main()->async([weak, blurred, generation] {
            auto screen = weak.lock();
            if (!screen || screen->blurGeneration_ != generation) return;
            screen->blurImgView_->setImage(blurred);
        });
    });
}

// Only the Playing state shows the pause picture; no player and each other state, loading
// included, show play.
void VQUPlayerFullScreenViewController::updatePlayPauseButton() {
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    const bool playing = player && player->state() == VQDAudioPlayerStatePlaying;
    btnPlayPause_->setImage(platform::Image::imageNamed(playing ? "ic_btn_player_pause_big" : "ic_btn_player_play_big"),
                            platform::ControlStateNormal);
}

// Type 2 gets the shade and the tag, type 0 the label saying that there are no lyrics, any other
// type none of these. All three are set each time, so nothing remains from the previous entry.
void VQUPlayerFullScreenViewController::updateLyricsViewBackground() {
    const long type = lyricsView_->lyricsType();
    versefallBackgroundShaderImageView_->setAlpha(type == 2 ? 1 : 0);
    versefallTag_->setHidden(type != 2);
    lookupLyricsLabel_->setHidden(type != 0);
    lyricsViewBackground_->setHidden(false);
}

// The type can change after the entry has been shown, when its lyrics arrive. The expand button
// depends on it too and would otherwise stay disabled for an audio entry that has lyrics.
void VQUPlayerFullScreenViewController::lyricsTypeChanged(VQULyricsView&) {
    updateLyricsViewBackground();
    updateExpandButtonEnabledState();
}

// Brings the carousel to a page and then runs the completion. That may happen before this method
// returns or later, when the animation ends. If another scroll starts first, the earlier
// completion is dropped and does not run.
void VQUPlayerFullScreenViewController::scrollCarouselToIndex(std::int64_t index, bool animated,
                                                              std::function<void()> completion) {
    // Nowhere to go: done, and a scroll under way keeps its completion.
    if (index < 0) {
        if (completion) completion();
        return;
    }
    contentOffsetScrollEndedCompletionBlock_ = nullptr;
    const double target = collectionView_->contentOffsetXFromIndex(static_cast<long>(index));
    // Within one point of the target no animation would start and no end callback would come, so
    // the completion is run at once. A carousel at 640.4 with a target of 640 counts as arrived.
    if (std::abs(collectionView_->contentOffset().x - target) < 1) {
        if (completion) completion();
        return;
    }
    contentOffsetScrollEndedCompletionBlock_ = std::move(completion);
    collectionView_->setContentOffset({target, 0}, animated);
    // A jump without animation has no end callback either, so it is settled here.
    if (!animated) carouselSettled();
}

// The block is taken out of the member before it is called, because it may start another scroll
// that stores its own. The member is set to null explicitly, since a moved-from std::function has
// no specified content.
void VQUPlayerFullScreenViewController::carouselSettled() {
    if (auto completion = std::move(contentOffsetScrollEndedCompletionBlock_)) {
        contentOffsetScrollEndedCompletionBlock_ = nullptr;
        completion();
    }
}

// Serves both scroll views. The carousel's stored completion runs here, and the table's rows are
// masked once more after the scroll, on the next turn of the main queue.
void VQUPlayerFullScreenViewController::scrollViewDidEndScrollingAnimation(platform::ScrollView& view) {
    if (&view == collectionView_.get()) carouselSettled();
    if (&view != queueTableView_.get()) return;
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    platform::DispatchQueue::main()->async([weak] {
        if (auto screen = weak.lock()) screen->maskQueueRowsUnderHeader();
    });
}

// The rows pass under the header during the whole movement, so the mask has to follow each step,
// not just the end.
void VQUPlayerFullScreenViewController::scrollViewDidScroll(platform::ScrollView& view) {
    if (&view == queueTableView_.get()) maskQueueRowsUnderHeader();
}

void VQUPlayerFullScreenViewController::maskQueueRowsUnderHeader() {
    // The part of each row under the header is hidden, with a hard edge.
    const double offset = queueTableView_->contentOffset().y;
    for (const auto& cell : queueTableView_->visibleCells()) {
        const auto frame = cell->frame();
        // The covered share of the row. Taking a header of 50 and an offset of 245, row 3 starts
        // at 50 + 3 * 70 = 260, and (245 + 50 - 260) / 70 = 0.5 hides its upper half. Negative
        // means that it is clear of the header, above 1 that it is wholly under it.
        const double covered = frame.height() > 0 ? (offset + kQueueHeaderHeight - frame.minY()) / frame.height() : 0;
        const double edge = static_cast<float>(covered);
        auto mask = std::make_shared<platform::GradientView>(cell->bounds());
        mask->setBackgroundColor(platform::Color::colorWithWhite(1, 0));
        // Both stops lie at the same place, so the mask changes from clear to opaque with no fade
        // between. The header is see-through, and without the mask the rows would show behind its
        // title.
        mask->setGradient({platform::Color::colorWithWhite(1, 0), platform::Color::colorWithWhite(1, 1)}, {edge, edge}, {0.5, 0},
                          {0.5, 1});
        cell->setMaskView(mask);
        cell->setClipsToBounds(true);
    }
}

void VQUPlayerFullScreenViewController::scrollViewDidEndDecelerating(platform::ScrollView& view) {
    if (&view != collectionView_.get()) return;
    // The user settled on a page: play it, kept inside the queue.
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // Also protects the clamp below: with an empty queue the last index would be -1, and
    // std::clamp requires a range whose low end is not above its high end.
    if (!coordinator->hasPlaylistItems()) return;
    const auto last = static_cast<long>(coordinator->queue()->size()) - 1;
    const long page = std::clamp(collectionView_->indexFromContentOffsetX(collectionView_->contentOffset().x), 0L, last);
    const auto playing = coordinator->nowPlayingIndex();
    // A drag that falls back to the same page must not start the entry again. The index is read
    // before the play request, so the direction logged below compares the old page with the new
    // one.
    if (page == playing) return;
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    coordinator->playItemAtIndex(page, [weak](bool) {
        if (auto screen = weak.lock()) screen->loopModeStep();
    });
    logPlayerSwipe(page < playing);
}

// A drag released without momentum has no deceleration, so its end callback would not come. This
// is where such a drag settles.
void VQUPlayerFullScreenViewController::scrollViewDidEndDragging(platform::ScrollView& view, bool willDecelerate) {
    if (&view == collectionView_.get() && !willDecelerate) scrollViewDidEndDecelerating(view);
}

long VQUPlayerFullScreenViewController::numberOfItemsInSection(platform::CollectionView&, long) {
    const auto& queue = VQDPlayerCoordinator::sharedInstance()->queue();
    return queue ? static_cast<long>(queue->size()) : 0;
}

// Takes the picture from the queue at the time the page is shown. The halo marks the playing page
// only and is set both ways, since a reused cell may still carry it.
platform::CollectionViewCellPtr VQUPlayerFullScreenViewController::cellForItemAtIndexPath(platform::CollectionView& view,
                                                                                          const platform::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VQUPartialItemsCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(VQUPartialItemsCollectionViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& queue = coordinator->queue();
    if (queue && indexPath.row < static_cast<long>(queue->size())) {
        const auto& item = (*queue)[static_cast<std::size_t>(indexPath.row)];
        if (auto image = fullScreenNowPlayingArtwork(*item)) cell->artworkImgView()->setImage(image);
    }
    cell->haloView()->setAlpha(indexPath.row == coordinator->nowPlayingIndex() ? 1 : 0);
    return cell;
}

// The name events are logged under. Handlers that work on both faces use it; the ones tied to one
// face pass a fixed name.
std::string VQUPlayerFullScreenViewController::playerScreenName() const {
    return mode_ == OperatingMode::queueView ? "queue" : "fullscreenPlayer";
}

// Adds to each event the id of the track playing at this moment and the name from the
// coordinator's delegate, with empty strings where either is missing. Because the track is read
// here, a handler that logs after changing the entry may report the new one.
void VQUPlayerFullScreenViewController::logPlayerUIEvent(const std::string& screen, const std::string& element,
                                                         const std::string& impression, const std::string& destination,
                                                         const std::string& extraParams) {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    std::string trackId;
    if (auto item = coordinator->nowPlayingItem())
        if (auto track = VQDPlayerItemTrack(item->item())) trackId = track->trackId().value_or("");
    auto delegate = coordinator->delegate();
    const std::string name = delegate ? delegate->screenNameForLogging().value_or("") : "";
    VQDPlayerEventLog::logPlayerUIEvent({trackId, name, name, screen, element, impression, destination, extraParams});
}

void VQUPlayerFullScreenViewController::dismissButtonTapped() {
    dismissViewControllerAnimated(true);
    logPlayerUIEvent(playerScreenName(), "collapseButton", "tap");
}

// After the user skips by hand, looping one song becomes looping the whole queue; the other two
// modes stay. It runs in the completions of play requests, so the skip itself is still decided
// under the old mode.
void VQUPlayerFullScreenViewController::loopModeStep() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (coordinator->loopMode() == VQDPlayerCoordinator::LoopModeSingleSong)
        coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
}

// A single tap either starts the entry again or goes back one, which previousRestarts decides from
// the playback time, the index and the loop mode. Without a player there is no time to pass on. If
// no entry lies before this one, nothing happens and nothing is logged.
void VQUPlayerFullScreenViewController::previousImageViewTapped() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& player = coordinator->activePlayer();
    const std::optional<double> time = player ? std::optional<double>(player->currentPlaybackTime()) : std::nullopt;
    if (VQUPlayerFullScreenLayout::previousRestarts(time, coordinator->nowPlayingIndex(), coordinator->loopMode())) {
        if (player) player->setCurrentPlaybackTime(0);
        logPlayerUIEvent("fullscreenPlayer", "previous", "tap");
        return;
    }
    auto index = coordinator->adjacentItemIndex(false);
    if (!index) return;
    std::weak_ptr<VQUPlayerFullScreenViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
    // The carousel moves first and the play request follows when it arrives. The neighbour is
    // looked up a second time, because the queue or the playing entry may have changed during the
    // animation and the first index might then name another entry.
    scrollCarouselToIndex(*index, true, [weak] {
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        auto again = coordinator->adjacentItemIndex(false);
        if (!again) {
            if (auto screen = weak.lock()) screen->loopModeStep();
            return;
        }
        coordinator->playItemAtIndex(*again, [weak](bool) {
            if (auto screen = weak.lock()) screen->loopModeStep();
        });
    });
    logPlayerUIEvent("fullscreenPlayer", "previous", "tap");
}

// Restarts playback after the queue has ended and tells the caller whether it did. It applies only
// with a player that is stopped or idle and a queue that is not empty.
bool VQUPlayerFullScreenViewController::playEndedItemAgain() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& player = coordinator->activePlayer();
    const auto state = player ? player->state() : VQDAudioPlayerStateIdle;
    const auto size = coordinator->queue() ? static_cast<std::int64_t>(coordinator->queue()->size()) : 0;
    if (!player || size == 0 || (state != VQDAudioPlayerStateStopped && state != VQDAudioPlayerStateIdle)) return false;
    // A failure that stopped the queue has left no item playing: the queue's first, then.
    const auto index = coordinator->nowPlayingIndex();
    // The index is used if it lies inside the queue, otherwise 0. In a queue of five, 2 plays
    // entry 2 again, while -1 starts from the first.
    coordinator->playItemAtIndex(index >= 0 && index < size ? index : 0, nullptr);
    return true;
}

// Three cases in order: a paused player resumes, an ended one plays its entry again, and anything
// else is paused. The log names what was done, so it is written per branch.
void VQUPlayerFullScreenViewController::btnPlayPauseTapped() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& player = coordinator->activePlayer();
    if (player && player->state() == VQDAudioPlayerStatePaused) {
        coordinator->resume(nullptr);
        logPlayerUIEvent("fullscreenPlayer", "play", "tap");
        return;
    }
    // Instead of a pause that would do nothing.
    if (playEndedItemAgain()) {
        logPlayerUIEvent("fullscreenPlayer", "play", "tap");
        return;
    }
    if (player) player->pause(nullptr);
    logPlayerUIEvent("fullscreenPlayer", "pause", "tap");
}

void VQUPlayerFullScreenViewController::btnNextTapped() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    std::weak_ptr<platform::Button> button = btnNext_;
    // Disabled until the play request completes, so that quick taps do not pile up skips. The
    // callback holds the button weakly, as the screen may be closed before it runs.
    btnNext_->setEnabled(false);
    logPlayerUIEvent("fullscreenPlayer", "next", "tap");
    auto enable = [button] {
        if (auto sender = button.lock()) sender->setEnabled(true);
    };
    // A queue of one has no page to scroll to, so its entry is simply played from the start.
    if (coordinator->queue() && coordinator->queue()->size() == 1) {
        coordinator->playItemAtIndex(0, [enable](bool) { enable(); });
        return;
    }
    // At the end of the queue there may be no next entry. No completion would follow, so the
    // button is enabled again here.
    auto index = coordinator->adjacentItemIndex(true);
    if (!index) {
        enable();
        return;
    }
    std::weak_ptr<VQUPlayerFullScreenViewController> weak =
        std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this());
    scrollCarouselToIndex(*index, true, [weak, enable] {
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        auto again = coordinator->adjacentItemIndex(true);
        if (!again) {
            enable();
            if (auto screen = weak.lock()) screen->loopModeStep();
            return;
        }
        coordinator->playItemAtIndex(*again, [weak, enable](bool) {
            enable();
            if (auto screen = weak.lock()) screen->loopModeStep();
        });
    });
}

// The mode is read back after it has been set, so the log carries the new mode. The picture is not
// changed here; updateRepeatButton does that when the loop-mode notification arrives.
void VQUPlayerFullScreenViewController::queueViewRepeatButtonTapped() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    coordinator->setLoopMode(VQUPlayerFullScreenLayout::nextRepeatMode(coordinator->loopMode()));
    logPlayerUIEvent("fullscreenPlayer", "repeat", "tap", VQUPlayerFullScreenLayout::loopModeName(coordinator->loopMode()));
}

// Logs that the switcher offered a player. The service is named only if the coordinator has one of
// that type; otherwise the parameters stay empty.
void VQUPlayerFullScreenViewController::playerMenuItemDisplayed(std::int64_t playerType) {
    auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(playerType);
    const auto name = VQDPlayerCoordinator::playerTypeStringFromPlayerType(playerType).value_or("");
    logPlayerUIEvent("fullscreenPlayer", "sourceMenu", "display", "", service ? "streamingService:" + name : "");
}

// Only logs the choice; nothing in this callback changes the player.
void VQUPlayerFullScreenViewController::playerMenuItemSelected(std::int64_t playerType) {
    auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(playerType);
    const auto name = VQDPlayerCoordinator::playerTypeStringFromPlayerType(playerType).value_or("");
    logPlayerUIEvent("fullscreenPlayer", "sourceMenu", "tap", "", service ? "streamingService:" + name : "");
}

void VQUPlayerFullScreenViewController::scrubBarScrubbingCompleted() { logPlayerUIEvent("fullscreenPlayer", "scrubBar", "tap"); }

// Points out three buttons, each with its own arrow length so that the texts do not share one
// height. The first needs extra padding on the right because its text is right-aligned.
void VQUPlayerFullScreenViewController::showPlayerTutorial() {
    using Arrow = VQUTutorialCalloutShape::VQUCalloutArrowPosition;
    showTutorial(
        kPlayerTutorialKey,
        {{btnQueuePlayer_.get(), Arrow::bottom, 30, VQULocalizedString::fullPlayerTutorialQueueButtonText(), true,
          platform::EdgeInsets{8, 8, 8, 50}},
         {btnSwitcher_.get(), Arrow::left, 40, VQULocalizedString::fullPlayerTutorialSwitcherButtonText(), false, std::nullopt},
         {btnMore_.get(), Arrow::bottom, 85, VQULocalizedString::fullPlayerTutorialOverflowMenuButtonText(), true,
          std::nullopt}});
}

// The same queue button is explained a second time under another key: on the queue face it leads
// back to the player. It is called after the face switch, when the button already belongs to the
// queue face.
void VQUPlayerFullScreenViewController::showQueueViewTutorial() {
    showTutorial(kQueueTutorialKey, {{btnQueuePlayer_.get(), VQUTutorialCalloutShape::VQUCalloutArrowPosition::bottom, 30,
                                      VQULocalizedString::fullPlayerQueueViewTutorialPlayerButtonText(), true, std::nullopt}});
}

// Shows a set of coach marks once per key. It gives up without setting the key when there is no
// delegate, so the marks can still appear another time.
void VQUPlayerFullScreenViewController::showTutorial(const char* key, const std::vector<TutorialCallout>& callouts) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(key)) return;
    auto owner = delegate();
    if (!owner) return;
    const auto config = owner->tutorialConfigurationWithFullscreenPlayerVC(*this);
    view()->layoutIfNeeded(); // the spots go where the buttons are laid out
    std::vector<std::shared_ptr<VQUTutorialCalloutShape>> shapes;
    for (const auto& callout : callouts) {
        // A button's centre is given in its superview's coordinates, and that is one face or the
        // other. The marks are drawn over the root view, so the point is converted; a button
        // without a superview has nothing to convert from.
        const auto center = callout.button->superview()
                                ? callout.button->superview()->convertPointToView(callout.button->center(), view().get())
                                : callout.button->center();
        auto shape = std::make_shared<VQUTutorialCalloutCircle>(center, 18);
        shape->setStrokeColor(config.strokeColor);
        shape->setArrowPositionRelativeToShapeCallout(callout.arrow);
        shape->setArrowLength(callout.arrowLength);
        shape->tutorialTextLabel()->setText(callout.text);
        shape->tutorialTextLabel()->setFont(config.font);
        shape->tutorialTextLabel()->setTextColor(config.fontColor);
        if (callout.alignedRight) {
            shape->setLabelHorizontalAlignment(VQUTutorialCalloutShape::VQUCalloutLabelHorizontalAlignment::right);
            shape->tutorialTextLabel()->setTextAlignment(platform::TextAlignment::Right);
        }
        if (callout.padding) shape->setLabelPadding(*callout.padding);
        shapes.push_back(shape);
    }
    shapes.insert(shapes.end(), config.additionalTutorialCallouts.begin(), config.additionalTutorialCallouts.end());
    // A video does not play on unseen under the overlay.
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    // Loading counts as well, because the video would start by itself under the overlay. The flag
    // records that this pause was not the user's, and dismissed resumes only in that case. A video
    // that starts later is caught in playerStateChanged.
    if (player && player->type() == VQDPlayerServiceTypeYouTube &&
        (player->state() == VQDAudioPlayerStatePlaying || player->state() == VQDAudioPlayerStateLoading)) {
        wasPlayingBeforeShowingTutorial_ = true;
        player->pause(nullptr);
    }
    calloutTutorial_ = VQUCalloutTutorial::create(std::move(shapes), view()->bounds());
    calloutTutorial_->setDelegate(std::static_pointer_cast<VQUPlayerFullScreenViewController>(shared_from_this()));
    calloutTutorial_->show(view(), std::string(key), nullptr);
    // Set when the marks are shown, not when they are dismissed, so marks cut short by a rotation
    // do not come back.
    defaults.setBool(true, key);
}

// Starts the dismissal; calloutTutorial_ is let go in dismissed, when the overlay reports back. If
// no tutorial is showing, the completion is not called.
void VQUPlayerFullScreenViewController::dismissTutorial(std::function<void()> completion) {
    if (!calloutTutorial_) return;
    VQUCalloutTutorial::setPlayerTutorialShowing(false);
    calloutTutorial_->dismiss(std::move(completion));
}

// The pointer is cleared before the video resumes: playerStateChanged pauses a starting video as
// long as a tutorial is set, and would stop it again at once.
void VQUPlayerFullScreenViewController::dismissed(VQUCalloutTutorial&) {
    calloutTutorial_.reset();
    // Cleared once used, so a later coach mark does not resume what the user paused since.
    if (wasPlayingBeforeShowingTutorial_.value_or(false)) {
        wasPlayingBeforeShowingTutorial_.reset();
        VQDPlayerCoordinator::sharedInstance()->resume(nullptr);
    }
}

// The hook is optional, and the tap is logged with or without it.
void VQUPlayerFullScreenViewController::btnQuilloTapped() {
    if (const auto& start = VQUPlayerFullScreenHooks::current().startVoiceSearch) start();
    logPlayerUIEvent(playerScreenName(), "quillonetStart", "tap", "",
                     VQUPlayerFullScreenLayout::voiceParameters(platform::UserDefaults::standardUserDefaults()));
}

void VQUPlayerFullScreenViewController::btnMoreTapped(platform::Button& sender) {
    mainSequence_.checkCalledOnValidSequence();
    logPlayerUIEvent(playerScreenName(), "overflowButton", "display");
    // May be null. The menu still opens then, with both entries disabled.
    auto track = fullScreenNowPlayingTrack();
    // The entry keeps a favourite button bound to the track: it knows the store's state and changes it.
    auto bookmark = favouriteButtonForTrack(track);
    const bool favourite = bookmark && bookmark->isBookmarked();
    auto icon = std::make_shared<platform::ImageView>(VQUPeravoItemBookmarkButton::buttonImageForStateIsBookmarked(favourite));
    icon->setFrame({0, 0, 24, 24});
    // The icon must not take the touch, or a tap on it would not reach the menu row.
    icon->setUserInteractionEnabled(false);
    auto favouriteEntry =
        std::make_shared<VQDPopupMenuItemConfig>(favourite ? VQULocalizedString::fullPlayerOverflowMenuUnfavorite()
                                                           : VQULocalizedString::bookmarkButtonAccessibilityLabelStringKey(),
                                                 icon, track != nullptr, bookmark);
    auto shareEntry = VQDPopupMenuItemConfig::initWithMenuItemString(
        VQULocalizedString::generalShareButtonAccessibilityLabelStringKey(),
        platform::Image::imageNamed("ToolbarActionButtonShare"), track != nullptr, nullptr);
    // The order is a contract with menuItemSelectedWithIndex, which knows the entries by position
    // only: 0 is the favourite, 1 is sharing. The member keeps the menu alive while it is open.
    overflowPopupMenu_ = std::make_shared<VQUPopupMenu>(VQUPopupMenu::Items{favouriteEntry, shareEntry},
                                                        sender.shared_from_this(), shared_from_this());
    overflowPopupMenu_->setDelegate(std::static_pointer_cast<VQUPopupMenuDelegate>(self()));
    overflowPopupMenu_->showPopupMenu();
}

void VQUPlayerFullScreenViewController::menuItemSelectedWithIndex(std::int64_t index, const VQDPopupMenuItemConfigPtr& menuItem) {
    mainSequence_.checkCalledOnValidSequence();
    if (index == 0 && menuItem) {
        // The static cast is valid because btnMoreTapped puts nothing but a bookmark button, or
        // null, into the first entry. The const cast is needed since the entry hands out a pointer
        // to const while toggling changes the button.
        auto bookmark = std::const_pointer_cast<VQUPeravoItemBookmarkButton>(
            std::static_pointer_cast<const VQUPeravoItemBookmarkButton>(menuItem->userInfo()));
        // Logged before the toggle, because the name depends on the old state: a bookmarked track
        // is reported as "unfavorite".
        logPlayerUIEvent("fullscreenPlayer", bookmark && bookmark->isBookmarked() ? "unfavorite" : "favorite", "tap");
        if (bookmark) bookmark->toggleBookmarkState();
    } else if (index == 1) {
        logPlayerUIEvent("fullscreenPlayer", "share", "tap");
        // Without a track to share the screen stays.
        if (auto track = fullScreenNowPlayingTrack())
            dismissViewControllerAnimated(true, [track] { openSharePage(*track); });
        else
            return;
    }
    overflowPopupMenu_.reset();
}

// Opens the link through a hook, and does nothing without one. It uses no state of the screen,
// because it runs after the dismissal, when the screen may be gone; the callback brings the track
// along for the same reason.
void VQUPlayerFullScreenViewController::openSharePage(const PeravoTrack& track) {
    if (const auto& open = VQUPlayerFullScreenHooks::current().openLink) open(VQUPlayerFullScreenLayout::shareLink(track));
}

// A double tap goes back one entry whatever the playback time, unlike a single tap. On the first
// entry with looping off there is nothing before it, so that entry starts again.
void VQUPlayerFullScreenViewController::previousImageViewDoubleTapped(platform::GestureRecognizer& sender) {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (coordinator->nowPlayingIndex() == 0 && coordinator->loopMode() == VQDPlayerCoordinator::LoopModeOff) {
        if (const auto& player = coordinator->activePlayer()) player->setCurrentPlaybackTime(0);
        return;
    }
    auto index = coordinator->adjacentItemIndex(false);
    if (!index) return;
    // The control takes no touches until the skip is over, or more taps would queue up further
    // skips. finish is the common end of each path from here on, so the touches come back even
    // when no neighbour is found after the scroll.
    std::weak_ptr<platform::View> image = sender.view();
    if (auto held = image.lock()) held->setUserInteractionEnabled(false);
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    const auto finish = [weak, image] {
        if (auto screen = weak.lock()) screen->loopModeStep();
        if (auto held = image.lock()) held->setUserInteractionEnabled(true);
    };
    scrollCarouselToIndex(*index, true, [finish] {
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        auto again = coordinator->adjacentItemIndex(false);
        if (!again) return finish();
        coordinator->playItemAtIndex(*again, [finish](bool) { finish(); });
    });
}

// One recognizer on the root serves both faces. On the player face only a swipe in the top 64
// points closes the screen: y = 50 does, y = 80 does not. On the queue face it must lie at or
// above the lower edge of the title strip, since below it the user is scrolling the table.
void VQUPlayerFullScreenViewController::queueViewDownSwiped(platform::GestureRecognizer& sender) {
    if (mode_ != OperatingMode::queueView) {
        // Only from the top of the screen.
        if (sender.locationInView(sender.view().get()).y <= 64) dismissViewControllerAnimated(true);
        return;
    }
    logPlayerUIEvent("queue", "play", "swipe", "", "interaction:down");
    const auto title = queueViewTitleSubtitle_->frame();
    if (sender.locationInView(queueViewTitleSubtitle_->superview().get()).y <= title.maxY()) dismissViewControllerAnimated(true);
}

// The recognizer covers the whole screen, so the height is checked here: only a swipe within the
// title strip or beside it, on the thumbnail, skips. Elsewhere it is ignored, and nothing is
// logged.
void VQUPlayerFullScreenViewController::queueViewLeftSwiped(platform::GestureRecognizer& sender) {
    const auto title = queueViewTitleSubtitle_->frame();
    const double y = sender.locationInView(queueViewTitleSubtitle_->superview().get()).y;
    if (y >= title.minY() && y <= title.maxY()) swipeToNextItem();
}

void VQUPlayerFullScreenViewController::queueViewRightSwiped(platform::GestureRecognizer& sender) {
    const auto title = queueViewTitleSubtitle_->frame();
    const double y = sender.locationInView(queueViewTitleSubtitle_->superview().get()).y;
    if (y >= title.minY() && y <= title.maxY()) swipeToPreviousItem();
}

// Passes the queue button as the sender, so that its selected state changes exactly as if it had
// been tapped itself.
void VQUPlayerFullScreenViewController::queueViewTapped(platform::GestureRecognizer&) {
    logPlayerUIEvent("queue", "pause", "tap");
    toggleQueueView(*btnQueuePlayer_);
}

bool VQUPlayerFullScreenViewController::gestureRecognizerShouldReceiveTouch(platform::GestureRecognizer& recognizer,
                                                                            platform::Point location) {
    if (&recognizer != queueViewTapGesture_.get()) return true;
    // Only left of the queue header's title, within its height.
    const auto own = recognizer.view();
    // The touch arrives in the coordinates of the recognizer's view and the title's frame is in
    // those of the queue face, so one has to be converted. The title begins where the thumbnail
    // ends; a point left of it and within its height is on the thumbnail.
    const auto point = own ? own->convertPointToView(location, queueView_.get()) : location;
    const auto title = queueViewTitleSubtitle_->frame();
    return point.y >= title.minY() && point.y <= title.maxY() && point.x <= title.minX();
}

void VQUPlayerFullScreenViewController::collectionViewDownSwiped(platform::GestureRecognizer&) {
    dismissViewControllerAnimated(true);
    logPlayerUIEvent("fullscreenPlayer", "visualizer", "swipe", "", "interaction:down");
}

void VQUPlayerFullScreenViewController::collectionViewTapped(platform::GestureRecognizer& sender) {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto tapped = collectionView_->indexPathForItemAtPoint(sender.locationInView(collectionView_.get()));
    const auto playing = coordinator->nowPlayingIndex();
    std::string extra;
    // A tap on a neighbouring page plays it; a tap on the playing page or beside the pages is only
    // logged. With entry 2 playing, a tap on page 3 gives "interaction:right". Nothing scrolls
    // here: the index-change handler moves the carousel.
    if (tapped && tapped->row != playing) {
        extra = std::string("interaction:") + (playing < tapped->row ? "right" : "left");
        coordinator->playItemAtIndex(tapped->row, nullptr);
    }
    logPlayerUIEvent("fullscreenPlayer", "visualizer", "tap", "", extra);
}

void VQUPlayerFullScreenViewController::ytDownSwiped(platform::GestureRecognizer&) {
    dismissViewControllerAnimated(true);
    const bool queue = mode_ == OperatingMode::queueView;
    logPlayerUIEvent(playerScreenName(), queue ? "play" : "visualizer", "swipe", "", "interaction:down");
}

void VQUPlayerFullScreenViewController::ytTapped(platform::GestureRecognizer&) {
    // On the queue face the video sits on the thumbnail: a tap goes back to the player face.
    if (mode_ == OperatingMode::queueView) toggleQueueView(*btnQueuePlayer_);
}

// The three surfaces on which a swipe can start a skip. They are switched together, and the
// optional ones only if they exist.
void VQUPlayerFullScreenViewController::setSkipTouchesEnabled(bool enabled) {
    collectionView_->setUserInteractionEnabled(enabled);
    if (ytPlayerView_) ytPlayerView_->setUserInteractionEnabled(enabled);
    if (visualizerWrapper_) visualizerWrapper_->setUserInteractionEnabled(enabled);
}

// The counterpart to the locking in skipToAdjacentItem. Each way out of a skip must come through
// here, or the artwork would stay deaf to touches.
void VQUPlayerFullScreenViewController::finishSwipeSkip() {
    setSkipTouchesEnabled(true);
    loopModeStep();
}

void VQUPlayerFullScreenViewController::skipToAdjacentItem(bool next) {
    // Touches that could start another skip wait until this play completes, whatever its result.
    setSkipTouchesEnabled(false);
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto index = coordinator->adjacentItemIndex(next);
    // With no neighbour there will be no play completion to unlock the touches, so it is done at
    // once.
    if (!index) return finishSwipeSkip();
    std::weak_ptr<VQUPlayerFullScreenViewController> weak = self();
    coordinator->playItemAtIndex(*index, [weak](bool) {
        if (auto screen = weak.lock()) screen->finishSwipeSkip();
    });
}

// The layout helper decides from the queue's size, the index and the loop mode whether there is a
// next entry. A missing queue is passed as no count, not as 0. The swipe is logged even when it
// leads nowhere.
void VQUPlayerFullScreenViewController::swipeToNextItem() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& queue = coordinator->queue();
    const auto count = queue ? std::optional<std::size_t>(queue->size()) : std::nullopt;
    if (VQUPlayerFullScreenLayout::canSwipeToNextItem(count, coordinator->nowPlayingIndex(), coordinator->loopMode()))
        skipToAdjacentItem(true);
    logPlayerSwipe(false);
}

// On the first entry with looping off the swipe starts the entry again; in each other case it
// skips back.
void VQUPlayerFullScreenViewController::swipeToPreviousItem() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (coordinator->loopMode() != VQDPlayerCoordinator::LoopModeOff || coordinator->nowPlayingIndex() != 0)
        skipToAdjacentItem(false);
    else if (const auto& player = coordinator->activePlayer())
        player->setCurrentPlaybackTime(0);
    logPlayerSwipe(true);
}

// The direction is that of the finger, not of the queue: going to the next entry is a swipe to the
// left.
void VQUPlayerFullScreenViewController::logPlayerSwipe(bool right) {
    const bool queue = mode_ == OperatingMode::queueView;
    logPlayerUIEvent(playerScreenName(), queue ? "play" : "visualizer", "swipe", "",
                     std::string("interaction:") + (right ? "right" : "left"));
}

// Tells the voice commands which track, album and artists are meant by what is playing. A track or
// album without an id leaves one empty string in its list, while artists without an id are left
// out.
void VQUPlayerFullScreenViewController::updateVoiceContextIDs(const PeravoTrack& track) {
    setQuilloTrackIDs(*this, std::vector<std::string>{track.trackId().value_or("")});
    setQuilloAlbumIDs(*this, std::vector<std::string>{track.albumId().value_or("")});
    std::vector<std::string> artists;
    for (const auto& artist : track.artists())
        if (artist && artist->artistId()) artists.push_back(*artist->artistId());
    setQuilloArtistIDs(*this, std::move(artists));
}

// Returns whether the screen takes the command. If it does, the completion is passed on and called
// once the work or the speech is over; if it returns false, the completion has not been called and
// the caller still has to deal with the command.
bool VQUPlayerFullScreenViewController::executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    mainSequence_.checkCalledOnValidSequence();
    const auto& hooks = VQUPlayerFullScreenHooks::current();
    switch (command.type()) {
    case VQFQuilloCommandType::PlayNumberedTrack: executeNumberedTrackCommand(command, std::move(completion)); return true;
    case VQFQuilloCommandType::AddToPlaylist: {
        // Without the hook the state is 0, which takes the failure answer like each state other
        // than 2. The failure text is also shown in writing, the success text only spoken.
        const long state = hooks.addToPlaylist ? hooks.addToPlaylist(fullScreenNowPlayingTrack()) : 0;
        const bool ready = state == 2;
        const auto text = command.argWithName(ready ? "say_upon_success" : "say_upon_failure");
        const auto spoken = text ? text->stringValue() : std::nullopt;
        if (!ready && hooks.updateWrittenResponse) hooks.updateWrittenResponse(spoken);
        if (hooks.speak)
            hooks.speak(spoken, std::move(completion));
        else if (completion)
            completion();
        return true;
    }
    case VQFQuilloCommandType::AddToFavorites:
    case VQFQuilloCommandType::RemoveFromFavorites: executeFavoriteCommand(command, std::move(completion)); return true;
    default: return false;
    }
}

// Plays the entry whose number the user said. Without a number or a queue the command goes to the
// general handler, and if there is none the completion is called directly, so the voice session
// does not wait.
void VQUPlayerFullScreenViewController::executeNumberedTrackCommand(const VQFQuilloCommand& command,
                                                                    std::function<void()> completion) {
    const auto& hooks = VQUPlayerFullScreenHooks::current();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto number = command.argWithName("track_number");
    const auto text = number ? number->stringValue() : std::nullopt;
    if (!text || !coordinator->queue()) {
        if (hooks.baseQuilloCommand) return hooks.baseQuilloCommand(command, std::move(completion));
        if (completion) completion();
        return;
    }
    const auto relative = command.argWithName("relative_to");
    const bool fromTail = relative && relative->stringValue() == "tail";
    // Gives no index when the number does not name an entry of the queue; the failure branch below
    // then speaks and nothing is played.
    const auto index = VQUPlayerFullScreenLayout::numberedTrackIndex(platform::Value(*text).integerValue(),
                                                                     coordinator->queue()->size(), fromTail);
    const auto spoken = [&command](const char* name) {
        const auto arg = command.argWithName(name);
        return arg ? arg->stringValue() : std::nullopt;
    };
    const auto speak = [&hooks](const std::optional<std::string>& line, std::function<void()> done) {
        if (hooks.speak) return hooks.speak(line, std::move(done));
        if (done) done();
    };
    if (!index) {
        if (hooks.updateWrittenResponse) hooks.updateWrittenResponse(spoken("say_upon_failure"));
        return speak(spoken("say_upon_failure"), std::move(completion));
    }
    // The answer is spoken first and the entry starts when the speech is over, so the two do not
    // sound together. The index is copied into the callback because the locals are gone by then.
    // The completion follows the play request, whatever its result.
    speak(spoken("say_upon_success"), [index = *index, completion = std::move(completion)] {
        VQDPlayerCoordinator::sharedInstance()->playItemAtIndex(static_cast<std::int64_t>(index), [completion](bool) {
            if (completion) completion();
        });
    });
}

// Adds the playing track to the favourites or removes it. Without a track there is nothing to
// answer about, and only the completion is called.
void VQUPlayerFullScreenViewController::executeFavoriteCommand(const VQFQuilloCommand& command,
                                                               std::function<void()> completion) {
    const auto& hooks = VQUPlayerFullScreenHooks::current();
    auto track = fullScreenNowPlayingTrack();
    if (!track) {
        if (completion) completion();
        return;
    }
    auto bookmark = favouriteButtonForTrack(track);
    const bool favourite = bookmark->isBookmarked();
    // Toggling only flips the state, so the method must first know whether a flip is what was
    // asked. Adding a favourite and removing a track that is none both compare equal below and
    // change nothing; the two other combinations toggle.
    const bool adding = command.type() == VQFQuilloCommandType::AddToFavorites;
    const auto say = [&command](const char* name) {
        const auto arg = command.argWithName(name);
        return arg ? arg->stringValue() : std::nullopt;
    };
    std::optional<std::string> line;
    if (adding == favourite) {
        // Already as asked: nothing changes.
        line = say("say_upon_failure");
        if (line && hooks.updateWrittenResponse) hooks.updateWrittenResponse(line);
    } else {
        bookmark->toggleBookmarkState();
        line = say("say_upon_success");
    }
    // Speech takes over the completion. If the command brought no text or no one can speak it, the
    // completion is called here instead, so it runs in either case.
    if (line && hooks.speak) return hooks.speak(line, std::move(completion));
    if (completion) completion();
}
