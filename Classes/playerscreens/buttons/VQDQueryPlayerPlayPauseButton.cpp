/*
 * Swaps the button's image as the player state changes and turns taps into coordinator calls. A
 * tap while idle or stopped loads a playlist holding just this button's item, and a tap while
 * playing stops the coordinator. In other states a tap does nothing.
 */
#include "Classes/playerscreens/buttons/VQDQueryPlayerPlayPauseButton.h"

#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"

// A state other than stopped or playing returns before the transition, so the image already shown
// stays and no fade runs.
void VQDQueryPlayerPlayPauseButton::updateForState(std::int64_t state) {
    std::shared_ptr<const platform::Image> image;
    if (state == VQDAudioPlayerStateStopped)
        image = playImageForStyle(style());
    else if (state == VQDAudioPlayerStatePlaying)
        image = platform::Image::imageNamed("ic_audio_stop_medium");
    else
        return;
    auto control = playPauseButton();
    platform::View::transitionWithView(control, kCrossFadeDuration, 0,
                                       [control, image] { control->setImage(image, platform::ControlStateNormal); });
}

std::shared_ptr<const platform::Image> VQDQueryPlayerPlayPauseButton::playImageForStyle(long style) const {
    if (style == VQDPlayerPlayPauseButtonStyleAudioMedium) return platform::Image::imageNamed("button-preview-play");
    return VQDPlayerPlayPauseButton::playImageForStyle(style);
}

void VQDQueryPlayerPlayPauseButton::playButtonTapped() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    switch (storedState()) {
    case VQDAudioPlayerStateIdle:
    case VQDAudioPlayerStateStopped: {
        if (!item()) return;
        // The entry is typed for the query service whatever the item holds, and being alone in its
        // playlist it has no neighbour to move on to.
        auto entry = VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypeQuery, *item());
        coordinator->loadPlaylist(VQDGenericPlaylist::initWithPlaylistItems({entry}, std::nullopt), false, true, nullptr);
        return;
    }
    case VQDAudioPlayerStatePlaying: coordinator->stopWithCompletionBlock(nullptr); return;
    default: return;
    }
}
