/*
 * Offers to add one player item to a playlist on whichever streaming service is connected. Setting
 * the item and a change of service both lead to refresh, which works out the state, image and
 * touch handling from the item and the service manager. A tap then acts on that stored state: it
 * adds, shows the not-available alert, or opens the chooser and adds once a service is connected.
 */
#include "Classes/streaming/VQUAddToPlaylistButton.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "platform/ui/Image.h"

std::shared_ptr<VQUAddToPlaylistButton> VQUAddToPlaylistButton::initWithFrame(platform::Rect frame) {
    auto button = std::make_shared<VQUAddToPlaylistButton>(Private{}, frame);
    // Observing starts here and not in the constructor, because a weak pointer needs the shared
    // one to exist first. A strong capture would let the button keep itself alive through its own
    // registration.
    std::weak_ptr<VQUAddToPlaylistButton> weak = button;
    auto& center = platform::NotificationCenter::defaultCenter();
    button->serviceObserver_ =
        platform::ScopedObserver(center, center.addObserver(VQUStreamingServiceManager::activeServiceChanged, nullptr,
                                                            [weak](const platform::Notification&) {
                                                                if (auto self = weak.lock()) self->activePlaylistServiceChanged();
                                                            }));
    return button;
}

VQUAddToPlaylistButton::VQUAddToPlaylistButton(Private, platform::Rect frame) : Button(frame) {
    // The action belongs to the button, so it goes with it.
    addTarget(
        this, [this](platform::Control&) { buttonTapped(); }, platform::ControlEventTouchUpInside);
}

void VQUAddToPlaylistButton::setItem(std::optional<VQDPlayerItem> item) {
    sequence_.checkCalledOnValidSequence();
    item_ = std::move(item);
    refresh();
}

void VQUAddToPlaylistButton::activePlaylistServiceChanged() {
    sequence_.checkCalledOnValidSequence();
    refresh();
}

void VQUAddToPlaylistButton::refresh() {
    auto manager = VQUStreamingServiceManager::sharedInstance();
    std::shared_ptr<const platform::Image> image;
    // A missing item or an empty service list wins over a connected service, so the branches below
    // can count on an item.
    if (manager->availableServices().empty() || !item_) {
        setUserInteractionEnabled(false);
        state_ = VQUAddToPlaylistButtonState::unavailable;
    } else if (auto active = manager->activeService()) {
        setUserInteractionEnabled(false);
        state_ = active->hasTrackIDForItem(item_) ? VQUAddToPlaylistButtonState::addToPlaylist
                                                  : VQUAddToPlaylistButtonState::trackNotAvailable;
    } else {
        setUserInteractionEnabled(true);
        state_ = VQUAddToPlaylistButtonState::chooseService;
        image = platform::Image::imageNamed(kChooseServiceImageName);
    }
    // The image is null in every state but chooseService, so this call also takes the chooser's
    // image away once a service is connected.
    setImage(image, platform::ControlStateNormal);
}

void VQUAddToPlaylistButton::buttonTapped() {
    sequence_.checkCalledOnValidSequence();
    if (!item_) return;
    switch (state_) {
    case VQUAddToPlaylistButtonState::addToPlaylist:
    case VQUAddToPlaylistButtonState::trackNotAvailable: addToPlaylist(); return;
    case VQUAddToPlaylistButtonState::chooseService: {
        auto track = VQDPlayerItemTrack(*item_);
        // Connecting posts the service change first, so the add sees the new state. The chooser
        // keeps the button until it answers: a button made for one tap (a voice command's) must
        // still add the song the user chose a service for.
        auto self = std::static_pointer_cast<VQUAddToPlaylistButton>(shared_from_this());
        VQUStreamingServiceManager::sharedInstance()->choosePlaylistServiceWithTrackIDForLogging(
            track ? track->trackId() : std::nullopt, true, [self](bool success) {
                if (success) self->addToPlaylist();
            });
        return;
    }
    case VQUAddToPlaylistButtonState::unavailable: return;
    }
}

void VQUAddToPlaylistButton::addToPlaylist() {
    auto active = VQUStreamingServiceManager::sharedInstance()->activeService();
    // Item and service are read again here, since the chooser answers later and either may have
    // changed since the tap.
    if (!item_ || !active) return;
    if (state_ == VQUAddToPlaylistButtonState::trackNotAvailable) {
        active->showTrackNotAvailableAlert();
        return;
    }
    active->addToPlaylistWithId(*item_, {}, nullptr);
}
