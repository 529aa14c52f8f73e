#pragma once

#include "platform/ui/EmbeddedVideoPlayerView.h"
#include "platform/ui/View.h"

#include <memory>

// Carries the video site's embedded player between the mini player and the full-screen player,
// so that one web player keeps playing while it moves. It adds no behaviour of its own: the
// embedded view follows its size, and it keeps its distance to its superview's right and bottom
// edges. Whoever takes it sets its frame. Main thread only.
class VQUYouTubePlayerHoverView : public platform::View {
public:
    static constexpr double kInitialSide = 100;

    static std::shared_ptr<VQUYouTubePlayerHoverView> create();
    VQUYouTubePlayerHoverView();
    std::string className() const override { return "VQUYouTubePlayerHoverView"; }

    // Touches off until the video lands in the full-screen player.
    const std::shared_ptr<platform::EmbeddedVideoPlayerView>& ytPlayerView() const { return ytPlayerView_; }

private:
    std::shared_ptr<platform::EmbeddedVideoPlayerView> ytPlayerView_;
};
