/*
 * Connects the info and list screens to the app's session, navigation and link handling, and
 * registers screens that can be opened by name. install fills in the hooks, registers row kinds, a
 * link route and a page builder, and then describes four catalogue screens. A catalogue entry
 * first checks its parameters and returns none if they are unusable; otherwise it returns a ready
 * check. That check pushes the screen on the first call that can, keeps it in shared state, and on
 * later calls only tests whether the screen has settled. The helper classes above supply the track
 * or album screen and the deferred list fetch.
 */
#include "Classes/itempages/VQUInfoScreensHookup.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQDExternalLinkBrowserLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/itempages/ItemInfoViewController.h"
#include "Classes/itempages/ItemPagesInstaller.h"
#include "Classes/itempages/StationInfoController.h"
#include "Classes/itempages/VQUResultPagePresenter.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/GroupedFlatTable.h"
#include "Classes/pages/PeravoListController.h"
#include "Classes/pages/SearchResultsViewController.h"
#include "Classes/pages/VQHeaderInfoCell.h"
#include "Classes/pages/VQUAlbumImageTextTableCell.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/pages/VQUItemKindRows.h"
#include "Classes/pages/VQUQueryPendingTableCell.h"
#include "Classes/pages/VQUQueryResultsTableCell.h"
#include "Classes/pages/VQUSearchTextPageViewController.h"
#include "Classes/pages/VQUSocialTableCell.h"
#include "Classes/pages/VQUTrackAlbumTableCell.h"
#include "Classes/pages/VQUTrackTableCell.h"
#include "Classes/pages/VQUUserImageTextTableCell.h"
#include "Classes/pages/VQUVideoTableCell.h"
#include "Classes/settings/VQUMicrophonePermissionRequestViewController.h"
#include "Classes/ui/VQUScreenCatalogue.h"

#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/Model/VQDSearchHistoryRecords.h"

#include "platform/foundation/FileManager.h"
#include "platform/ui/NavigationController.h"

using namespace platform;

namespace {

// The info screen of one track or album as the catalogue shows it: the header, then for a track
// the row of its album and one row for the singer of each matched recording, for an album its
// tracks in album order.
class ItemRowsInfoScreen : public ItemInfoViewController {
public:
    // Section 0 holds the single header row, section 1 the rows of the item.
    static constexpr long kRowsSection = 1;

    using ItemInfoViewController::ItemInfoViewController;
    HeaderMaker infoViewClass() const override {
        return [](Rect frame) { return std::make_shared<InfoHeaderView>(frame); };
    }
    std::optional<std::string> imageRequestURLStr() const override {
        // The album is tried first and the track second; an item of any other type has no image
        // address.
        if (auto album = this->album()) return album->albumImageUrl();
        auto track = this->track();
        return track ? track->albumImageUrl() : std::nullopt;
    }
    void handleItemDidUpdate() override {
        auto header = infoView();
        // Nothing is written until the header view exists. The texts are set before the base
        // handler runs, and missing names become empty strings instead of leaving old text behind.
        if (auto track = this->track(); header && track) {
            header->headingView()->label()->setText(track->title().value_or(""));
            header->headingView()->subLabel()->setText(track->artistName().value_or(""));
        } else if (auto album = this->album(); header && album) {
            header->headingView()->label()->setText(album->name().value_or(""));
            header->headingView()->subLabel()->setText(album->artistName().value_or(""));
        }
        ItemInfoViewController::handleItemDidUpdate();
    }
    // Overridden to do nothing, so a finished grabber changes nothing on this screen.
    void grabberFinished(const std::shared_ptr<PeravoGrabber>&) override {}

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override {
        if (section != kRowsSection) return 1;
        if (auto album = this->album()) return album->tracks() ? long(album->tracks()->count()) : 0;
        auto track = this->track();
        if (!track) return 0;
        // A track with an album name and three recordings has four rows: row 0 for the album and
        // rows 1 to 3 for the recordings. cellForRowAtIndexPath must use the same album name test,
        // or the rows shift.
        return (track->albumName() ? 1 : 0) + long(track->recordings().size());
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) override {
        if (indexPath.section != kRowsSection) return infoViewPreferredHeight();
        // The choice between the two heights has to match the kinds of row that
        // cellForRowAtIndexPath makes.
        return album() ? VQUTrackAlbumTableCell::kRowHeight
                       : VQUPeravoTableCell::preferredHeightForClass(VQUImageTextTableCell::kClassName);
    }
    TableViewCellPtr cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) override {
        if (indexPath.section != kRowsSection) {
            // A reused header cell is returned untouched; a new one wraps the screen's own header
            // view, whose texts handleItemDidUpdate keeps current.
            if (auto cell = table.dequeueReusableCellWithIdentifier(VQHeaderInfoCell::reuseIdentifier())) return cell;
            return VQHeaderInfoCell::initWithInfoHeaderView(infoView());
        }
        if (auto album = this->album()) {
            auto row = rowOf<VQUTrackAlbumTableCell>(table);
            // The row gets the album's whole track list as well as its own track. tracks() is not
            // checked here because an album without a list reports no rows above.
            row->setItems(album->tracks()->array());
            row->setItem(std::dynamic_pointer_cast<PeravoTrack>(album->tracks()->objectAtIndex(std::size_t(indexPath.row))),
                         album);
            return row;
        }
        auto track = this->track();
        // With an album row, row 0 gives -1 and row 1 gives recording 0; without one, row 0 is
        // already recording 0.
        const long recording = indexPath.row - (track->albumName() ? 1 : 0);
        if (recording < 0) {
            auto row = rowOf<VQUAlbumImageTextTableCell>(table);
            row->setTrack(*track);
            return row;
        }
        auto row = rowOf<VQUUserImageTextTableCell>(table);
        row->setRecording(*track->recordings()[std::size_t(recording)]);
        return row;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override {
        // Taps on the header are ignored; row taps go to the table's shared handler.
        if (indexPath.section == kRowsSection) groupedFlatTable()->pressedCell(indexPath);
    }

private:
    std::shared_ptr<PeravoTrack> track() const { return std::dynamic_pointer_cast<PeravoTrack>(item()); }
    std::shared_ptr<PeravoAlbum> album() const { return std::dynamic_pointer_cast<PeravoAlbum>(item()); }
    template <class Row>
    std::shared_ptr<Row> rowOf(TableView& table) {
        // A queued cell of another type fails the cast, and a new row is made instead.
        if (auto row = std::dynamic_pointer_cast<Row>(table.dequeueReusableCellWithIdentifier(Row::kClassName))) return row;
        auto self = std::static_pointer_cast<ItemRowsInfoScreen>(shared_from_this());
        // The aliasing constructor gives the row a host pointer that shares ownership with the
        // screen but points at its host base. It needs shared_from_this, so the screen must itself
        // be owned by a shared_ptr.
        return Row::initWithItemListHost(std::shared_ptr<PeravoItemListHost>(self, this));
    }
};

std::optional<std::string> infoScreenParameter(const VQUScreenCatalogue::Parameters& parameters, const char* key) {
    auto it = parameters.find(key);
    // A parameter given with an empty value counts as not given.
    if (it == parameters.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

// The results of the stored search with that sync ID; none when there is no such search.
std::shared_ptr<PeravoItemList> infoScreenStoredSearchResults(const std::string& syncID) {
    auto queries = VQDSearchHistoryRecords::allQueries();
    if (!queries) return nullptr;
    for (const auto& query : *queries)
        if (query->syncID() == syncID) return query->readResults();
    return nullptr;
}

bool infoScreenPushed(const std::shared_ptr<ViewController>& page) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    // False while another screen is presented or before the navigation exists. The ready checks
    // then keep no page, so their next call tries again.
    if (!navigation || navigation->presentedViewController()) return false;
    navigation->pushViewController(page, false);
    return true;
}

// Fetches an API link's list into the list screen that waits for it, deferred until then.
class InfoScreenListFetch : public PeravoGrabberDelegate, public std::enable_shared_from_this<InfoScreenListFetch> {
public:
    // Held weakly: if the list screen goes before the answer comes, the answer is dropped.
    explicit InfoScreenListFetch(std::weak_ptr<PeravoListController> screen) : screen_(std::move(screen)) {}
    void start(const std::string& url) {
        url_ = url;
        // The fetch owns itself while it waits. The route below creates it as a temporary, which
        // would otherwise be destroyed as soon as start returns.
        keepAlive_ = shared_from_this();
        grabber_ = PeravoGrabber::initWithUrl(url, keepAlive_);
        // Without a grabber no answer will come to end the self-ownership, so it ends here.
        if (!grabber_) keepAlive_.reset();
    }
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override {
        // Moving the pointer into a local ends the self-ownership but keeps the object alive until
        // this function returns, past the last use of its members.
        auto keep = std::move(keepAlive_);
        auto list = grabber && grabber->result() ? VQDPeravoData::peravoListFromXmlData(*grabber->result()) : nullptr;
        // Further pages are asked of the address the first one came from.
        if (list && !list->baseUrl()) list->setBaseUrl(url_);
        // A failed or unreadable answer still reloads the screen, with an empty list, so that it
        // stops waiting.
        if (auto screen = screen_.lock())
            screen->reloadWithItemList(list ? list : PeravoItemList::initWithArrayContentType({}, PeravoDataTypeNone));
        grabber_.reset();
    }

private:
    std::weak_ptr<PeravoListController> screen_;
    std::string url_;
    std::shared_ptr<PeravoGrabber> grabber_;
    std::shared_ptr<InfoScreenListFetch> keepAlive_;
};

// The rows are on screen and each has its picture (or its default, once the load failed).
bool rowImagesSettled(InfoViewController& screen) {
    const auto cells = screen.groupedFlatTable()->visibleCells();
    // No visible rows count as not settled, so a table that has not been laid out yet is not taken
    // for a finished one.
    if (cells.empty()) return false;
    for (const auto& cell : cells)
        if (auto row = std::dynamic_pointer_cast<VQUDarkTableCell>(cell); row && row->outstandingImageRequests() > 0)
            return false;
    return true;
}

// The first item of a list, or of its first member list.
std::shared_ptr<PeravoItem> infoScreenFirstItem(const PeravoItemList& list) {
    // An empty list gives null. The search goes down through nested lists but follows only the
    // first entry at each level, so an empty first member list gives null even if a second one has
    // items.
    auto first = list.count() > 0 ? list.objectAtIndex(0) : nullptr;
    if (auto inner = std::dynamic_pointer_cast<PeravoItemList>(first)) return infoScreenFirstItem(*inner);
    return first;
}

} // namespace

void VQUInfoScreensHookup::install() {
    // Members other areas installed (the assistant's) stay.
    auto hooks = VQUInfoScreenHooks::current();
    hooks.submitExternalLink = [](const std::shared_ptr<PeravoExternalLink>& link) {
        auto request = VQDExternalLinkRequestManager::requestForExternalLink(link);
        // A link for which no request can be made is dropped without a message.
        if (request) VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    };
    hooks.pushHelpBrowser = [] {
        if (auto help = PRVAppSession::sharedPRVAppSession()->helpDocumentURLString())
            ItemPagesInstaller::pushBrowser(*help, true);
    };
    hooks.openLink = [](const std::string& url, const std::optional<std::string>& title, const std::string& pageName) {
        auto request = VQDExternalLinkRequestManager::requestForURLStr(url);
        if (!request) return;
        // Only a request that opens the browser can take a title and page name; other kinds are
        // submitted as they are.
        if (auto browser = std::dynamic_pointer_cast<VQDExternalLinkBrowserLinkRequest>(request)) {
            browser->setTitle(title.value_or(""));
            browser->setPageName(pageName);
        }
        VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    };
    hooks.canOpenURLString = [](const std::string& url) {
        return VQSession::sharedInstance()->linkRequestManager()->canUIAppOpenURLString(url);
    };
    hooks.imageCache = [] { return VQSession::sharedInstance()->imageCache(); };
    hooks.mediaCache = [] { return VQSession::sharedInstance()->mediaCache(); };
    hooks.handleUrlStr = [](const std::string& url) { return VarnelloController::sharedInstance()->handleUrlStr(url); };
    hooks.openURLWithSystem = [](const std::string& url) {
        (void)VQSession::sharedInstance()->linkRequestManager()->openURLWithUIApp(url);
    };
    hooks.submitOwnAppLink = [](const std::string& query) {
        // The text goes after the slash of the app's own link address, so it may carry a path as
        // well as a query. The result takes the same way through the request manager as other
        // links.
        if (auto request = VQDExternalLinkRequestManager::requestForURLStr("varnello://www.varnello.net/" + query))
            VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
    };
    hooks.presentMicrophonePermission = [] {
        VQUMicrophonePermissionRequestViewController::presentFromKeyWindow(
            VarnelloController::sharedInstance()->navigationController());
    };
    // The changed set replaces the current one in a single step. hooks is moved from here, so a
    // further hook has to be assigned before this line.
    VQUInfoScreenHooks::install(std::move(hooks));
    VQUTrackTableCell::registerRowKind();
    VQUVideoTableCell::registerRowKind();
    VQUSocialTableCell::registerRowKind();
    VQUQueryPendingTableCell::registerRowKind();
    VQUQueryResultsTableCell::registerRowKind();
    VQUItemKindRows::registerAll();
    VQDExternalLinkRoutes::setRoute("api_list_page", [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        // Made without a list, in the waiting mode; InfoScreenListFetch hands it the list later.
        // The catalogue's "list" screen has its list from the start and passes false as the last
        // argument.
        auto screen = PeravoListController::initWithItemList(nullptr, false, true);
        screen->setPageName("link_results");
        // Like the other own pages a link opens, the list goes onto the stack even under a
        // presented screen (the first run's introduction), to show once that screen goes.
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        // Without a navigation controller the route reports that nothing was opened, and no fetch
        // is started.
        if (!navigation) return std::nullopt;
        navigation->pushViewController(screen, false);
        // Started after the push; the fetch keeps only a weak pointer to the screen, which the
        // navigation stack now holds.
        std::make_shared<InfoScreenListFetch>(screen)->start(request.urlStr());
        return std::string("opened link_results");
    });
    VQUPageManager::registerPageBuilder(VQUSearchTextPageViewController::kClassName, &VQUSearchTextPageViewController::build);
    VQSearchResultPresenter::install(std::make_shared<VQUResultPagePresenter>());

    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.describeParameters("station", "station_id=ID");
    catalogue.registerScreen(
        "station", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = infoScreenParameter(parameters, "station_id");
            if (!id) return std::nullopt;
            // A shared box for a page that does not exist yet. The check is a lambda that may be
            // copied and cannot change its captures, so what one call stores must lie behind a
            // pointer for the next call to see it.
            auto page = std::make_shared<std::shared_ptr<StationInfoController>>();
            const std::string stationId = *id;
            // Ready once the station's information and playlist have come and its art shows.
            return [page, stationId] {
                if (!*page) {
                    auto made = StationInfoController::initWithWebSite(PeravoWebSite::initWithStationID(stationId));
                    // A failed push leaves the box empty, and the next call makes a fresh screen
                    // and tries again.
                    if (!infoScreenPushed(made)) return false;
                    *page = made;
                }
                auto& shown = **page;
                // The request must have ended and have brought a playlist; a request that ended
                // without one never counts as ready.
                if (!shown.isViewLoaded() || !shown.view()->window() || shown.isRequestingInfo() || !shown.playlist())
                    return false;
                return shown.showsArtwork() && rowImagesSettled(shown);
            };
        });
    // A legacy list file (such as the service's result fixtures) or a stored search's results
    // ("search=SYNC_ID") in the item list screen.
    catalogue.describeParameters("list", "file=FILE (a result list) or search=SEARCH_ID");
    catalogue.registerScreen(
        "list", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto file = infoScreenParameter(parameters, "file");
            const auto search = infoScreenParameter(parameters, "search");
            // Exactly one of the two must be given: with both or neither, the two flags are equal
            // and the screen is refused.
            if (file.has_value() == search.has_value()) return std::nullopt;
            std::shared_ptr<PeravoItemList> list;
            if (file) {
                auto bytes = FileManager::contentsOfFile(*file);
                list = bytes ? VQDPeravoData::peravoListFromXmlData(*bytes) : nullptr;
            } else {
                list = infoScreenStoredSearchResults(*search);
            }
            // An unreadable file, an unknown search and a search without stored results all end
            // here, before any screen is made.
            if (!list) return std::nullopt;
            auto page = std::make_shared<std::shared_ptr<PeravoListController>>();
            return [page, list] {
                if (!*page) {
                    auto made = PeravoListController::initWithItemList(list, false, false);
                    made->setPageName("link_results");
                    if (!infoScreenPushed(made)) return false;
                    *page = made;
                }
                auto& shown = **page;
                // The window test comes on top of the loaded view because a view can be loaded
                // before it is on screen.
                return shown.isViewLoaded() && shown.view()->window() != nullptr && rowImagesSettled(shown);
            };
        });
    // A legacy list file in the search results screen, with the server message of a message file;
    // query_type=9 for a search without result.
    catalogue.describeParameters("search-results", "file=FILE, optionally message=FILE and query_type=9");
    catalogue.registerScreen(
        "search-results", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto file = infoScreenParameter(parameters, "file");
            if (!file) return std::nullopt;
            auto bytes = FileManager::contentsOfFile(*file);
            auto list = bytes ? VQDPeravoData::peravoListFromXmlData(*bytes) : nullptr;
            if (!list) return std::nullopt;
            if (const auto message = infoScreenParameter(parameters, "message")) {
                auto text = FileManager::contentsOfFile(*message);
                auto read = text ? VQDPeravoServerMessage::messageFromData(*text) : nullptr;
                // A message that was asked for but cannot be read refuses the whole screen instead
                // of showing the list without it.
                if (!read) return std::nullopt;
                list->setMsg(read);
            }
            auto query = PeravoQuery::initWithDate(Date::now());
            // Only the exact text "9" selects type 9; a missing parameter or any other value, such
            // as "5", gives type 1.
            query->setFormat3QueryType(infoScreenParameter(parameters, "query_type") == "9" ? 9 : 1);
            auto page = std::make_shared<std::shared_ptr<SearchResultsViewController>>();
            return [page, list, query] {
                if (!*page) {
                    auto made = SearchResultsViewController::initWithQuery(query, list);
                    if (!infoScreenPushed(made)) return false;
                    *page = made;
                }
                auto& shown = **page;
                // Row pictures are not waited for here, unlike in the list and station checks.
                return shown.isViewLoaded() && shown.view()->window() != nullptr;
            };
        });
    catalogue.describeParameters("item-info",
                                 "track_id=ID, optionally title=, artist=, image=; or file=FILE (a result list's first item)");
    catalogue.registerScreen(
        "item-info", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            std::shared_ptr<PeravoItem> item;
            std::shared_ptr<VQDMediaContainer> lookup;
            // A file takes precedence: when it is given, track_id is not read, even if the file
            // turns out to be unusable.
            if (const auto file = infoScreenParameter(parameters, "file")) {
                auto bytes = FileManager::contentsOfFile(*file);
                auto list = bytes ? VQDPeravoData::peravoListFromXmlData(*bytes) : nullptr;
                item = list ? infoScreenFirstItem(*list) : nullptr;
                // ItemRowsInfoScreen has rows for tracks and albums only, so another kind of item,
                // or none, is refused. Both casts also fail for a null item.
                if (!std::dynamic_pointer_cast<PeravoTrack>(item) && !std::dynamic_pointer_cast<PeravoAlbum>(item))
                    return std::nullopt;
            } else if (const auto id = infoScreenParameter(parameters, "track_id")) {
                // Names that were not given are passed on as none, which leaves them for the
                // lookup to fill.
                auto track = PeravoTrack::initWithTrackId(*id, infoScreenParameter(parameters, "title"),
                                                          infoScreenParameter(parameters, "artist"), std::nullopt, std::nullopt,
                                                          infoScreenParameter(parameters, "image"), std::nullopt);
                // Without its artwork the track is looked up first, as the player does, for the
                // artwork and names the service has.
                if (!infoScreenParameter(parameters, "image")) {
                    lookup = VQDMediaContainer::initWithItem(track);
                    lookup->setSecureAPIHost(VQServerHosts::apiHost());
                }
                item = std::move(track);
            } else {
                return std::nullopt;
            }
            auto page = std::make_shared<std::shared_ptr<ItemRowsInfoScreen>>();
            // Starts out true when no lookup is needed, so the check goes straight to the screen.
            // The flags live behind shared pointers for the same reason as the page.
            auto looked = std::make_shared<bool>(!lookup);
            auto started = std::make_shared<bool>(false);
            auto sawIdle = std::make_shared<bool>(false);
            return [page, item, lookup, looked, started, sawIdle] {
                if (!*looked) {
                    // Starts the lookup on the first call of the check only. The block holds just
                    // the flag, while the check's own capture keeps the lookup alive between
                    // calls.
                    if (!*started) {
                        *started = true;
                        lookup->runWithLookupCompletionBlock(true, [looked] { *looked = true; });
                    }
                    // A lookup without an answer never completes: once it stopped updating, one
                    // more turn lets a queued merge run, and the screen shows what it was given.
                    if (!*looked && (lookup->isUpdating() || !*sawIdle)) {
                        *sawIdle = !lookup->isUpdating();
                        // Traced: a call while the lookup is updating clears sawIdle and waits;
                        // the first idle call sets it and waits once more; the next idle call
                        // passes and treats the lookup as done. If updating resumes in between,
                        // the count begins again.
                        return false;
                    }
                    *looked = true;
                }
                if (!*page) {
                    // Made only after the lookup is over, so that the screen starts with the
                    // merged names and artwork address.
                    auto made = std::make_shared<ItemRowsInfoScreen>(item);
                    if (!infoScreenPushed(made)) return false;
                    *page = made;
                    // Comes after the page is stored, so it runs once, and only for a screen that
                    // was really pushed.
                    made->loadImage();
                }
                auto& shown = **page;
                return shown.isViewLoaded() && shown.view()->window() && shown.showsArtwork() && rowImagesSettled(shown);
            };
        });
}
