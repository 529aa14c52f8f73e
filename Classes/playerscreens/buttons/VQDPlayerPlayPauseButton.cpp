/*
 * A play/pause button for one item that mirrors the shared player coordinator. Setting an item
 * works out whether a service can play it and takes the state from the active player if that item
 * is the one now playing, otherwise stopped. setState() then drives the image, progress ring,
 * spinner and backdrop, which are views made on first need. A tap pauses, resumes, or loads a
 * playlist and plays the item's place in it; the button's own state is not set by the tap but read
 * back from the coordinator later.
 */
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/playerscreens/buttons/VQDYouTubePlayerPlayPauseButton.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSDictionary+VQF.h"
#include "platform/ui/NavigationController.h"

#include <cstdlib>
#include <iostream>

namespace {

// The images and measures of one button style. Arc sizes are for the progress ring, the indicator
// style for the spinner.
struct PlayPauseStyleResources {
    const char* playImage;
    const char* pauseImage;
    const char* cannotPlayImage; // none: the empty image
    float arcWidth;
    float arcInnerRadius;
    long indicatorStyle;
};

// The style number is the row index, so rows must stay in the order of the style constants and a
// new style needs its row in the matching place. The constructor refuses numbers outside the
// range.
const PlayPauseStyleResources& playPauseStyleResources(long style) {
    static const PlayPauseStyleResources table[] = {
        {"button-preview-play", "ic_btn_pause_no_color_small", "ic_btn_no_preview_small", 1.3f, 13.3f, 2},
        {"ic_audio_play_medium", "ic_audio_pause_no_color_medium", "ic_audio_no_preview_medium", 1.5f, 22.0f, 1},
        {"ic_audio_play_small", "ic_audio_pause_no_color_small", "ic_audio_no_preview_small", 1.3f, 12.0f, 2},
        {"ic_video_play_large", "ic_video_pause_large", nullptr, 2.0f, 35.0f, 2},
        {"ic_video_play_medium", "ic_video_pause_medium", nullptr, 1.5f, 22.0f, 2},
        {"playButtonWithProgressRing", "pausedButtonHeaderToolBar", "disabledPlayButtonWithProgressRing", 1.5f, 20.0f, 2},
    };
    return table[style];
}

// A present item: an object, or any text.
bool playPauseItemPresent(const VQDPlayerItem& item) {
    // An empty string counts as present, while a null pointer of either object kind does not. The
    // branch is chosen at compile time because a string has no null to test.
    return std::visit(
        [](const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                return true;
            else
                return value != nullptr;
        },
        item);
}

// Tracks compare by their ids, everything else by identity (texts by value).
bool playPauseItemsEqual(const VQDPlayerItem& a, const VQDPlayerItem& b) {
    // Catches the same object and equal texts first. What remains is two separate objects for one
    // track, which match through isEqual(): only the first has to be a track, the second may be
    // any non-null PeravoItem.
    if (VQDPlayerItemIsSame(a, b)) return true;
    auto track = VQDPlayerItemTrack(a);
    auto other = std::get_if<std::shared_ptr<PeravoItem>>(&b);
    return track && other && *other && track->isEqual(**other);
}

// The analytics page name and layout of the page on top of the root navigation controller.
struct PlayPausePageForLogging {
    // Both stay empty values when the page cannot tell them, and events are logged all the same.
    platform::Value pageName, layoutName;
};

PlayPausePageForLogging playPausePageForLogging() {
    PlayPausePageForLogging page;
    auto navigation = VQUCardPageHooks::navigationController();
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (!top) return page;
    if (auto name = logGAEventPageIdentity(*top)) page.pageName = platform::Value(*name);
    // Only a card page has a layout name, and its controller, attributes and layout id may each be
    // absent.
    if (auto pageController = std::dynamic_pointer_cast<VQUPageViewController>(top)) {
        if (auto cards = pageController->pageController())
            if (auto attributes = cards->pageAttributes())
                if (auto layout = attributes->pageLayoutId()) page.layoutName = platform::Value(*layout);
    }
    return page;
}

platform::Value playPauseOptionalText(const std::optional<std::string>& text) {
    return text ? platform::Value(*text) : platform::Value();
}

// The type must be one for which the coordinator has a service.
std::string playPauseServiceName(std::int64_t type) {
    return VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(type)->playerTypeString();
}

} // namespace

// These words go into the analytics events as they stand, so changing one changes the logged data.
const char* VQDLoggingPreviewActionString(VQDLoggingPreviewAction action) {
    switch (action) {
    case VQDLoggingPreviewAction::Stop: return "stop";
    case VQDLoggingPreviewAction::Start: return "start";
    case VQDLoggingPreviewAction::Pause: return "pause";
    case VQDLoggingPreviewAction::AutoStart: return "autostart";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

const char* VQDLoggingPreviewTypeString(VQDLoggingPreviewType type) {
    return type == VQDLoggingPreviewType::FullAudio ? "fullAudio" : "preview";
}

std::shared_ptr<VQDPlayerPlayPauseButton> VQDPlayerPlayPauseButton::initWithStyle(long style) {
    return createWithStyle<VQDPlayerPlayPauseButton>(style);
}

// Lets code that knows only the interface make buttons. The two video styles become the YouTube
// button, and the rest this class.
void VQDPlayerPlayPauseButton::installMaker() {
    VQDPlayerPlayPauseButtonInterface::installMaker([](long style) -> std::shared_ptr<VQDPlayerPlayPauseButtonInterface> {
        if (style == VQDPlayerPlayPauseButtonStyleVideoLarge || style == VQDPlayerPlayPauseButtonStyleVideoMedium)
            return VQDYouTubePlayerPlayPauseButton::initWithStyle(style);
        return initWithStyle(style);
    });
}

VQDPlayerPlayPauseButton::VQDPlayerPlayPauseButton(long style) : platform::View(platform::Rect{0, 0, 44, 44}), style_(style) {
    // The style is later used as a table index without another test, so a wrong one ends the
    // program here, where its number can still be printed.
    if (style < VQDPlayerPlayPauseButtonStylePreview || style > VQDPlayerPlayPauseButtonStyleHeaderToolbar) {
        std::cerr << "VQDPlayerPlayPauseButton: style " << style << " is not a play/pause button style\n";
        std::abort();
    }
}

VQDPlayerPlayPauseButton::~VQDPlayerPlayPauseButton() {
    // Uses the field and not playbackDurationView(), which could build a new ring and call
    // shared_from_this() while the object is being destroyed.
    if (playbackDurationView_) playbackDurationView_->stop();
}

// Kept out of the constructor because shared_from_this() works only once a shared_ptr owns the
// button.
void VQDPlayerPlayPauseButton::setUp() {
    playPauseButton_ = std::make_shared<platform::Button>(bounds(), platform::ButtonType::Custom);
    playPauseButton_->setImage(playImageForStyle(style_), platform::ControlStateNormal);
    playPauseButton_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // The button owns the control and the observers, so their handlers hold it weakly; a strong
    // pointer would form a cycle and the button would never be freed.
    std::weak_ptr<VQDPlayerPlayPauseButton> weak = std::static_pointer_cast<VQDPlayerPlayPauseButton>(shared_from_this());
    playPauseButton_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->playButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    addSubview(playPauseButton_);

    auto& center = platform::NotificationCenter::defaultCenter();
    // Registers one method for one notification and keeps the registration in observers_ along
    // with its centre.
    auto observe = [&](const char* name, void (VQDPlayerPlayPauseButton::*handler)()) {
        observers_.emplace_back(center, center.addObserver(name, nullptr, [weak, handler](const platform::Notification&) {
            if (auto self = weak.lock()) (self.get()->*handler)();
        }));
    };
    observe(kVQDActivePlayerTypeChangedNotification, &VQDPlayerPlayPauseButton::activePlayerTypeChanged);
    observe(kVQDNowPlayingIndexChangedNotification, &VQDPlayerPlayPauseButton::nowPlayingIndexChanged);
    observe(kVQDPlayerStateChangedNotification, &VQDPlayerPlayPauseButton::playerStateChanged);
}

void VQDPlayerPlayPauseButton::setItem(const std::shared_ptr<PeravoItem>& item, const std::optional<Items>& playlist,
                                       const std::optional<std::string>& playlistName) {
    // A missing playlist stays missing and an empty one stays empty, though handleTap() treats
    // both as having no playlist.
    std::optional<PlayerItems> list;
    if (playlist) {
        list.emplace();
        for (const auto& entry : *playlist) list->push_back(VQDPlayerItem(entry));
    }
    // A null item becomes no item at all, so item_ does not hold a null pointer by this path.
    setPlayerItem(item ? std::optional<VQDPlayerItem>(VQDPlayerItem(item)) : std::nullopt, std::move(list), playlistName);
}

void VQDPlayerPlayPauseButton::setPlayerItem(const std::optional<VQDPlayerItem>& item, std::optional<PlayerItems> playlist,
                                             std::optional<std::string> playlistName) {
    mainSequence_.checkCalledOnValidSequence();
    // A plain item is tied to no service. The type is cleared before applyItem(), because
    // isPlayable() reads it there.
    itemType_.reset();
    applyItem(item);
    playlist_ = std::move(playlist);
    playlistName_ = std::move(playlistName);
}

void VQDPlayerPlayPauseButton::setPlaylistItem(const std::shared_ptr<VQDPlaylistItem>& playlistItem,
                                               std::optional<PlayerItems> playlist, std::optional<std::string> playlistName) {
    mainSequence_.checkCalledOnValidSequence();
    itemType_.reset();
    // An entry that says to ignore its type is handled like a plain item, with the priority list
    // choosing the service.
    if (playlistItem && !playlistItem->ignoreItemType()) itemType_ = playlistItem->itemType();
    applyItem(playlistItem ? std::optional<VQDPlayerItem>(playlistItem->item()) : std::nullopt);
    playlist_ = std::move(playlist);
    playlistName_ = std::move(playlistName);
}

void VQDPlayerPlayPauseButton::applyItem(const std::optional<VQDPlayerItem>& item) {
    // An equal item keeps the earlier object and leaves the views alone, while the callers still
    // replace the playlist and its name. Two absent items do not take this exit.
    if (item_ && item && playPauseItemsEqual(*item_, *item)) return;
    item_ = item;
    switcherButton()->setItem(item);
    const bool playable = isPlayable(item);
    refreshStateFromCoordinator();
    // The inner button stays enabled for an unplayable item, so that a tap can still bring up a
    // message. The image is set after the refresh, since a state change in there draws the play or
    // pause image and would cover the cannot-play one. The playable case sets its image too,
    // because setState() draws nothing when the state has not changed.
    fakeDisabled_ = !playable;
    if (!playable)
        playPauseButton_->setImage(cannotPlayImageForStyle(style_), platform::ControlStateNormal);
    else
        applyImageForState(state_);
}

bool VQDPlayerPlayPauseButton::isPlayable(const std::optional<VQDPlayerItem>& item) const {
    if (!item || !playPauseItemPresent(*item)) return false;
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // A service passes when its type is in the known range, it has a player that accepts the item,
    // and the service of that player's own type is enabled.
    auto passes = [&](std::int64_t type) {
        if (type < VQDPlayerServiceTypePreview || type > VQDPlayerServiceTypeAppleMusic) return false;
        auto player = coordinator->playerServiceOfType(type)->player();
        if (!player || !player->canPlayItem(*item)) return false;
        return coordinator->playerServiceOfType(player->type())->serviceEnabled();
    };
    // A fixed type is the only one tried: if that service cannot play the item, the priority list
    // is not consulted.
    if (itemType_) return passes(*itemType_);
    // One passing service is enough, so the order of the list does not affect the answer. An empty
    // list makes the item unplayable.
    for (auto type : playerPriorities())
        if (passes(type)) return true;
    return false;
}

// Made on the first call and kept. It names this button as its delegate through
// shared_from_this(), so it cannot be asked for during construction.
const std::shared_ptr<VQDPlayerSwitcherButton>& VQDPlayerPlayPauseButton::switcherButton() {
    if (!playerSwitcherButton_) {
        playerSwitcherButton_ = VQDPlayerUI::makeSwitcherButton({0, 0, 44, 44});
        playerSwitcherButton_->setAccessibilityLabel(VQULocalizedString::playerSelectionPopupButtonTutorialText());
        playerSwitcherButton_->setContentMode(platform::ContentMode::Center);
        if (auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController())
            if (auto windowView = presenter->windowView())
                playerSwitcherButton_->setRootViewController(windowView->viewController());
        playerSwitcherButton_->setDelegate(std::static_pointer_cast<VQDPlayerPlayPauseButton>(shared_from_this()));
    }
    return playerSwitcherButton_;
}

std::vector<std::int64_t> VQDPlayerPlayPauseButton::playerPriorities() const {
    return VQDPlayerCoordinator::sharedInstance()->playerPrioritiesForPeravoTrack();
}

void VQDPlayerPlayPauseButton::refreshStateFromCoordinator() {
    // handleTap() disables the control while a load is starting; a refresh makes it tappable
    // again, whatever the state turns out to be.
    playPauseButton_->setEnabled(true);
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto nowPlaying = coordinator->nowPlayingItem();
    const auto& player = coordinator->activePlayer();
    // The player's state applies only to the button whose item is now playing. While track 7
    // plays, a button with another object for track 7 follows the player, and a button for track 8
    // goes to stopped.
    if (player && nowPlaying && playPauseItemPresent(nowPlaying->item()) && item_ && playPauseItemPresent(*item_) &&
        playPauseItemsEqual(nowPlaying->item(), *item_))
        setState(player->state());
    else
        setState(VQDAudioPlayerStateStopped);
}

void VQDPlayerPlayPauseButton::activePlayerTypeChanged() {
    // The ring takes its colour from the service that now plays. Without an active player the
    // colour is set to null.
    if (auto ring = playbackDurationView()) {
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        const auto& player = coordinator->activePlayer();
        ring->setProgressRingColor(player ? coordinator->playerServiceOfType(player->type())->progressColor() : nullptr);
    }
    refreshStateFromCoordinator();
}

void VQDPlayerPlayPauseButton::setState(std::int64_t state) {
    // An unchanged state causes no redraw and no delegate calls.
    if (state == state_) return;
    // The delegate is told before and after the change. During the first call and the redraw
    // state_ still holds the old value, which is why updateForState() takes the new one as an
    // argument.
    if (auto listener = delegate()) listener->willChangeAudioPlayerState(*this);
    updateForState(state);
    const auto old = state_;
    state_ = state;
    if (auto listener = delegate()) listener->didChangeAudioPlayerState(*this, old);
    // An automatic start has no tap to log it, so it is logged on reaching the playing state. The
    // flag keeps later changes to playing from logging it again.
    if (state == VQDAudioPlayerStatePlaying && autoPlay_ && !autoPlayLoggedOnce_) {
        logPreviewAction(VQDLoggingPreviewAction::AutoStart);
        autoPlayLoggedOnce_ = true;
    }
}

void VQDPlayerPlayPauseButton::updateForState(std::int64_t state) {
    // Spinner, dimming and ring are put back first, so each case below needs to name only what it
    // adds.
    if (auto indicator = bufferingActivityIndicator()) indicator->stopAnimating();
    playPauseButton_->setAlpha(1.0);
    auto ring = playbackDurationView();
    if (ring) ring->stop();
    switch (state) {
    case VQDAudioPlayerStateStopped:
        if (ring) ring->setAlpha(0);
        // backdrop() creates its view when called, so the flag is tested first, and buttons that
        // do not use a backdrop never get one from here.
        if (showBackgroundWhilePlaying_) backdrop()->setAlpha(0);
        break;
    case VQDAudioPlayerStateLoading:
        if (auto indicator = bufferingActivityIndicator()) indicator->startAnimating();
        playPauseButton_->setAlpha(0.5);
        break;
    case VQDAudioPlayerStatePlaying:
        if (ring) {
            ring->setAlpha(1.0);
            ring->run(animateDurationRing_);
        }
        // Used up by one start. loadAndPlay() sets it for a fresh play, so going on after a pause
        // runs the ring without the opening animation.
        animateDurationRing_ = false;
        if (showBackgroundWhilePlaying_) backdrop()->setAlpha(0.7);
        break;
    case VQDAudioPlayerStatePaused:
        // The ring was stopped above and stays visible, so a paused item still shows how far it
        // got.
        if (ring) ring->setAlpha(1.0);
        break;
    default: break;
    }
    applyImageForState(state);
    applyImageInsetsForState(state);
}

// Loading and idle match neither branch and keep the image they find; while loading, that image is
// only dimmed to half.
void VQDPlayerPlayPauseButton::applyImageForState(std::int64_t state) {
    if (state == VQDAudioPlayerStateStopped || state == VQDAudioPlayerStatePaused)
        playPauseButton_->setImage(playImageForStyle(style_), platform::ControlStateNormal);
    else if (state == VQDAudioPlayerStatePlaying)
        playPauseButton_->setImage(pauseImageForStyle(style_), platform::ControlStateNormal);
}

void VQDPlayerPlayPauseButton::applyImageInsetsForState(std::int64_t state) {
    if (style_ != VQDPlayerPlayPauseButtonStylePreview) return;
    // The preview style shifts its image by 5 points when paused and puts it back to 0 in any
    // other state.
    playPauseButton_->setImageEdgeInsets({0, state == VQDAudioPlayerStatePaused ? 5.0 : 0.0, 0, 0});
}

std::shared_ptr<const platform::Image> VQDPlayerPlayPauseButton::emptyImage() {
    // An image without pixels, made once and shared, so that a style with no cannot-play image
    // shows nothing and still passes a real object.
    static const auto image = std::make_shared<const platform::Image>(0, 0, 1.0, std::vector<std::uint8_t>{});
    return image;
}

std::shared_ptr<const platform::Image> VQDPlayerPlayPauseButton::cannotPlayImageForStyle(long style) {
    const char* name = playPauseStyleResources(style).cannotPlayImage;
    return name ? platform::Image::imageNamed(name) : emptyImage();
}

std::shared_ptr<const platform::Image> VQDPlayerPlayPauseButton::playImageForStyle(long style) const {
    return platform::Image::imageNamed(playPauseStyleResources(style).playImage);
}

std::shared_ptr<const platform::Image> VQDPlayerPlayPauseButton::pauseImageForStyle(long style) const {
    // Size in points is pixels divided by scale, and 0.625 is 1 / 1.6. An asset 96 pixels wide at
    // scale 2 measures 48 points; at scale 1.25 it measures 76.8. The pixels themselves are not
    // resampled.
    auto image = platform::Image::imageNamed(playPauseStyleResources(style).pauseImage);
    // The large video pause image is drawn 1.6 times larger than its asset.
    if (image && style == VQDPlayerPlayPauseButtonStyleVideoLarge)
        return std::make_shared<const platform::Image>(image->pixelWidth(), image->pixelHeight(), image->scale() * 0.625,
                                                       image->rgba(), image->name());
    return image;
}

std::shared_ptr<VQUAudioPlaybackProgressView> VQDPlayerPlayPauseButton::playbackDurationView() {
    // Returns null while the ring is switched off, so callers have to test the result. The first
    // call with it switched on builds the ring.
    if (!playbackDurationView_ && showsPlaybackProgressRing()) {
        const auto& resources = playPauseStyleResources(style_);
        auto ring = VQUAudioPlaybackProgressView::create(bounds());
        ring->setDataSource(std::static_pointer_cast<VQDPlayerPlayPauseButton>(shared_from_this()));
        ring->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        ring->setCenter({bounds().width() / 2, bounds().height() / 2});
        auto coordinator = VQDPlayerCoordinator::sharedInstance();
        // With no active player the ring keeps its own colour until activePlayerTypeChanged() sets
        // one.
        if (const auto& player = coordinator->activePlayer())
            ring->setProgressRingColor(coordinator->playerServiceOfType(player->type())->progressColor());
        ring->setArcWidth(resources.arcWidth);
        ring->setArcInnerRadius(resources.arcInnerRadius);
        // Placed above the control so that the arc is drawn over the play image.
        insertSubviewAbove(ring, playPauseButton_);
        playbackDurationView_ = ring;
    }
    return playbackDurationView_;
}

void VQDPlayerPlayPauseButton::tearDownPlaybackDurationView() {
    if (!playbackDurationView_) return;
    playbackDurationView_->stop();
    // Should something else still hold the ring, it no longer asks this button for times after it
    // has been taken down.
    playbackDurationView_->setDataSource({});
    playbackDurationView_->removeFromSuperview();
    playbackDurationView_.reset();
}

void VQDPlayerPlayPauseButton::setShowsPlaybackProgressRing(bool shows) {
    // Switching off removes the ring at once. Switching on only sets the flag, and the ring
    // appears when playbackDurationView() is next called, for example at a state change.
    if (showsPlaybackProgressRing_ && !shows) tearDownPlaybackDurationView();
    showsPlaybackProgressRing_ = shows;
}

std::shared_ptr<VQUActivityIndicatorView> VQDPlayerPlayPauseButton::bufferingActivityIndicator() {
    if (!bufferingActivityIndicator_ && showsBufferingActivityIndicator_) {
        bufferingActivityIndicator_ = VQUActivityIndicatorView::activityIndicatorWithStyle(
            playPauseStyleResources(style_).indicatorStyle, VQUIAppearanceFactory::homePageLoadingLoadingColorTint());
        // The factory call may give no view; the field then stays null and the next call tries
        // again.
        if (bufferingActivityIndicator_) {
            bufferingActivityIndicator_->setCenter({bounds().width() / 2, bounds().height() / 2});
            // Four flexible margins keep the spinner centred at its own size when the button is
            // resized.
            bufferingActivityIndicator_->setAutoresizingMask(
                platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleRightMargin |
                platform::AutoresizingFlexibleTopMargin | platform::AutoresizingFlexibleBottomMargin);
            addSubview(bufferingActivityIndicator_);
        }
    }
    return bufferingActivityIndicator_;
}

void VQDPlayerPlayPauseButton::setShowsBufferingActivityIndicator(bool shows) {
    // The spinner is stopped and removed before the pointer is dropped. The flag then keeps
    // bufferingActivityIndicator() from making a new one.
    if (showsBufferingActivityIndicator_ && !shows && bufferingActivityIndicator_) {
        bufferingActivityIndicator_->stopAnimating();
        bufferingActivityIndicator_->removeFromSuperview();
        bufferingActivityIndicator_.reset();
    }
    showsBufferingActivityIndicator_ = shows;
}

std::shared_ptr<platform::View> VQDPlayerPlayPauseButton::backdrop() {
    if (!backgroundBlackView_) {
        backgroundBlackView_ = std::make_shared<platform::View>(bounds());
        backgroundBlackView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        backgroundBlackView_->setBackgroundColor(platform::Color::blackColor());
        // Index 0 puts it behind the control, the ring and the spinner.
        insertSubview(backgroundBlackView_, 0);
    }
    return backgroundBlackView_;
}

void VQDPlayerPlayPauseButton::playButtonTapped() { handleTap(); }

void VQDPlayerPlayPauseButton::handleTap() {
    mainSequence_.checkCalledOnValidSequence();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // An unplayable item ends here with a message from the coordinator's delegate. The button's
    // own delegate does not hear of the tap.
    if (fakeDisabled_) {
        if (auto listener = coordinator->delegate()) listener->showUnableToPlaySongToast();
        return;
    }
    if (auto listener = delegate()) listener->didTapPlayButton(*this);
    switch (state_) {
    case VQDAudioPlayerStateIdle:
    case VQDAudioPlayerStateStopped: {
        if (!item_) return;
        // Disabled from here until a refresh, or a failed play, enables it again, so a second tap
        // cannot start a second load.
        playPauseButton_->setEnabled(false);
        // The list to play comes from the button's own playlist if it has entries, then from the
        // data source, and otherwise is the item alone.
        if (playlist_ && !playlist_->empty()) {
            loadAndPlay(*playlist_);
            return;
        }
        if (auto source = playlistDataSource()) {
            std::weak_ptr<VQDPlayerPlayPauseButton> weak = std::static_pointer_cast<VQDPlayerPlayPauseButton>(shared_from_this());
            // The answer may come later, when the button has gone or its item has been cleared, so
            // both are tested again. An absent or empty list falls back to the single item.
            source->playlist(*this, [weak](std::optional<PlayerItems> list) {
                auto self = weak.lock();
                if (!self) return;
                if (list && !list->empty())
                    self->loadAndPlay(*list);
                else if (self->item_)
                    self->loadAndPlay({*self->item_});
            });
            return;
        }
        loadAndPlay({*item_});
        return;
    }
    // Neither pausing nor resuming sets state_; the picture changes when the coordinator's state
    // is read back.
    case VQDAudioPlayerStatePlaying:
        if (const auto& player = coordinator->activePlayer()) player->pause(nullptr);
        logPreviewAction(VQDLoggingPreviewAction::Pause);
        return;
    case VQDAudioPlayerStatePaused:
        coordinator->resume(nullptr);
        logPreviewAction(autoPlay_ ? VQDLoggingPreviewAction::AutoStart : VQDLoggingPreviewAction::Start);
        return;
    // While loading, a tap reaches the delegate above but starts nothing.
    default: return;
    }
}

void VQDPlayerPlayPauseButton::loadAndPlay(const PlayerItems& list) {
    std::optional<std::int64_t> tappedIndex;
    VQDPlayerCoordinator::Items entries;
    const auto priorities = playerPriorities();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& object = list[i];
        // The first match wins when the list holds the item twice: for A, B, B with B tapped the
        // index is 1. If the item is not in the list, playback starts at 0.
        if (!tappedIndex && item_ && VQDPlayerItemIsSame(object, *item_)) tappedIndex = static_cast<std::int64_t>(i);
        // A fixed type is used for the whole list, not just for the tapped item. Without one,
        // tracks are entered under the preview service, and other items under the first service of
        // the priority list, or preview if that list is empty.
        if (itemType_)
            entries.push_back(VQDPlaylistItem::initWithItemType(*itemType_, object));
        else if (VQDPlayerItemTrack(object))
            entries.push_back(std::make_shared<VQDPlaylistItem>(VQDPlayerServiceTypePreview, object, true));
        else
            entries.push_back(
                VQDPlaylistItem::initWithItemType(priorities.empty() ? VQDPlayerServiceTypePreview : priorities.front(), object));
    }
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    std::weak_ptr<VQDPlayerPlayPauseButton> weak = std::static_pointer_cast<VQDPlayerPlayPauseButton>(shared_from_this());
    const std::int64_t index = tappedIndex.value_or(0);
    // Playing waits for the load's callback because the index counts in the new list, not in the
    // queue that was there before.
    coordinator->loadPlaylist(
        VQDGenericPlaylist::initWithPlaylistItems(std::move(entries), playlistName_), false, false, [weak, index] {
            auto self = weak.lock();
            if (!self) return;
            // Set before playing is asked for, so that the change to the playing state finds it.
            self->animateDurationRing_ = true;
            // Only a failed play enables the control here; after a success that is left to
            // refreshStateFromCoordinator().
            VQDPlayerCoordinator::sharedInstance()->playItemAtIndex(index, [weak](bool played) {
                if (auto button = weak.lock(); button && !played) button->playPauseButton_->setEnabled(true);
            });
            // Logged when the play is requested, without waiting for its result.
            self->logPreviewAction(self->autoPlay_ ? VQDLoggingPreviewAction::AutoStart : VQDLoggingPreviewAction::Start);
        });
}

// Empty without an item, for an item that is not a track, and for a track without an id.
std::optional<std::string> VQDPlayerPlayPauseButton::trackIdForLogging() const {
    if (!item_) return std::nullopt;
    auto track = VQDPlayerItemTrack(*item_);
    return track ? track->trackId() : std::nullopt;
}

void VQDPlayerPlayPauseButton::logPreviewAction(VQDLoggingPreviewAction action) {
    if (!item_) return;
    const auto page = playPausePageForLogging();
    // The service logged is the first of the priority list, which need not be the one now playing.
    // With an empty list the name is an empty string.
    const auto priorities = playerPriorities();
    platform::Dictionary extra{
        {"previewAction", platform::Value(std::string(VQDLoggingPreviewActionString(action)))},
        {"previewType", platform::Value(std::string(VQDLoggingPreviewTypeString(loggingPreviewType())))},
        {"streamingService", platform::Value(priorities.empty() ? std::string() : playPauseServiceName(priorities.front()))}};
    // Arguments go by position, and the empty braces hold the places of unused ones, so the count
    // has to be kept when one is added. The extra values are passed by address and live until the
    // call returns.
    LOG_GAEvent_UiEvent::logPageName(page.pageName, platform::Value(std::string("preview")), platform::Value(std::string("tap")),
                                     platform::Value(std::string("track")), playPauseOptionalText(trackIdForLogging()),
                                     playPauseOptionalText(cardName_), {}, {}, {}, {}, {}, {}, {}, {}, page.layoutName, &extra);
}

void VQDPlayerPlayPauseButton::logPlayerMenuEvent(const std::string& impression, const std::string& serviceName) {
    if (!item_) return;
    const auto page = playPausePageForLogging();
    platform::Dictionary extra{{"streamingService", platform::Value(serviceName)}};
    LOG_GAEvent_UiEvent::logPageName(page.pageName, platform::Value(std::string("fullSongSelect")), platform::Value(impression),
                                     platform::Value(std::string("track")), playPauseOptionalText(trackIdForLogging()),
                                     playPauseOptionalText(cardName_), {}, {}, {}, {}, {}, {}, {}, {}, page.layoutName, &extra);
}

void VQDPlayerPlayPauseButton::playerMenuItemDisplayed(std::int64_t playerType) {
    // The item is tested here as well as in the logger, which saves looking up the service for an
    // event that would be dropped.
    if (item_) logPlayerMenuEvent("display", playPauseServiceName(playerType));
}

void VQDPlayerPlayPauseButton::playerMenuItemSelected(std::int64_t playerType) {
    // Unlike the other events, this one does not depend on an item: the delegate is told and the
    // choice logged even when the button is empty.
    if (auto listener = delegate()) listener->playerSwitched();
    const auto page = playPausePageForLogging();
    platform::Dictionary extra{{"streamingService", platform::Value(playPauseServiceName(playerType))}};
    // Here the extra values travel as one string in the last argument, not as a dictionary.
    LOG_GAEvent_UiEvent::logPageName(page.pageName, platform::Value(std::string("sourceMenu")),
                                     platform::Value(std::string("tap")), {}, {}, playPauseOptionalText(cardName_), {}, {}, {},
                                     {}, {}, {}, {}, {}, {}, platform::Value(loggingCompatibleString(extra)));
}

// The ring asks these two methods for its times. They answer for the active player, whatever it
// plays; the ring runs only while this button is in the playing state.
double VQDPlayerPlayPauseButton::audioPlaybackProgressViewPlaybackDuration() {
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    return player ? player->playbackDuration() : 0;
}

double VQDPlayerPlayPauseButton::audioPlaybackProgressViewCurrentPlaybackTime() {
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    // Zero without a player, the same answer as for the duration, so anyone dividing the two has
    // to allow for a zero duration.
    return player ? player->currentPlaybackTime() : 0;
}
