#pragma once

#include "Classes/streaming/VQUStreamingServiceType.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The small popup that asks into which streaming service's playlist identified songs go: the
// services switched on, one marked, and a confirm button. It only records the confirmed choice
// and closes; the streaming-service manager reads the choice once it has closed (none after a
// tap outside). Main thread.
class VQUChoosePlaylistServiceViewController : public platform::ViewController,
                                               public platform::TableViewDataSource,
                                               public platform::TableViewDelegate {
public:
    static constexpr const char* kPageName = "addToPlaylistPopup";
    static constexpr const char* kPageIdentity = "selectStreamingServiceConnect";
    // The popup's size with one service offered; with both, the appearance's add-to-playlist size.
    static constexpr double kOneServiceWidth = 270;
    static constexpr double kOneServiceHeight = 260;
    static platform::Size popupSize(bool bothServices);

    static std::shared_ptr<VQUChoosePlaylistServiceViewController> initWithTrackID(const std::optional<std::string>& trackID);
    VQUChoosePlaylistServiceViewController() = default;
    std::string className() const override { return "VQUChoosePlaylistServiceViewController"; }

    std::int64_t indexCurrentSelectedStreamingService() const { return index_; }
    VQUStreamingServiceType selectedService() const { return selectedService_; }
    void setSelectedService(VQUStreamingServiceType service) { selectedService_ = service; }
    bool spotifyEnabled() const { return spotifyEnabled_; }
    bool appleMusicEnabled() const { return appleMusicEnabled_; }

    const std::shared_ptr<platform::TableView>& tblViewSelectStreamingService() const { return table_; }
    double tblViewSelectStreamingServiceHeight() const { return tableHeight_; }
    const std::shared_ptr<platform::Button>& btnConnect() const { return btnConnect_; }
    const std::shared_ptr<platform::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<platform::Label>& lblSubtitle() const { return lblSubtitle_; }

    // One row when exactly one service is switched on, else two.
    long numberOfRow() const;
    // The first row is the subscription service's when it is switched on; any other is Spotify.
    VQUStreamingServiceType selectedStreamingServiceFromSelectedTableViewCell(std::int64_t index) const;
    void selectServiceAtIndexPath(const platform::IndexPath& indexPath);
    void btnConnectTapped();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    long numberOfRowsInSection(platform::TableView&, long) override { return numberOfRow(); }
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    void willDisplayCell(platform::TableView&, platform::TableViewCell& cell, const platform::IndexPath&) override;
    void didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override {
        selectServiceAtIndexPath(indexPath);
    }
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath&) override;

private:
    void layoutSubviewsForiPad();

    std::int64_t index_ = -1;
    VQUStreamingServiceType selectedService_ = VQUStreamingServiceType::none;
    bool spotifyEnabled_ = false;
    bool appleMusicEnabled_ = false;
    double tableHeight_ = 0;
    std::shared_ptr<platform::TableView> table_;
    std::shared_ptr<platform::Button> btnConnect_;
    std::shared_ptr<platform::Label> lblTitle_;
    std::shared_ptr<platform::Label> lblSubtitle_;
    platform::SequenceChecker sequence_;
};
