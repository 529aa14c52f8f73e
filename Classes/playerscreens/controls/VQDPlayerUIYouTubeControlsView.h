#pragma once

#include "Classes/playerscreens/controls/VQDPlayerUIControlsView.h"
#include "PlayerSDK/VQUYouTubePlayerHoverView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/GestureRecognizer.h"

#include <memory>
#include <vector>

// The mini player's face of a video queue entry: instead of artwork it hosts the video itself
// (the video player's one hover view) while its entry plays, so the video goes on playing in the
// mini player. A tap opens the full-screen player, whose transition flies the video across. While
// a track with lyrics is paused it carries the lyrics tag. Follows the coordinator's
// notifications, posted on the main thread. Main thread only.
class VQDPlayerUIYouTubeControlsView : public VQDPlayerUIControlsView {
public:
    // The video service's view for a queue position: none without a queue or at its count or past it.
    static std::shared_ptr<VQDPlayerUIYouTubeControlsView> controlsViewForItemAtIndex(std::int64_t index);
    // The video service offers this view for its queue entries from here on.
    static void installMaker();
    static std::shared_ptr<VQDPlayerUIYouTubeControlsView> initWithPlaylistIndex(std::int64_t playerType, std::int64_t index,
                                                                                 platform::Rect frame);

    explicit VQDPlayerUIYouTubeControlsView(platform::Rect frame);
    std::string className() const override { return "VQDPlayerUIYouTubeControlsView"; }

    void layoutSubviews() override;
    // Takes the video player's hover view when this view's item is the one playing, unless the
    // full-screen player shows the video now.
    void adoptHoverView();
    void updateLyricsTag();
    void viewTapped();

    Animator makeTransitionAnimator() override;
    Animator transitionAnimator() const override { return currentAnimator_; }

    const std::shared_ptr<VQUYouTubePlayerHoverView>& ytHoverView() const { return ytHoverView_; }
    void setYtHoverView(std::shared_ptr<VQUYouTubePlayerHoverView> view) { ytHoverView_ = std::move(view); }
    const std::shared_ptr<platform::GestureRecognizer>& tapGesture() const { return tapGesture_; }

private:
    void setUp();

    std::shared_ptr<platform::GestureRecognizer> tapGesture_;
    std::shared_ptr<VQUYouTubePlayerHoverView> ytHoverView_;
    Animator currentAnimator_;
    std::vector<platform::ScopedObserver> observers_;
    platform::SequenceChecker mainSequence_;
};
