#pragma once

#include "Classes/cardkinds/lists/VQUListCardPresenter.h"

#include <functional>
#include <optional>

class PeravoTrack;

namespace platform {
class Timer;
class View;
class ViewController;
} // namespace platform

// Track rows with a preview button, 77 points high (60 with the small preview icon), that
// log the display and tap of their buy button. Other items as the base.
class VQUTopSongListPresenter : public VQUListCardPresenter, public std::enable_shared_from_this<VQUTopSongListPresenter> {
public:
    static constexpr const char* kClassName = "VQUTopSongListPresenter";
    static constexpr const char* kTrackRowClassName = "VQUTrackWithPreviewCardRow";
    // Set once the player-selection tip was shown: it shows once per installation.
    static constexpr const char* kSwitcherTutorialShownKey = "select_streaming_service_tutorial_shown_once";
    // The lifetime value of a tap (type, identifier, action); none leaves "value" out.
    using LifetimeValueSource = std::function<std::optional<double>(int type, const std::string& identifier, int action)>;

    VQUTopSongListPresenter(std::weak_ptr<VQUListCardController> parent, bool smallPreviewIcon);
    ~VQUTopSongListPresenter() override;
    std::string className() const override { return kClassName; }
    static void setLifetimeValueSource(LifetimeValueSource source);
    static void resetForTesting();

    bool smallPreviewIcon() const { return smallPreviewIcon_; }

    const VQUCardRowClass* rowClassForItem(const std::shared_ptr<PeravoItem>& item) override;
    double rowHeightForItem(const std::shared_ptr<PeravoItem>& item) override;
    void prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section, long rowIndex) override;

    // The track row's buy button, as its delegate.
    void willDisplayBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>& track, long rowIndex);
    void tappedBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>& track, long rowIndex);

    // The track row's player-selection button came on screen (rowIndex: the track row's row):
    // on the page on top, while no player coach mark shows, once, a tip points at the button
    // for 3 s.
    void didDisplayPlayerSelectionPopupButton(const std::shared_ptr<platform::View>& button, VQUCardRow& row, long rowIndex);
    void removeTutorialInThreeSeconds();
    void removeSwitchStreamingServiceOverlay();
    const std::shared_ptr<platform::ViewController>& switcherOverlayTutorial() const { return switcherOverlayTutorial_; }

private:
    bool smallPreviewIcon_ = false;
    std::shared_ptr<platform::ViewController> switcherOverlayTutorial_;
    std::shared_ptr<platform::Timer> removalTimer_;
};
