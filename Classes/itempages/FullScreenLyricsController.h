/*
 * Declares a page made for a single showing: it is given a container, is presented, and is done
 * once it has been dismissed. The page does not rotate by itself; it is told of the device's turns
 * and leaves when one ends in portrait. Its labels and lyrics view exist from viewDidLoad on, so
 * their accessors return null before that.
 */
#pragma once

#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/ui/VQViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>

class VQDMediaContainer;

// The lyrics of the track being viewed, in landscape over a black page, with the title and artist
// in a navigation bar that hides after 3 seconds. Leaves on Done, in portrait, or when the
// listening screen shows. Main thread only.
class FullScreenLyricsController : public VQViewController, public VQULyricsViewDelegate {
public:
    static constexpr double kAutoHideDelay = 3.0;

    static std::shared_ptr<FullScreenLyricsController> init();
    FullScreenLyricsController();
    ~FullScreenLyricsController() override;
    std::string className() const override { return "FullScreenLyricsController"; }

    const std::shared_ptr<VQDMediaContainer>& container() const { return container_; }
    void setContainer(std::shared_ptr<VQDMediaContainer> container);
    const std::shared_ptr<platform::Label>& artistLabel() const { return artistLabel_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<VQULyricsView>& lyricsScroller() const { return lyricsScroller_; }

    std::optional<std::string> adZone() const override { return std::nullopt; }
    // One bit for each orientation number: 24 = 8 + 16 is bits 3 and 4, the landscape pair, and 30
    // adds 2 + 4, the portrait pair.
    unsigned supportedInterfaceOrientations() const override { return isPad() ? 30 : 24; }
    // Landscape, and within both masks above, as the preferred orientation has to be.
    long preferredInterfaceOrientationForPresentation() const { return 4; }
    bool shouldAutorotate() const { return false; }
    std::optional<std::string> logGAEventPageIdentity() const override { return std::string("lyrics_landscape"); }
    std::optional<std::string> logPageItemID() const override;
    std::optional<std::string> logPageItemIDType() const override { return std::string("track"); }

    void dismissController();
    void dismissFullscreenPlayer() { dismissController(); }
    void updateTrackInfoText();
    void handleDeviceOrientationChanged(const platform::Notification& notification) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The interface asks for it, but this page has nothing that depends on the kind of lyrics.
    void lyricsTypeChanged(VQULyricsView&) override {}
    void didTap(VQULyricsView&) override;

    // The "Artist - Album" line: both, either one, or "".
    static std::string artistLine(const std::optional<std::string>& artist, const std::optional<std::string>& album);

private:
    void removeAllObservers();

    std::shared_ptr<platform::Label> artistLabel_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<VQULyricsView> lyricsScroller_;
    // Set while the bar waits to be hidden, and null once the timer has fired, a tap has come or
    // the page is dismissed.
    std::shared_ptr<platform::Timer> autohideTimer_;
    std::shared_ptr<VQDMediaContainer> container_;
    // Never goes back to false, so a dismissed page cannot dismiss itself again if it is presented
    // a second time.
    bool dismissed_ = false;
};
