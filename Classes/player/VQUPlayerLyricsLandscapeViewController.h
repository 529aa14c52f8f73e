#pragma once

#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/player/VQUPlayerLandscapeViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

#include <memory>

// The landscape player's lyrics: the now-playing track's lyrics in their landscape form, marked
// for a while with a badge (aligned lyrics) or a text tag (plain lyrics); with nothing to show
// it closes the landscape player. A tap pauses. Main thread only.
class VQUPlayerLyricsLandscapeViewController : public VQUPlayerLandscapeViewController, public VQULyricsViewDelegate {
public:
    static constexpr double kLyricsTagDuration = 3.0;
    static constexpr double kVersefallTagTop = 3;
    // The lyrics' top edge in the page: the landscape player's title and collapse button above.
    static constexpr double kLyricsTop = 64;

    VQUPlayerLyricsLandscapeViewController();
    ~VQUPlayerLyricsLandscapeViewController() override;
    std::string className() const override { return "VQUPlayerLyricsLandscapeViewController"; }

    const std::shared_ptr<VQULyricsView>& lyricsView() const { return lyricsView_; }
    const std::shared_ptr<platform::ImageView>& versefallTag() const { return versefallTag_; }
    std::shared_ptr<platform::Timer> lyricsTagTimer() const { return lyricsTagTimer_.lock(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Shows the lyrics with their mark, or closes the landscape player when there are none to
    // show and no alignment is still possible.
    void showLyricsOrDismiss();
    void updateLyricsTag();
    void hideLyricsTag();

    void didTap(VQULyricsView&) override { pauseActivePlayerFromTap(); }
    void lyricsTypeChanged(VQULyricsView&) override { showLyricsOrDismiss(); }

private:
    void restartLyricsTagTimer();

    std::shared_ptr<VQULyricsView> lyricsView_;
    std::shared_ptr<platform::ImageView> versefallTag_;
    // The run loop holds it; it ends with this screen.
    std::weak_ptr<platform::Timer> lyricsTagTimer_;
};
