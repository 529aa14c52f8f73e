#include "Classes/itempages/VQUInfoScreensHookup.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/itempages/ItemInfoViewController.h"
#include "Classes/itempages/StationInfoController.h"
#include "Classes/itempages/VQUItemPagesHookup.h"
#include "Classes/pages/VQHeaderInfoCell.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/pages/VQUSearchTextPageViewController.h"
#include "Classes/ui/VQUScreenCatalogue.h"

#include "platform/ui/NavigationController.h"

using namespace platform;

namespace {

// The info screen of one track as the catalogue shows it: the header as the only row.
class TrackInfoScreen : public ItemInfoViewController {
public:
    using ItemInfoViewController::ItemInfoViewController;
    HeaderMaker infoViewClass() const override {
        return [](Rect frame) { return std::make_shared<InfoHeaderView>(frame); };
    }
    std::optional<std::string> imageRequestURLStr() const override {
        auto track = std::dynamic_pointer_cast<PeravoTrack>(item());
        return track ? track->albumImageUrl() : std::nullopt;
    }
    void handleItemDidUpdate() override {
        auto track = std::dynamic_pointer_cast<PeravoTrack>(item());
        if (auto header = infoView(); header && track) {
            header->headingView()->label()->setText(track->title().value_or(""));
            header->headingView()->subLabel()->setText(track->artistName().value_or(""));
        }
        ItemInfoViewController::handleItemDidUpdate();
    }
    void grabberFinished(const std::shared_ptr<PeravoGrabber>&) override {}
    long numberOfRowsInSection(TableView&, long) override { return 1; }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) override { return infoViewPreferredHeight(); }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath&) override {
        if (auto cell = table.dequeueReusableCellWithIdentifier(VQHeaderInfoCell::reuseIdentifier())) return cell;
        return VQHeaderInfoCell::initWithInfoHeaderView(infoView());
    }
};

std::optional<std::string> infoScreenParameter(const VQUScreenCatalogue::Parameters& parameters, const char* key) {
    auto it = parameters.find(key);
    if (it == parameters.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

bool infoScreenPushed(const std::shared_ptr<ViewController>& page) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation || navigation->presentedViewController()) return false;
    navigation->pushViewController(page, false);
    return true;
}

bool infoScreenArtReady(ItemInfoViewController& page) {
    if (!page.imageRequestURLStr()) return true;
    return page.infoView() && !page.infoView()->artView()->images().empty();
}

} // namespace

void VQUInfoScreensHookup::install() {
    VQUInfoScreenHooks hooks;
    hooks.submitExternalLink = [](const std::shared_ptr<PeravoExternalLink>& link) {
        auto request = VQDExternalLinkRequestManager::requestForExternalLink(link);
        if (request) VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    };
    hooks.pushHelpBrowser = [] {
        if (auto help = PRVAppSession::sharedPRVAppSession()->helpDocumentURLString())
            VQUItemPagesHookup::pushBrowser(*help, true);
    };
    VQUInfoScreenHooks::install(std::move(hooks));
    VQUPageManager::registerPageBuilder(VQUSearchTextPageViewController::kClassName, &VQUSearchTextPageViewController::build);

    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen(
        "station", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = infoScreenParameter(parameters, "station_id");
            if (!id) return std::nullopt;
            auto page = std::make_shared<std::shared_ptr<StationInfoController>>();
            const std::string stationId = *id;
            // Ready once the station's information and playlist have come and its art shows.
            return [page, stationId] {
                if (!*page) {
                    auto made = StationInfoController::initWithWebSite(PeravoWebSite::initWithStationID(stationId));
                    if (!infoScreenPushed(made)) return false;
                    *page = made;
                }
                auto& shown = **page;
                if (!shown.isViewLoaded() || !shown.view()->window() || shown.isRequestingInfo() || !shown.playlist())
                    return false;
                return infoScreenArtReady(shown);
            };
        });
    catalogue.registerScreen(
        "item-info", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = infoScreenParameter(parameters, "track_id");
            if (!id) return std::nullopt;
            auto track = PeravoTrack::initWithTrackId(*id, infoScreenParameter(parameters, "title"),
                                                      infoScreenParameter(parameters, "artist"), std::nullopt, std::nullopt,
                                                      infoScreenParameter(parameters, "image"), std::nullopt);
            auto page = std::make_shared<std::shared_ptr<TrackInfoScreen>>();
            return [page, track] {
                if (!*page) {
                    auto made = std::make_shared<TrackInfoScreen>(track);
                    if (!infoScreenPushed(made)) return false;
                    *page = made;
                    made->loadImage();
                }
                auto& shown = **page;
                return shown.isViewLoaded() && shown.view()->window() && infoScreenArtReady(shown);
            };
        });
}
