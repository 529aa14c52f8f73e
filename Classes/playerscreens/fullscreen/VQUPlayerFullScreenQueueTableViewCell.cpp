/*
 * Shows one entry of the play queue as a card row, with play controls over its artwork and either
 * the player switcher or a store button as accessory. initWithStyle builds the cell and setUp
 * connects it; configure then fills it from playlistItem_, and later player state notifications
 * refresh just the accessory. A tap on the artwork is logged and then handed to the shared
 * VQDPlayerCoordinator, whose playing item, active player and queue decide what happens. The row
 * keeps no playback state of its own and asks the coordinator afresh when it needs it.
 */
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenQueueTableViewCell.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "PlayerSDK/VQDBuyButtonViewProtocol.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "library/VQFoundation/NSDictionary+VQF.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

[[maybe_unused]] const bool registeredQueueRowReset =
    platform::ResetRegistry::add(&VQUPlayerFullScreenQueueTableViewCell::resetForTesting);

// Holds the replacement for the default store button; empty until setStoreButtonMaker fills it.
// Being local to the function, it exists as soon as anything asks for it.
VQUPlayerFullScreenQueueTableViewCell::StoreButtonMaker& queueRowStoreButtonMaker() {
    static VQUPlayerFullScreenQueueTableViewCell::StoreButtonMaker maker;
    return maker;
}

// The store button of type 0 is 65 by 34 points.
constexpr platform::Size kQueueRowStoreButtonSize{65, 34};

VQUSegmentedLabelAttributesPtr queueRowLabelAttributes(long fontClass, long sizeClass) {
    return std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(fontClass, sizeClass),
                                                         platform::EdgeInsets{}, 1u, 1L, true, 0.0);
}

// Gives none when the entry, its information or the key is missing, and also when the value under
// the key is not text, so callers need no checks of their own.
std::optional<std::string> queueRowNowPlayingText(const VQDPlaylistItem* entry, const char* key) {
    if (!entry || !entry->nowPlayingInfo()) return std::nullopt;
    auto it = entry->nowPlayingInfo()->find(key);
    if (it == entry->nowPlayingInfo()->end()) return std::nullopt;
    if (auto text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}

// Null for no entry and for an entry whose item is of another kind than PeravoItem. Callers have
// to expect null.
std::shared_ptr<PeravoItem> queueRowCatalogueItem(const VQDPlaylistItem* entry) {
    if (!entry) return nullptr;
    auto peravo = std::get_if<std::shared_ptr<PeravoItem>>(&entry->item());
    return peravo ? *peravo : nullptr;
}

} // namespace

// setUp reads the maker once per cell, so a change affects cells made afterwards and leaves
// existing ones as they are. An empty maker brings back the default button.
void VQUPlayerFullScreenQueueTableViewCell::setStoreButtonMaker(StoreButtonMaker maker) {
    queueRowStoreButtonMaker() = std::move(maker);
}

void VQUPlayerFullScreenQueueTableViewCell::resetForTesting() { queueRowStoreButtonMaker() = nullptr; }

// Cells are to be made here rather than with the constructor: setUp calls shared_from_this, which
// works only once a shared pointer owns the cell. A cell without setUp has no card row in its
// content view, no store button and no state observer.
std::shared_ptr<VQUPlayerFullScreenQueueTableViewCell>
VQUPlayerFullScreenQueueTableViewCell::initWithStyle(platform::TableViewCellStyle style, std::string reuseIdentifier) {
    auto cell = std::make_shared<VQUPlayerFullScreenQueueTableViewCell>(style, std::move(reuseIdentifier));
    cell->setUp();
    return cell;
}

// The reuse identifier is copied into the base class, not moved, because the card row in the body
// needs it again. Either play button may be null, so the code tests them before use.
VQUPlayerFullScreenQueueTableViewCell::VQUPlayerFullScreenQueueTableViewCell(platform::TableViewCellStyle style,
                                                                             std::string reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier), playerSwitcher_(VQDPlayerUI::makeSwitcherButton({0, 0, 44, 44})),
      switcherMenuUIConfig_(VQDPlayerUIPlayerSwitcherPopupMenuConfiguration::makeDefault()),
      selectedBackgroundColor_(platform::Color::darkGrayColor()),
      playButton_(VQDPlayerPlayPauseButtonInterface::makeWithStyle(kAudioSmallStyle)),
      videoPlayButton_(VQDPlayerPlayPauseButtonInterface::makeWithStyle(kVideoMediumStyle)),
      separatorLayor_(std::make_shared<platform::View>()) {
    if (videoPlayButton_) videoPlayButton_->setShowBackgroundWhilePlaying(true);
    cardRow_ = VQUImageTitleSubtitleAccessoryViewCardRow::createWithAttributes<VQUImageTitleSubtitleAccessoryViewCardRow>(
        reuseIdentifier, queueRowLabelAttributes(0, 1), queueRowLabelAttributes(1, 2));
    cardRow_->imageView()->setResizeAndAlignImage(true);
    cardRow_->setHorizontalSpacing({9, 9, 9, 9, 9});
    cardRow_->titleLabel()->setTextColor(appearanceColorCache()->colorWithRGBAHex("cccccc"));
    cardRow_->subtitleLabel()->setTextColor(appearanceColorCache()->colorWithRGBAHex("999999"));
    cardRow_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    cardRow_->setCardRowElementsOrder({VQUImageTitleSubtitleAccessoryViewCardRow::ElementImage,
                                       VQUImageTitleSubtitleAccessoryViewCardRow::ElementLabels,
                                       VQUImageTitleSubtitleAccessoryViewCardRow::ElementAccessory});
    cardRow_->setImageViewSize({52, 52});
}

void VQUPlayerFullScreenQueueTableViewCell::setUp() {
    setBackgroundColor(platform::Color::clearColor());
    contentView()->setBackgroundColor(platform::Color::clearColor());
    auto selected = std::make_shared<platform::View>();
    selected->setBackgroundColor(selectedBackgroundColor_);
    setSelectedBackgroundView(selected);
    // The card row fills the content view from the start; layoutSubviews sets the same frame again
    // when the size changes.
    cardRow_->setFrame(contentView()->bounds());
    contentView()->addSubview(cardRow_);

    auto artwork = cardRow_->imageView();
    if (playButton_) {
        artwork->addSubview(playButton_->view());
        playButton_->setShowBackgroundWhilePlaying(true);
    }
    if (videoPlayButton_) artwork->addSubview(videoPlayButton_->view());
    auto self = std::static_pointer_cast<VQUPlayerFullScreenQueueTableViewCell>(shared_from_this());
    playerSwitcher_->setDelegate(std::static_pointer_cast<VQDPlayerSwitcherButtonDelegate>(self));

    // A maker that is not set and one that returns null both lead to the default button below, so
    // buyButtonView_ is never null after this step.
    if (auto& maker = queueRowStoreButtonMaker()) buyButtonView_ = maker();
    if (!buyButtonView_) {
        auto store = VQUPeravoItemITMSButton::button();
        store->setITunesButtonType(0);
        buyButtonView_ = std::move(store);
    }
    buyButtonView_->setFrame({{0, 0}, kQueueRowStoreButtonSize});

    // The button that takes the taps is a subview of the artwork, so the artwork has to let
    // touches through to it.
    artwork->setUserInteractionEnabled(true);
    artwork->setFallbackImage(platform::Image::imageNamed(kFallbackImageName));
    // Above both play buttons, so that every tap on the artwork reaches the row.
    artworkButton_ = std::make_shared<platform::Button>(artwork->bounds(), platform::ButtonType::Custom);
    artworkButton_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    // Captures the plain pointer on purpose of ownership: the cell owns the button, and a shared
    // pointer in the callback would make the cell keep itself alive.
    artworkButton_->addTarget(
        this, [this](platform::Control&) { playButtonTappedWithButton(); }, platform::ControlEventTouchUpInside);
    artwork->addSubview(artworkButton_);

    separatorLayor_->setBackgroundColor(vqf_colorFromHexString("404040"));
    separatorLayor_->setUserInteractionEnabled(false);
    // Added to the cell itself, not to the content view, which is why layoutSubviews places it by
    // the cell's own bounds.
    addSubview(separatorLayor_);

    auto& center = platform::NotificationCenter::defaultCenter();
    // The callback uses the plain cell pointer, so the observation must not outlive the cell;
    // holding it in a member ties the two together. The notification is not tied to this row's
    // entry, so the handler checks for itself whether the entry is the playing one.
    stateObserver_ = platform::ScopedObserver(
        center, center.addObserver(kVQDPlayerStateChangedNotification, nullptr,
                                   [this](const platform::Notification&) { playerStateChangedWithNotification(); }));
}

void VQUPlayerFullScreenQueueTableViewCell::setShowSeparator(bool show) {
    showSeparator_ = show;
    separatorLayor_->setHidden(!show);
}

void VQUPlayerFullScreenQueueTableViewCell::setParentViewController(std::weak_ptr<platform::ViewController> controller) {
    // Copied here and moved in the next line; the other way round the cell would keep an empty
    // pointer.
    parentViewController_ = controller;
    playerSwitcher_->setRootViewController(std::move(controller));
}

void VQUPlayerFullScreenQueueTableViewCell::setSwitcherMenuUIConfig(VQDPlayerUIPlayerSwitcherPopupMenuConfigurationPtr config) {
    switcherMenuUIConfig_ = std::move(config);
    playerSwitcher_->setUiConfig(switcherMenuUIConfig_);
}

void VQUPlayerFullScreenQueueTableViewCell::setSelectedBackgroundColor(platform::ColorPtr color) {
    selectedBackgroundColor_ = std::move(color);
    // The colour is stored as well, because setUp takes it from the member when it makes the
    // background view.
    if (selectedBackgroundView()) selectedBackgroundView()->setBackgroundColor(selectedBackgroundColor_);
}

void VQUPlayerFullScreenQueueTableViewCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    cardRow_->setFrame(contentView()->bounds());
    // The card row has to finish its own layout first: the artwork's bounds are read right after,
    // and the play buttons would otherwise get the size of the previous layout.
    cardRow_->layoutIfNeeded();
    const platform::Rect artwork = cardRow_->imageView()->bounds();
    if (playButton_) playButton_->view()->setFrame(artwork);
    if (videoPlayButton_) videoPlayButton_->view()->setFrame(artwork);
    // The row's bottom point, 9 points in from each side: 302 wide in a row of 320.
    separatorLayor_->setFrame({9, bounds().height() - 1, bounds().width() - 18, 1});
}

// Compares the entry objects, not the tracks, so another entry with the same track does not count.
// Any state but idle and stopped will do: a paused or loading entry still shows the switcher.
// Without an active player the state is taken as idle.
bool VQUPlayerFullScreenQueueTableViewCell::showsPlayingEntry() const {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (playlistItem_ != coordinator->nowPlayingItem()) return false;
    const auto& player = coordinator->activePlayer();
    const std::int64_t state = player ? player->state() : VQDAudioPlayerStateIdle;
    return state != VQDAudioPlayerStateIdle && state != VQDAudioPlayerStateStopped;
}

// Fills the row from playlistItem_, which must be set beforehand. Rows are reused, so every part
// that depends on the entry is set or cleared here, also when there is no entry; whatever is
// skipped would still show the previous one.
void VQUPlayerFullScreenQueueTableViewCell::configure() {
    mainSequence_.checkCalledOnValidSequence();
    cardRow_->setAccessoryView(nullptr);
    std::optional<VQDPlayerItem> item;
    if (playlistItem_) item = playlistItem_->item();
    playerSwitcher_->setItem(item);

    auto catalogueItem = queueRowCatalogueItem(playlistItem_.get());
    // A null catalogue item is no video, so an entry from elsewhere gets the audio button.
    const bool video = std::dynamic_pointer_cast<PeravoVideo>(catalogueItem) != nullptr;
    if (playButton_) playButton_->setItem(catalogueItem, std::nullopt, std::nullopt);
    if (videoPlayButton_) {
        // Hidden until the kind is settled; the video button receives an item only when the entry
        // is a video.
        videoPlayButton_->view()->setHidden(true);
        if (video) videoPlayButton_->setItem(catalogueItem, std::nullopt, std::nullopt);
    }
    if (playButton_ && !video) playButton_->setItem(catalogueItem, std::nullopt, std::nullopt);
    // The two buttons lie on the same artwork, and these opposite conditions leave one of them
    // visible.
    if (playButton_) playButton_->view()->setHidden(video);
    if (videoPlayButton_) videoPlayButton_->view()->setHidden(!video);

    // The store button comes at the next state change.
    if (showsPlayingEntry()) cardRow_->setAccessoryView(playerSwitcher_);

    // A missing title or artist empties its label instead of leaving the text of the entry shown
    // before.
    cardRow_->titleLabel()->setText(queueRowNowPlayingText(playlistItem_.get(), VQDNowPlayingPropertyTitle).value_or(""));
    cardRow_->subtitleLabel()->setText(queueRowNowPlayingText(playlistItem_.get(), VQDNowPlayingPropertyArtist).value_or(""));

    auto artwork = cardRow_->imageView();
    // The fallback goes in first and stays unless every step below succeeds: information present,
    // artwork key found, value of the artwork type and not null, and an image returned for the
    // current artwork size.
    artwork->setImage(platform::Image::imageNamed(kFallbackImageName));
    if (playlistItem_ && playlistItem_->nowPlayingInfo()) {
        const auto& info = *playlistItem_->nowPlayingInfo();
        auto found = info.find(VQDNowPlayingPropertyArtwork);
        if (found != info.end())
            if (auto art = std::get_if<std::shared_ptr<const VQDNowPlayingArtwork>>(&found->second); art && *art)
                if (auto image = (*art)->imageWithSize(artwork->bounds().size)) artwork->setImage(image);
    }
}

// Changes the accessory alone; texts, image and play buttons stay as configure left them. When
// playback moves on, the row that was playing swaps its switcher for the store button, and the
// newly playing row does the reverse.
void VQUPlayerFullScreenQueueTableViewCell::playerStateChangedWithNotification() {
    if (showsPlayingEntry()) {
        cardRow_->setAccessoryView(playerSwitcher_);
        return;
    }
    // A view from the maker need not implement VQDBuyButtonViewProtocol. The cast then gives null
    // and the row shows no accessory, just as when the store button is not available.
    auto store = std::dynamic_pointer_cast<VQDBuyButtonViewProtocol>(buyButtonView_);
    cardRow_->setAccessoryView(store && store->available() ? buyButtonView_ : nullptr);
}

// The track logged is the one playing at that moment, not the row's own entry; the identifier
// stays empty when nothing plays or the playing item is no track. The screen name comes from the
// coordinator's delegate and fills two fields of the event.
void VQUPlayerFullScreenQueueTableViewCell::logQueueEvent(const std::string& element, const std::string& impression,
                                                          const std::string& extraParams) const {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    std::string trackId;
    if (auto now = coordinator->nowPlayingItem())
        if (auto track = VQDPlayerItemTrack(now->item())) trackId = track->trackId().value_or("");
    auto delegate = coordinator->delegate();
    const std::string screen = delegate ? delegate->screenNameForLogging().value_or("") : "";
    VQDPlayerEventLog::logPlayerUIEvent({trackId, screen, screen, "queue", element, impression, "", extraParams});
}

void VQUPlayerFullScreenQueueTableViewCell::playButtonTappedWithButton() {
    // Logged before playback changes, because logQueueEvent reads the playing item: for a tap on
    // another row the event carries the track that was playing when the tap came.
    logQueueEvent("play", "tap", "");
    togglePlayback();
}

void VQUPlayerFullScreenQueueTableViewCell::togglePlayback() {
    mainSequence_.checkCalledOnValidSequence();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    // A row other than the playing one starts its own entry, whatever the player is doing. The
    // states below matter just for the playing row.
    if (playlistItem_ != coordinator->nowPlayingItem()) {
        playItemOfCell();
        return;
    }
    const auto player = coordinator->activePlayer();
    if (!player) return;
    // Paused resumes and playing pauses; a tap while loading asks for the entry again from the
    // queue. In any other state, such as idle or stopped, the tap does nothing.
    switch (player->state()) {
    case VQDAudioPlayerStatePaused: coordinator->resume(nullptr); break;
    case VQDAudioPlayerStatePlaying: player->pause(nullptr); break;
    case VQDAudioPlayerStateLoading: playItemOfCell(); break;
    default: break;
    }
}

void VQUPlayerFullScreenQueueTableViewCell::playItemOfCell() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (!coordinator->queue()) return;
    // Choosing an entry ends the repeating of a single song but keeps the queue looping; the modes
    // off and all stay as they are.
    if (coordinator->loopMode() == VQDPlayerCoordinator::LoopModeSingleSong)
        coordinator->setLoopMode(VQDPlayerCoordinator::LoopModeAll);
    const auto& queue = *coordinator->queue();
    // Finds this very entry by pointer and turns its place into an index: the third entry gives 2.
    // An entry that has left the queue since the row was filled plays nothing.
    auto found = std::find(queue.begin(), queue.end(), playlistItem_);
    if (found == queue.end()) return;
    coordinator->playItemAtIndex(found - queue.begin(), nullptr);
}

// Only logs that the menu offered this service, named by the service's own type string. The
// playerType has to be one the coordinator has a service for.
void VQUPlayerFullScreenQueueTableViewCell::playerMenuItemDisplayed(std::int64_t playerType) {
    const auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(playerType);
    logQueueEvent("sourceMenu", "display",
                  loggingCompatibleString({{"streamingService", platform::Value(service->playerTypeString())}}));
}

// Logs the choice under the same element as the display, told apart by "tap"; it does not switch
// the player itself.
void VQUPlayerFullScreenQueueTableViewCell::playerMenuItemSelected(std::int64_t playerType) {
    const auto service = VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(playerType);
    logQueueEvent("sourceMenu", "tap",
                  loggingCompatibleString({{"streamingService", platform::Value(service->playerTypeString())}}));
}
