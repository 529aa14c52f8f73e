#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

class VQUPlayerFullScreenViewController;

// A child screen of the landscape player: the video or the lyrics under its pause overlay. Its
// taps pause playback, which brings the parent's overlay up. Main thread only.
class VQUPlayerLandscapeViewController : public platform::ViewController {
public:
    std::string className() const override { return "VQUPlayerLandscapeViewController"; }

    // Set by the parent just before it replaces this screen because the now-playing item changed.
    bool removedByNowPlayingIndexChange() const { return removedByNowPlayingIndexChange_; }
    void setRemovedByNowPlayingIndexChange(bool value) { removedByNowPlayingIndexChange_ = value; }
    // True once the parent takes this screen away: it replaces it, or leaves with it.
    bool isMovingFromParentViewController() const { return movingFromParent_; }
    void setMovingFromParentViewController(bool value) { movingFromParent_ = value; }

    // The portrait full-screen player that presents the landscape player; none otherwise.
    std::shared_ptr<VQUPlayerFullScreenViewController> portraitPlayer() const;
    // Closes the landscape player (the parent), animated.
    void dismissLandscapePlayer();
    // Pauses the active player, whatever its state, and logs the tap as the landscape player's.
    void pauseActivePlayerFromTap();

    // One tap of the landscape player: a player UI event about the now-playing track.
    static void logLandscapePlayerTap(const std::string& element);

protected:
    platform::SequenceChecker mainSequence_;

private:
    bool removedByNowPlayingIndexChange_ = false;
    bool movingFromParent_ = false;
};
