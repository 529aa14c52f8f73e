#pragma once

#include "Classes/itempages/ItemInfoViewController.h"

#include "platform/foundation/RunLoop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoGrabber;
class PeravoItemList;
class PeravoWebSite;

// How a refreshed playlist reaches the table: rows deleted from the end and rows inserted at the
// top in one animated batch, or a reload when the lists do not line up that way.
struct StationPlaylistChange {
    bool reload = true;
    std::vector<long> deletions;  // rows of the current list, last first
    std::vector<long> insertions; // rows of the new list
};
StationPlaylistChange stationPlaylistChange(const std::vector<std::optional<std::string>>& currentIds,
                                            const std::vector<std::optional<std::string>>& newIds);

// The page of one radio station: its header and today's playlist, refreshed every minute while
// the page is on screen. Main thread.
class StationInfoController : public ItemInfoViewController {
public:
    static constexpr long kPlaylistSection = 3;
    static constexpr double kPlaylistRefreshInterval = 60;

    static std::shared_ptr<StationInfoController> initWithWebSite(const std::shared_ptr<PeravoWebSite>& station);
    explicit StationInfoController(const std::shared_ptr<PeravoWebSite>& station);
    ~StationInfoController() override;
    std::string className() const override { return "StationInfoController"; }

    std::shared_ptr<PeravoWebSite> webSite() const;
    const std::shared_ptr<PeravoItemList>& playlist() const { return playlist_; }
    bool didGetMoreInfo() const { return didGetMoreInfo_; }
    bool isRequestingPlaylist() const { return playlistGrabber_ != nullptr; }
    bool isRequestingInfo() const { return infoGrabber_ != nullptr; }
    bool hasRefreshTimer() const { return playlistUpdateTimer_ && playlistUpdateTimer_->isValid(); }

    // The two requests' addresses.
    static std::string stationInformationURL(const PeravoWebSite& station);
    static std::string stationPlaylistURL(const PeravoWebSite& station);

    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void startInformationRequest();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updatePlaylist();
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

    HeaderMaker infoViewClass() const override;
    std::optional<std::string> imageRequestURLStr() const override;
    void handleItemDidUpdate() override;
    bool adEnabled() const override { return false; }
    VQUAdHost::Targets adTargets() const override;
    double contentViewReservedSpaceFromBottom() const override { return 0; }

    long numberOfSectionsInTableView(platform::TableView&) override { return 5; }
    long numberOfRowsInSection(platform::TableView& tableView, long section) override;
    platform::TableViewCellPtr cellForRowAtIndexPath(platform::TableView& tableView,
                                                     const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::TableView&, long section) override;
    platform::ViewPtr viewForHeaderInSection(platform::TableView&, long section) override;
    void didSelectRowAtIndexPath(platform::TableView& tableView, const platform::IndexPath& indexPath) override;

private:
    void takePlaylist(const std::shared_ptr<PeravoItemList>& list);
    void setBackButtonFromTitle();

    std::shared_ptr<PeravoItemList> playlist_;
    platform::ViewPtr playlistTitleView_;
    std::shared_ptr<platform::Timer> playlistUpdateTimer_;
    std::shared_ptr<PeravoGrabber> infoGrabber_;
    std::shared_ptr<PeravoGrabber> playlistGrabber_;
    bool didGetMoreInfo_ = false;
};
