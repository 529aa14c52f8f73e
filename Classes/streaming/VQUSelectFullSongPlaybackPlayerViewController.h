#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Before the first full-song play: how full songs are heard (the subscription service, the
// streaming service, the video site, previews). The connect button connects the chosen service
// where needed, sets the default player and closes the chooser. Main thread.
class VQUSelectFullSongPlaybackPlayerViewController : public platform::ViewController,
                                                      public platform::TableViewDataSource,
                                                      public platform::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "listenFullSongPlayerOptionCellID";
    static constexpr double kWidth = 288;
    // The chooser's height for none, one or both streaming services offered.
    static double heightForOfferedStreamingServices(int count);

    struct Option {
        std::string title;
        std::string subtitleKey;
        std::string image;
        std::int64_t playerType;
    };

    // The streaming service's account as the chooser sees it; the session's unless replaced (tests).
    struct SpotifyAccount {
        bool isLoggedIn = false;
        bool premiumUser = false;
    };
    static void setSpotifyAccountReader(std::function<SpotifyAccount()> reader);
    static void resetForTesting();

    VQUSelectFullSongPlaybackPlayerViewController();
    std::string className() const override { return "VQUSelectFullSongPlaybackPlayerViewController"; }

    std::int64_t selectedPlayer() const { return selectedPlayer_; }
    long currentlySelectedPlayerIndex() const { return currentlySelectedPlayerIndex_; }
    bool shouldDisableSpotifyRow() const { return shouldDisableSpotifyRow_; }
    const std::vector<Option>& options() const { return options_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<platform::Button>& btnConnect() const { return btnConnect_; }

    void viewDidLoad() override;
    void btnConnectTapped();

    long numberOfRowsInSection(platform::TableView&, long) override { return static_cast<long>(options_.size()); }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    void connectStreamingService(std::int64_t playerType);
    void spotifyWithoutPremium();
    void setDefaultPlayer(std::int64_t type);
    void close();

    const bool spotifyEnabled_;
    const bool appleMusicEnabled_;
    std::vector<Option> options_;
    std::int64_t selectedPlayer_;
    long currentlySelectedPlayerIndex_ = 0;
    bool shouldDisableSpotifyRow_ = false;
    std::shared_ptr<platform::TableView> tableView_;
    std::shared_ptr<platform::Button> btnConnect_;
    std::shared_ptr<platform::Label> lblTitle_;
    platform::SequenceChecker sequence_;
};
