/*
 * Shows the active player's image on a button while its item is the one now playing, and lets a
 * tap move playback of that item to another service. The image is worked out afresh from the
 * coordinator whenever the item is set or a playback notification arrives. A tap builds the
 * entries, keeps them as a snapshot and opens a popup made from them in the same order. The popup
 * reports a choice by index, which is looked up in that snapshot, and the current playlist
 * position is then played again with the chosen type.
 */
#include "Classes/playerscreens/buttons/VQDPlayerSwitcherButton.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

// An item holding no object counts as absent.
bool switcherItemAbsent(const std::optional<VQDPlayerItem>& item) {
    if (!item) return true;
    return std::visit(
        [](const auto& value) {
            // A string item is a value, not a pointer, so it counts as present even when empty.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                return false;
            else
                return value == nullptr;
        },
        *item);
}

bool switcherItemIsNowPlaying(const std::optional<VQDPlayerItem>& button, const std::optional<VQDPlayerItem>& nowPlaying) {
    const bool buttonAbsent = switcherItemAbsent(button), nowAbsent = switcherItemAbsent(nowPlaying);
    // Two absent items match and one absent item matches nothing, so the comparison below never
    // dereferences an empty optional.
    if (buttonAbsent || nowAbsent) return buttonAbsent && nowAbsent;
    return VQDPlayerItemIsSame(*button, *nowPlaying);
}

std::shared_ptr<const platform::Image> switcherImageNamed(const std::optional<std::string>& name) {
    return name ? platform::Image::imageNamed(*name) : nullptr;
}

} // namespace

std::shared_ptr<VQDPlayerSwitcherButton> VQDPlayerSwitcherButton::initWithFrame(platform::Rect frame) {
    return std::make_shared<VQDPlayerSwitcherButton>(frame);
}

VQDPlayerSwitcherButton::VQDPlayerSwitcherButton(platform::Rect frame)
    : platform::Button(frame, platform::ButtonType::Custom),
      uiConfig_(VQDPlayerUIPlayerSwitcherPopupMenuConfiguration::makeDefault()) {
    // The tap and notification handlers capture a bare `this`, so they must not run after the
    // button is gone; the notification registrations are kept in `observers_`, which goes with it.
    addTarget(
        this, [this](platform::Control&) { playerSelectionPopupButtonTapped(); }, platform::ControlEventTouchUpInside);
    auto& center = platform::NotificationCenter::defaultCenter();
    auto observe = [this, &center](const char* name, std::function<void()> handler) {
        observers_.emplace_back(center,
                                center.addObserver(name, nullptr, [handler](const platform::Notification&) { handler(); }));
    };
    observe(kVQDActivePlayerTypeChangedNotification, [this] { refreshImage(); });
    observe(kVQDNowPlayingIndexChangedNotification, [this] { refreshImage(); });
    observe(kQuilloListeningScreenShownNotification, [this] { quilloListeningScreenShownNotification(); });
}

VQDPlayerSwitcherButton::~VQDPlayerSwitcherButton() = default;

void VQDPlayerSwitcherButton::setItem(std::optional<VQDPlayerItem> item) {
    item_ = std::move(item);
    refreshImage();
}

void VQDPlayerSwitcherButton::refreshImage() {
    mainSequence_.checkCalledOnValidSequence();
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto nowPlaying = coordinator->nowPlayingItem();
    std::shared_ptr<const platform::Image> image;
    if (switcherItemIsNowPlaying(item_, nowPlaying ? std::optional<VQDPlayerItem>(nowPlaying->item()) : std::nullopt)) {
        if (const auto& player = coordinator->activePlayer()) {
            const auto& entry = coordinator->playerServiceOfType(player->type())->menuItemConfig();
            if (entry) image = switcherImageNamed(entry->switcherButtonImage);
        }
    }
    // A null image is set on purpose: it clears the old one when the items differ, no player is
    // active, or the entry is missing or names no image.
    setImage(image, platform::ControlStateNormal);
}

void VQDPlayerSwitcherButton::addEntryOfType(std::int64_t type, Entries& entries) const {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto player = coordinator->playerServiceOfType(type)->player();
    if (!player) return;
    // The player may belong to another service than the one asked (a shared player).
    auto owner = coordinator->playerServiceOfType(player->type());
    const auto& entry = owner->menuItemConfig();
    if (!entry) return;
    // Playability is judged on this button's own item, and the absent check must come first
    // because it guards the dereference.
    const bool playable = !switcherItemAbsent(item_) && player->canPlayItem(*item_);
    // The entry is the service's shared object, not a copy, so each build overwrites the flags the
    // last one left there.
    entry->enabled = playable && owner->serviceEnabled();
    entry->menuItemLoggingString = owner->playerTypeString();
    // An entry that can't be used is still listed, disabled, unless it asks to be shown only when
    // playable.
    if (entry->enabled || !entry->showMenuItemOnlyWhenPlayable) entries.push_back(entry);
}

VQDPlayerSwitcherButton::Entries VQDPlayerSwitcherButton::buildMenuEntries() const {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    Entries entries;
    auto nowPlaying = coordinator->nowPlayingItem();
    if (!nowPlaying) return entries;
    if (!VQDPlayerItemTrack(nowPlaying->item())) {
        // A video or a recorded search plays only through its own service.
        addEntryOfType(nowPlaying->itemType(), entries);
        return entries;
    }
    // Walks the type values as one inclusive range, so a service is offered for tracks only if its
    // type lies between these two.
    for (std::int64_t type = VQDPlayerServiceTypePreview; type <= VQDPlayerServiceTypeAppleMusic; ++type)
        if (coordinator->playerServiceOfType(type)->serviceEnabled()) addEntryOfType(type, entries);
    if (const auto& player = coordinator->activePlayer()) {
        auto active =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e->playerType == player->type(); });
        // Moves the active player's entry to the front and keeps the others in order: with A, B, C
        // and C active, the list becomes C, A, B.
        if (active != entries.end()) std::rotate(entries.begin(), active, active + 1);
    }
    return entries;
}

void VQDPlayerSwitcherButton::playerSelectionPopupButtonTapped() {
    mainSequence_.checkCalledOnValidSequence();
    auto root = rootViewController_.lock();
    if (!root) return;
    // Must stay in step with `items` below, one menu item per entry, because the choice comes back
    // as a bare index.
    audioPlayerPopupMenuItemConfigShown_ = buildMenuEntries();
    auto delegate = delegate_.lock();
    VQUPopupMenu::Items items;
    for (const auto& entry : *audioPlayerPopupMenuItemConfigShown_) {
        if (delegate) delegate->playerMenuItemDisplayed(entry->playerType);
        items.push_back(VQDPopupMenuItemConfig::initWithMenuItemString(
            entry->menuItemString, switcherImageNamed(entry->menuItemImage), entry->enabled, nullptr));
    }
    // A menu opened before is dropped, not closed: the root keeps it while it is shown.
    menuPopupVC_ = std::make_shared<VQUPopupMenu>(std::move(items), shared_from_this(), root);
    menuPopupVC_->setUiConfig(uiConfig_);
    // `shared_from_this` requires the button to be owned by a `shared_ptr`, as `initWithFrame`
    // arranges.
    auto self = std::static_pointer_cast<VQDPlayerSwitcherButton>(shared_from_this());
    menuPopupVC_->setDelegate(std::static_pointer_cast<VQUPopupMenuDelegate>(self));
    menuPopupVC_->showPopupMenu();
}

void VQDPlayerSwitcherButton::menuItemSelectedWithIndex(std::int64_t index, const VQDPopupMenuItemConfigPtr&) {
    if (!audioPlayerPopupMenuItemConfigShown_) return;
    const auto& shown = *audioPlayerPopupMenuItemConfigShown_;
    if (index < 0 || static_cast<std::size_t>(index) >= shown.size()) return;
    // Reads the snapshot and doesn't rebuild the list, since a change of active player while the
    // menu is open would reorder it.
    const std::int64_t type = shown[static_cast<std::size_t>(index)]->playerType;
    // The delegate hears of the choice before the now-playing check, so it is told even when
    // nothing is left to play.
    if (auto delegate = delegate_.lock()) delegate->playerMenuItemSelected(type);
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto nowPlaying = coordinator->nowPlayingItem();
    // Playback stopped while the menu was open.
    if (!nowPlaying) return;
    nowPlaying->setIgnoreItemType(false);
    nowPlaying->setItemType(type);
    coordinator->playItemAtIndex(coordinator->nowPlayingIndex(), nullptr);
}

void VQDPlayerSwitcherButton::quilloListeningScreenShownNotification() {
    // Emptying the member first makes a repeated notification do nothing, while the captured
    // pointer keeps the menu alive until the fade ends and `removeMenu` runs.
    if (auto menu = std::exchange(menuPopupVC_, nullptr)) {
        platform::View::animateWithDuration(
            kCloseDuration, [menu] { menu->applyHiddenAppearance(); }, [menu](bool) { menu->removeMenu(); });
    }
}
