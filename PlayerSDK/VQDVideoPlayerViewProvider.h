#pragma once

#include "platform/ui/View.h"

#include <memory>

// What a player that draws its video into a view of its own lends the player screens: that one
// host view, made on first use. The online-video player implements it beside VQDAudioPlayer.
// Main thread only.
class VQDVideoPlayerViewProvider {
public:
    virtual ~VQDVideoPlayerViewProvider() = default;
    virtual std::shared_ptr<platform::View> videoHostView() = 0;

    // The host view of the video service's player; none while that player lends no view.
    static std::shared_ptr<platform::View> videoServicePlayerView();
};
