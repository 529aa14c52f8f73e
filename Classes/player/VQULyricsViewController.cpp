/*
 * Builds a page that shows a track's lyrics under a fixed header and keeps that header in step
 * with playback. A page is made through initWithContainer, which connects the delegates;
 * viewDidLoad then builds the header, and the layout methods place everything by hand from the
 * content bounds. The play/pause control reports state changes, which cross-fade the store button
 * and the player switcher in the same spot. Orientation changes arrive by two routes, the device
 * notification and the status bar, and both end in presentLandscapeLyrics. Callbacks that may
 * outlive the page hold it weakly.
 */
#include "Classes/player/VQULyricsViewController.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDNowPlayingInfo.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/Model/VQFQuilloCommandArg.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULandscapeNC.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "Classes/ui/VQUSuperView.h"
#include "Classes/ui/VQUTextUnits.h"
#include "Classes/ui/VQUWindowOverlayController.h"
#include "Classes/ui/VQUWindowViewControllerOverlay.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShapeLayer.h"

#include <sstream>
#include <vector>

namespace {

// A function-local static is built on first use, so the maker can be set or reset during static
// initialisation, whatever order the source files are initialised in.
VQULyricsViewController::LandscapeLyricsMaker& landscapeLyricsMaker() {
    static VQULyricsViewController::LandscapeLyricsMaker maker;
    return maker;
}

// Registered at program start. After a reset, turning the device presents nothing until a maker is
// set again.
[[maybe_unused]] const bool kMakerResetRegistered = platform::ResetRegistry::add([] { landscapeLyricsMaker() = nullptr; });

constexpr double kBand = 2 * VQULyricsViewController::kContentMargin + VQULyricsViewController::kImageSize; // 93
constexpr double kSwitcherSide = 44;
// The platform's animation curve options.
constexpr unsigned kCurveEaseIn = 1u << 16, kCurveEaseOut = 2u << 16;

// A missing key and a value that is not a string both give nothing; the header turns either into
// an empty label.
std::optional<std::string> textOf(const VQDNowPlayingDictionary& info, const char* key) {
    auto found = info.find(key);
    if (found == info.end()) return std::nullopt;
    if (auto text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

} // namespace

void VQULyricsViewController::setLandscapeLyricsMaker(LandscapeLyricsMaker maker) { landscapeLyricsMaker() = std::move(maker); }

// Does nothing without a navigation or a container. An item that is not a track still gets its
// page, but without the item ID and type for the log.
void VQULyricsViewController::pushForContainer(const std::shared_ptr<platform::NavigationController>& navigation,
                                               std::shared_ptr<VQDMediaContainer> container, bool animated) {
    if (!navigation || !container) return;
    auto track = std::dynamic_pointer_cast<PeravoTrack>(container->item());
    const long position = track ? long(track->lyricsMatchStart()) : 0;
    auto page = initWithContainer(container, position);
    if (track) {
        page->setLogPageItemID(track->trackId());
        page->setLogPageItemIDType(std::string("track"));
    }
    navigation->pushViewController(page, animated);
}

// The delegates are connected here and not in the constructor because they need a shared pointer
// to the page, which does not exist until make_shared has returned. For the same reason a page
// must be owned by a shared pointer: viewDidLoad calls shared_from_this.
std::shared_ptr<VQULyricsViewController> VQULyricsViewController::initWithContainer(std::shared_ptr<VQDMediaContainer> container,
                                                                                    long) {
    auto page = std::make_shared<VQULyricsViewController>(Private{}, std::move(container));
    page->lyricsTableView_->setDelegate(page);
    page->playPause_->setDelegate(page);
    return page;
}

VQULyricsViewController::VQULyricsViewController(Private, std::shared_ptr<VQDMediaContainer> container)
    : lyricsTableView_(VQULyricsView::create({})), playPause_(VQDPlayerPlayPauseButton::initWithStyle(2)),
      container_(std::move(container)) {
    LyricLineConfiguration configuration;
    configuration.lyricsTextPadding = 18.0;
    configuration.lyricsTextAlignment = platform::TextAlignment::Left;
    lyricsTableView_->setLyricLineConfiguration(std::move(configuration));
    lyricsTableView_->setContainer(container_);
    playPause_->setShowBackgroundWhilePlaying(true);
    setPageName(std::string("lyrics"));
    // The item is set before initWithContainer attaches the delegate, so the page hears nothing of
    // a state change made here; viewDidLoad reads the state for itself.
    playPause_->setItem(container_ ? container_->item() : nullptr, std::nullopt, std::nullopt);
}

// Splits by word count, not by width, and an odd word goes to the second line: "A B C" has half =
// 1 and gives "A ", a line break, then "B C ". A single word has half = 0, so the first line is
// empty. Two spaces in a row yield an empty word that counts like the others.
std::string VQULyricsViewController::twoLineText(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(' ', start)) != std::string::npos; start = at + 1)
        words.push_back(text.substr(start, at - start));
    // The rest after the last space is always added, so there is at least one word, even for empty
    // text.
    words.push_back(text.substr(start));
    std::string out;
    const std::size_t half = words.size() / 2;
    for (std::size_t i = 0; i < half; ++i) out += words[i] + " ";
    out += "\n";
    for (std::size_t i = half; i < words.size(); ++i) out += words[i] + " ";
    return out;
}

void VQULyricsViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    setTitle(VQULocalizedString::lyricsRowLyricsTitle());
    // The page may be popped within the two seconds; the weak pointer lets it go and turns the
    // late call into nothing. The observer below uses it in the same way.
    std::weak_ptr<VQULyricsViewController> weak = std::static_pointer_cast<VQULyricsViewController>(shared_from_this());
    platform::RunLoop::main().schedule(2.0, [weak] {
        if (auto page = weak.lock()) page->showDoubleTapTutorialIfNeeded();
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    playerTypeObserver_.emplace(
        center, center.addObserver(kVQDActivePlayerTypeChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto page = weak.lock()) page->layoutHeaderLabels();
        }));
    (void)setUp();
    buildHeader();
    contentView()->addSubview(playPause_);
    // Playback may have started before this page existed, in which case no change is reported. The
    // current state therefore decides whether the switcher shows at once. This must follow
    // buildHeader, which creates the header and the store button that showPlayerSwitcher fades.
    const auto state = playPause_->state();
    if (state == VQDAudioPlayerStateLoading || state == VQDAudioPlayerStatePlaying) {
        headerContent_->addSubview(playPause_->playerSwitcherButton());
        showPlayerSwitcher();
    }
}

void VQULyricsViewController::buildHeader() {
    const auto& content = contentView();
    // The lines' light greys are meant for a dark page.
    content->setBackgroundColor(platform::Color::blackColor());
    headerContent_ = std::make_shared<platform::View>();
    headerContent_->setBackgroundColor(vqf_colorFromHexString("222222"));
    content->addSubview(headerContent_);
    content->addSubview(lyricsTableView_);
    // Lets didChangeAudioPlayerState show the switcher. Until the view is loaded button_ is null,
    // and fading it would crash.
    constraintsInPlace_ = true;

    imageView_ = std::make_shared<VQUTransitionImageView>(platform::Rect{kContentMargin, kContentMargin, kImageSize, kImageSize});
    headerContent_->addSubview(imageView_);
    titleLabel_ = std::make_shared<platform::Label>();
    subtitleLabel_ = std::make_shared<platform::Label>();
    // Without an item, or when the item offers no info, both labels stay empty and no artwork is
    // asked for.
    const VQDNowPlayingInfo* info = nullptr;
    if (container_ && container_->item()) info = VQDPlayerItemNowPlayingInfo(VQDPlayerItem(container_->item()));
    if (info) {
        std::weak_ptr<VQULyricsViewController> weak = std::static_pointer_cast<VQULyricsViewController>(shared_from_this());
        // The info comes in two ways: the returned dictionary, if there is one, fills the labels
        // straight away, while the callback deals only with the artwork.
        auto now = info->nowPlayingInfo([weak](const VQDNowPlayingDictionary& later) {
            auto page = weak.lock();
            if (!page) return;
            auto placeholder = platform::Image::imageNamed("ios7_no-album-art-cardalbum");
            // The placeholder goes in first, so it remains when the artwork is missing, null or of
            // another type.
            page->imageView_->setImage(placeholder);
            page->imageView_->setFallbackImage(placeholder);
            auto found = later.find(VQDNowPlayingPropertyArtwork);
            if (found == later.end()) return;
            if (auto artwork = std::get_if<std::shared_ptr<const VQDNowPlayingArtwork>>(&found->second); artwork && *artwork)
                page->imageView_->setImage((*artwork)->imageWithSize(page->imageView_->frame().size));
        });
        if (now) {
            titleLabel_->setText(textOf(*now, VQDNowPlayingPropertyTitle).value_or(""));
            subtitleLabel_->setText(textOf(*now, VQDNowPlayingPropertyArtist).value_or(""));
        }
    }
    titleLabel_->setTextColor(vqf_colorFromHexString("CCCCCC"));
    titleLabel_->setFont(platform::Font::fontWithName("HelveticaNeue-Light", 16));

    button_ = VQUPeravoItemITMSButton::button();
    button_->setItem(container_ ? container_->item() : nullptr);
    button_->setITunesButtonType(0);
    headerContent_->addSubview(button_);
    // The switcher starts transparent because it shares its place with the store button; the two
    // are told apart by their alpha only.
    auto switcher = playPause_->playerSwitcherButton();
    switcher->setAlpha(0);
    headerContent_->addSubview(switcher);

    headerContent_->addSubview(titleLabel_);
    subtitleLabel_->setTextColor(vqf_colorFromHexString("999999"));
    subtitleLabel_->setFont(platform::Font::fontWithName("HelveticaNeue-Light", 12));
    std::weak_ptr<VQULyricsViewController> weak = std::static_pointer_cast<VQULyricsViewController>(shared_from_this());
    for (const auto& label : {titleLabel_, subtitleLabel_}) {
        label->setUserInteractionEnabled(true);
        auto tap = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap, label);
        // The page keeps the recognizers in titleTaps_, so a strong pointer here would make a
        // cycle and the page would never be freed. Acting on the ended state alone opens the track
        // page once per tap.
        tap->setAction([weak](platform::GestureRecognizer& gesture) {
            if (auto page = weak.lock(); page && gesture.state() == platform::GestureState::Ended) page->showTrackPage();
        });
        titleTaps_.push_back(tap);
    }
    headerContent_->addSubview(subtitleLabel_);
    separator_ = std::make_shared<platform::View>();
    separator_->setBackgroundColor(vqf_colorFromHexString("404040"));
    headerContent_->addSubview(separator_);
}

void VQULyricsViewController::viewWillLayoutSubviews() {
    VQViewController::viewWillLayoutSubviews();
    // The control always covers the artwork.
    playPause_->removeFromSuperview();
    // The control and the artwork are both placed in the header's coordinates, so the frame can be
    // copied as it is. Adding the control again puts it last among the header's subviews, above
    // the artwork. Before the header is built the control is left without a parent.
    if (imageView_) {
        playPause_->setFrame(imageView_->frame());
        if (headerContent_) headerContent_->addSubview(playPause_);
    }
    lyricsTableView_->tableView()->setShowsVerticalScrollIndicator(false);
}

// Places all parts from the content's bounds, so it can run again after any size change. It stops
// early while the header is not built, as the pointers used below are null until then.
void VQULyricsViewController::viewDidLayoutSubviews() {
    VQViewController::viewDidLayoutSubviews();
    const auto& content = contentView();
    if (!content || !headerContent_) return;
    const platform::Rect bounds = content->bounds();
    // Only the band shows: the view below it is masked.
    headerContent_->setFrame({0, 0, bounds.width(), kImageSize + 2 * kContentMargin + kScrubHeight});
    headerContent_->setClipsToBounds(true);
    headerContent_->setFrame({0, 0, bounds.width(), kBand});
    // The lyrics begin one margin below the header: 3 * 9 + 75 = 102. In a 320 by 480 content they
    // are 320 - 18 = 302 wide and 480 - 102 = 378 high. The lower bound of 0 keeps the height from
    // turning negative in a very low view.
    lyricsTableView_->setFrame({kContentMargin, 3 * kContentMargin + kImageSize, bounds.width() - 2 * kContentMargin,
                                std::max(0.0, bounds.height() - (3 * kContentMargin + kImageSize))});
    const platform::Size size = VQUPeravoItemITMSButton::sizeWithType(0);
    button_->setFrame({bounds.width() - kContentMargin - size.width, kBand / 2 - size.height / 2, size.width, size.height});
    auto switcher = playPause_->playerSwitcherButton();
    // Same right margin and same vertical middle as the store button, so the cross-fade seems to
    // happen on the spot. In a width of 320 its left edge is at 320 - 9 - 44 = 267.
    switcher->setFrame({bounds.width() - kContentMargin - kSwitcherSide, button_->frame().midY() - kSwitcherSide / 2,
                        kSwitcherSide, kSwitcherSide});
    // The last point of the header, at y = 92 of 93, so clipping does not cut it off.
    separator_->setFrame({kContentMargin, kBand - 1, bounds.width() - 2 * kContentMargin, 1});
    layoutHeaderLabels();
}

// Centres title and subtitle as one block in the header. It runs after each layout pass and when
// the active player type changes, and returns early if the labels are not there yet.
void VQULyricsViewController::layoutHeaderLabels() {
    const auto& content = contentView();
    if (!content || !titleLabel_) return;
    // For a content 320 wide this leaves 320 - 150 - 18 = 152. With the store button faded out,
    // half an image width is added: 152 + 37.5 = 189.5.
    double w = content->bounds().width() - 2 * kImageSize - 2 * kContentMargin;
    if (button_->alpha() == 0) w += kImageSize / 2;
    titleLabel_->setNumberOfLines(2);
    subtitleLabel_->setNumberOfLines(1);
    // The height of 10000 is no real limit; the number of lines is, so it has to be set before
    // measuring.
    const double titleHeight = titleLabel_->sizeThatFits({w, 10000}).height;
    const double subtitleHeight = subtitleLabel_->sizeThatFits({w, 10000}).height;
    const double x = imageView_->frame().maxX() + kContentMargin;
    // With a title 38 high and a subtitle 14 high, y is 46.5 - 26 = 20.5, and the subtitle starts
    // at 58.5.
    const double y = kBand / 2 - (titleHeight + subtitleHeight) / 2;
    platform::View::animateWithDuration(0.2, [&] {
        titleLabel_->setFrame({x, y, w, titleHeight});
        subtitleLabel_->setFrame({x, y + titleHeight, w, subtitleHeight});
    });
}

// The second fade waits for the first: the store button is gone after 0.2 seconds and the switcher
// is fully there after 0.4, so the two never overlap. showStoreButton does the reverse with the
// same timing.
void VQULyricsViewController::showPlayerSwitcher() {
    platform::View::animateWithDuration(0.2, 0, kCurveEaseIn, [&] { button_->setAlpha(0); });
    platform::View::animateWithDuration(0.2, 0.2, kCurveEaseOut,
                                        [switcher = playPause_->playerSwitcherButton()] { switcher->setAlpha(1); });
}

void VQULyricsViewController::showStoreButton() {
    platform::View::animateWithDuration(0.2, 0, kCurveEaseIn,
                                        [switcher = playPause_->playerSwitcherButton()] { switcher->setAlpha(0); });
    platform::View::animateWithDuration(0.2, 0.2, kCurveEaseOut, [button = button_] { button->setAlpha(1); });
}

// Stopped brings back the store button, but only once the view has a width; playing brings the
// switcher, but only once the header is being built. Loading and paused leave whichever button is
// showing, so a pause does not swap them.
void VQULyricsViewController::didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t) {
    const auto state = button.state();
    if (state == VQDAudioPlayerStateStopped && view()->bounds().width() > 0)
        showStoreButton();
    else if (state == VQDAudioPlayerStatePlaying && constraintsInPlace_)
        showPlayerSwitcher();
}

// Both header labels lead here. An item that is not a track has no page to open, so the tap has no
// effect.
void VQULyricsViewController::showTrackPage() {
    auto track = container_ ? std::dynamic_pointer_cast<PeravoTrack>(container_->item()) : nullptr;
    if (!track) return;
    VQUCardPageHooks::pushViewControllerForPeravoItem(track);
    dismissViewControllerAnimated(true);
}

void VQULyricsViewController::showDoubleTapTutorialIfNeeded() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The key is stored in the user defaults, so the tutorial stays away in later runs too.
    if (defaults.boolForKey(kDoubleTapTutorialKey)) return;
    // These two returns leave the key unset: a page with other lyrics does not use up the
    // tutorial, and a later page can still show it.
    if (lyricsTableView_->lyricsType() != VQULyricsView::LyricsTypeVersefall) return;
    if (lyricsTableView_->isShowingOMRVersefall()) return;
    auto windowController = VQUIAssistant::assistant()->appWideWindowViewController();
    auto windowView = windowController ? windowController->windowView() : nullptr;
    if (windowController && windowView) presentTutorial(*windowController, windowView);
    defaults.setBool(true, kDoubleTapTutorialKey);
}

void VQULyricsViewController::presentTutorial(VQUWindowAlertPresenter& windowController, const platform::ViewPtr& windowView) {
    const platform::Rect frame = lyricsTableView_->frame();
    // The arrow aims at the middle of the lyrics. Their frame is in the superview's coordinates,
    // while the message lies in the window view, so the point goes through window coordinates (the
    // null view) and back down.
    platform::Point target{frame.midX(), frame.midY()};
    if (auto parent = lyricsTableView_->superview())
        target = windowView->convertPointFromView(parent->convertPointToView(target, nullptr), nullptr);

    auto message = VQUOverlayTutorialMessageViewWithArrow::create(windowView->bounds());
    message->setArrowDirection(VQUOverlayTutorialMessageViewWithArrow::Up);
    message->setArrowLength(25.0);
    message->setArrowMessageBoxAlignment(VQUOverlayTutorialMessageViewWithArrow::AlignCentre);
    message->setArrowPointsTo(target);
    message->applyTutorialLook();
    message->messageText()->setText(twoLineText(vqu_upper(VQULocalizedString::lyricsPageTutorialTextTitle())));
    auto overlay = std::make_shared<VQUWindowViewControllerOverlay>(
        std::vector<std::shared_ptr<VQUOverlayItem>>{VQUOverlayItem::itemWithView(message)},
        std::weak_ptr<VQUWindowViewControllerOverlayDelegate>{}, 2);
    windowController.presentOverlay(std::make_shared<VQUWindowOverlayController>(std::move(overlay)), true,
                                    std::string(kDoubleTapTutorialKey), nullptr);
}

void VQULyricsViewController::viewDidAppear(bool animated) {
    VQViewController::viewDidAppear(animated);
    std::weak_ptr<VQULyricsViewController> weak = std::static_pointer_cast<VQULyricsViewController>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    // Observed only between appearing and disappearing, so a page covered by another one does not
    // present landscape lyrics. emplace destroys an observer still held, which leaves one at most.
    statusBarObserver_.emplace(
        center, center.addObserver(VQUSuperView::kStatusBarOrientationDidChange, nullptr, [weak](const platform::Notification&) {
            if (auto page = weak.lock()) page->handleStatusBarNotification();
        }));
}

void VQULyricsViewController::viewDidDisappear(bool animated) {
    VQViewController::viewDidDisappear(animated);
    statusBarObserver_.reset();
}

// A notification without the new orientation is ignored, as is any value other than 3 or 4.
void VQULyricsViewController::handleDeviceOrientationChanged(const platform::Notification& notification) {
    auto found = notification.userInfo.find(kVQFDeviceOrientationTrackerToOrientationKey);
    if (found == notification.userInfo.end()) return;
    const long orientation = long(found->second.integerValue());
    if (orientation == 3 || orientation == 4) presentLandscapeLyrics(orientation);
}

void VQULyricsViewController::handleStatusBarNotification() {
    const long orientation = VQUSuperView::statusBarOrientation();
    if ((orientation == 3 || orientation == 4) && !detailIsShown_) presentLandscapeLyrics(orientation);
}

// With no maker, no lyrics screen from it or no navigation, nothing is presented and
// detailIsShown_ stays as it was, so a later turn can try again.
void VQULyricsViewController::presentLandscapeLyrics(long orientation) {
    auto lyrics = landscapeLyricsMaker() ? landscapeLyricsMaker()(container_) : nullptr;
    auto navigation = navigationController();
    if (!lyrics || !navigation) return;
    auto landscape = VQULandscapeNC::initWithRootViewController(lyrics);
    // Orientation and transition have to be set before presenting, since they govern how the
    // screen comes in.
    landscape->setOrientationForPresentation_vq(orientation);
    landscape->setModalTransitionStyle(platform::ModalTransitionStyle::CrossDissolve);
    // Set before presenting, so a status bar change caused by the presentation does not present a
    // second screen.
    detailIsShown_ = true;
    navigation->presentViewController(landscape, true);
}

namespace {

// Both the type and the subtype must match. The support check and the execution share this test,
// so they cannot disagree.
bool isPlayCommand(const VQFQuilloCommand& command) {
    return command.type() == VQFQuilloCommandType::DoPlayerCommand && command.subtype() == VQFQuilloCommandSubtype::play;
}

} // namespace

std::optional<bool> VQULyricsViewController::supportsQuilloCommand(const VQFQuilloCommand& command) const {
    if (isPlayCommand(command)) return true;
    // No value rather than false: this page gives no answer of its own about other commands.
    return std::nullopt;
}

// Returns false for other commands without calling the completion; for play it returns true at
// once, even if the tap is still to come.
bool VQULyricsViewController::executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    if (!isPlayCommand(command)) return false;
    auto arg = command.argWithName(VQFQuilloCommandArg::sayUponSuccessArgName);
    std::optional<std::string> text = arg ? arg->stringValue() : std::nullopt;
    std::weak_ptr<VQULyricsViewController> weak = std::static_pointer_cast<VQULyricsViewController>(shared_from_this());
    // If the page goes away during the speech, the tap is dropped but the completion still runs,
    // so the caller is not left waiting.
    auto tapThenComplete = [weak, completion = std::move(completion)] {
        if (auto page = weak.lock()) page->playPause_->handleTap();
        if (completion) completion();
    };
    // Without a speech hook the tap happens right here. With one, the hook receives the step to
    // run, and it is called even when the command carries no text.
    const auto& speak = VQUCardPageHooks::current().quilloSpeak;
    if (!speak) {
        tapThenComplete();
        return true;
    }
    speak(text, std::move(tapThenComplete));
    return true;
}
