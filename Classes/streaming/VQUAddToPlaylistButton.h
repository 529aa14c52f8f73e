#pragma once

#include "Classes/streaming/VQUAddToPlaylistButtonState.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"

#include <memory>
#include <optional>

// Adds a track to the user's playlist on the connected streaming service. While services can be
// connected but none is, it shows the add-to-streaming image and a tap opens the service chooser;
// once one is connected it is invisible and untappable, and screens drive it with
// simulateButtonTap and read its state. The state is worked out afresh from the item and the
// connected service, never from an earlier add. Main thread only.
class VQUAddToPlaylistButton : public platform::Button {
public:
    static constexpr const char* kChooseServiceImageName = "ToolbarActionButtonGenericAddToAudioStreaming";

    // Taps itself and follows the connected service's changes.
    static std::shared_ptr<VQUAddToPlaylistButton> initWithFrame(platform::Rect frame);
    struct Private {};
    VQUAddToPlaylistButton(Private, platform::Rect frame);
    std::string className() const override { return "VQUAddToPlaylistButton"; }

    const std::optional<VQDPlayerItem>& item() const { return item_; }
    void setItem(std::optional<VQDPlayerItem> item);
    VQUAddToPlaylistButtonState addToPlaylistState() const { return state_; }
    // Stores the state and changes nothing else.
    void setAddToPlaylistState(VQUAddToPlaylistButtonState state) { state_ = state; }

    void activePlaylistServiceChanged();
    void buttonTapped();
    // The tap, whether or not the button is on screen.
    void simulateButtonTap() { buttonTapped(); }

private:
    void refresh();
    void addToPlaylist();

    std::optional<VQDPlayerItem> item_;
    VQUAddToPlaylistButtonState state_ = VQUAddToPlaylistButtonState::unavailable;
    platform::ScopedObserver serviceObserver_;
    platform::SequenceChecker sequence_;
};
