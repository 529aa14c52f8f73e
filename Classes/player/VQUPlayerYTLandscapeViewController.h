#pragma once

#include "Classes/player/VQUPlayerLandscapeViewController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>

// The landscape player's video: borrows the video player's host view from the portrait
// full-screen player, shows it full size, and hands it back when the landscape player lets it
// go, unless a new video screen takes it over. A tap pauses. Main thread only.
class VQUPlayerYTLandscapeViewController : public VQUPlayerLandscapeViewController {
public:
    std::string className() const override { return "VQUPlayerYTLandscapeViewController"; }

    // Where the video goes back to in portrait, from the portrait player's bounds while it still
    // reports its landscape size: 16:9 of the width, ending where the artwork band ends (the
    // fraction of the height), at most that band less the room for the titles above it.
    static platform::Rect portraitVideoFrame(platform::Size bounds, double artworkBottomFraction);

    const std::shared_ptr<platform::View>& playerView() const { return playerView_; }
    const std::shared_ptr<platform::GestureRecognizer>& tapGesture() const { return tapGesture_; }
    void ytTapped() { pauseActivePlayerFromTap(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<platform::View> playerView_;
    std::shared_ptr<platform::GestureRecognizer> tapGesture_ =
        std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap);
};
