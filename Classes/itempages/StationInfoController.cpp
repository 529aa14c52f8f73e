/*
 * Runs a station page from two independent downloads: one fills in the station's details, the
 * other fetches its playlist at once and then on a timer while the page is visible. Both answers
 * arrive in grabberFinished, which tells them apart by comparing grabber pointers. A new playlist
 * is compared with the shown one and either animated into the table or applied by a full reload.
 * The table methods read playlist_ directly, so it has to be replaced in step with the table's
 * updates.
 */
#include "Classes/itempages/StationInfoController.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/DownloadingTableCell.h"
#include "Classes/pages/VQHeaderInfoCell.h"
#include "Classes/pages/VQUTrackStationTableCell.h"
#include "Classes/ui/UIBarButtonItem_VQ.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

using namespace platform;

namespace {

// A query value, encoded so that it cannot add parameters of its own.
std::string stationQueryValue(const std::optional<std::string>& value) { return stringByURLEncoding(value.value_or("")); }

} // namespace

// Finds where the current first id sits in the new list: entries before it are insertions, and the
// surplus at the current end is deleted. For current A, B, C and new X, A, B, f is 1, the
// comparison covers A and B, and d is 3 + 1 - 3 = 1, so row 2 is deleted and row 0 inserted. Two
// missing ids compare equal.
StationPlaylistChange stationPlaylistChange(const std::vector<std::optional<std::string>>& currentIds,
                                            const std::vector<std::optional<std::string>>& newIds) {
    StationPlaylistChange change;
    const long current = long(currentIds.size()), fresh = long(newIds.size());
    // The default change asks for a reload. Leaving here also keeps front() from being called on
    // an empty vector, which is undefined.
    if (current == 0) return change;
    // If the current first id is nowhere in the new list, f ends equal to fresh and every new row
    // has been collected. With two lists of equal length and no common id, n is 0, so the batch
    // deletes all the old rows and inserts all the new ones.
    long f = 0;
    while (f < fresh && newIds[std::size_t(f)] != currentIds.front()) change.insertions.push_back(f++);
    // A negative difference counts as larger than any count.
    const long n = current - f < 0 ? fresh : std::min(current - f, fresh);
    bool mismatch = false;
    // The bounds are tested before the indexing because n can run past either list. For current A
    // and new X, Y, A, f is 2 and n is 3: the second pass finds i equal to current and stops with
    // a mismatch.
    for (long i = 0; i < n && !mismatch; ++i)
        mismatch = i >= current || f + i >= fresh || currentIds[std::size_t(i)] != newIds[std::size_t(f + i)];
    // After the insertions, fresh - f places remain for old rows, so d is how many old rows must
    // go. Identical lists of three give 3 + 0 - 3 = 0 and take the reload path, as does a list
    // that grew without dropping anything.
    const long d = current + f - fresh;
    if (mismatch || d <= 0) {
        // The search has already collected rows; they are cleared so that a reload result carries
        // no row changes.
        change.insertions.clear();
        return change;
    }
    change.reload = false;
    // Only the last d rows go: with five current rows and d = 2 the result is 4, 3.
    for (long row = current - 1; row >= current - d; --row) change.deletions.push_back(row);
    return change;
}

// The request starts here and not in the constructor because it calls shared_from_this, which
// throws until a shared_ptr owns the page.
std::shared_ptr<StationInfoController> StationInfoController::initWithWebSite(const std::shared_ptr<PeravoWebSite>& station) {
    auto page = std::make_shared<StationInfoController>(station);
    page->startInformationRequest();
    return page;
}

StationInfoController::StationInfoController(const std::shared_ptr<PeravoWebSite>& station) : ItemInfoViewController(station) {
    setEventPageIdentity(std::string("station"));
    setLoggedItemIDType(std::string("station"));
    setLoggedItemID(station ? station->siteId() : std::nullopt);
    setPageName(std::string("station"));
    setTitle(VQULocalizedString::stationPageTitleStringKey());
    setBackButtonFromTitle();
}

// The timer callback holds a bare this, so it has to be cancelled before the object is gone.
StationInfoController::~StationInfoController() {
    if (playlistUpdateTimer_) playlistUpdateTimer_->cancel();
    if (infoGrabber_) infoGrabber_->cancel();
    if (playlistGrabber_) playlistGrabber_->cancel();
}

// Null when the item is absent or is not a web site, so callers test the result before using it.
std::shared_ptr<PeravoWebSite> StationInfoController::webSite() const { return std::dynamic_pointer_cast<PeravoWebSite>(item()); }

void StationInfoController::setBackButtonFromTitle() {
    auto station = webSite();
    navigationItem().backBarButtonItem = UIBarButtonItem_VQ::buttonWithTitle(station ? station->title().value_or("") : "");
}

// The button made by the constructor carries the title known then. It is rebuilt after the base
// class has decoded, because the title is read from the item.
void StationInfoController::initWithCoder(KeyedUnarchiver& coder) {
    ItemInfoViewController::initWithCoder(coder);
    setBackButtonFromTitle();
}

// Tokens are appended only when present: with site token x and no search token the address ends in
// &token=x. The playlist address is built the same way but leaves out the search token.
std::string StationInfoController::stationInformationURL(const PeravoWebSite& station) {
    std::string url = VQServerHosts::secureAPIBaseURL() +
                      "?method=getStationInformation&station_id=" + stationQueryValue(station.siteId()) + "&from=";
    if (station.siteToken()) url += "&token=" + stationQueryValue(station.siteToken());
    if (station.searchToken()) url += "&search_token=" + stationQueryValue(station.searchToken());
    return url;
}

std::string StationInfoController::stationPlaylistURL(const PeravoWebSite& station) {
    std::string url = VQServerHosts::secureAPIBaseURL() +
                      "?method=getStationPlaylist&station_id=" + stationQueryValue(station.siteId()) + "&from=";
    if (station.siteToken()) url += "&token=" + stationQueryValue(station.siteToken());
    return url;
}

// infoGrabber_ doubles as the busy flag: while it is set a second call does nothing, and
// grabberFinished clears it.
void StationInfoController::startInformationRequest() {
    auto station = webSite();
    if (!station || infoGrabber_) return;
    auto self = std::static_pointer_cast<StationInfoController>(shared_from_this());
    // The aliasing pointer shares ownership with the page but points at its delegate base, so no
    // separate control block is created.
    infoGrabber_ =
        PeravoGrabber::initWithUrl(stationInformationURL(*station), std::shared_ptr<PeravoGrabberDelegate>(self, this));
}

void StationInfoController::viewDidLoad() {
    setEventPageIdentity(std::string("station"));
    ItemInfoViewController::viewDidLoad();
}

void StationInfoController::viewWillAppear(bool animated) {
    ItemInfoViewController::viewWillAppear(animated);
    updatePlaylist();
    // Appearing twice without disappearing in between would otherwise leave the earlier timer
    // running beside the new one. The direct call above covers the first interval, as the timer
    // first fires only after kPlaylistRefreshInterval.
    if (playlistUpdateTimer_) playlistUpdateTimer_->cancel();
    playlistUpdateTimer_ = RunLoop::main().schedule(
        kPlaylistRefreshInterval, [this] { updatePlaylist(); }, kPlaylistRefreshInterval, this);
    setLoggedItemIDType(std::string("station"));
}

void StationInfoController::viewWillDisappear(bool animated) {
    if (playlistUpdateTimer_) playlistUpdateTimer_->cancel();
    playlistUpdateTimer_.reset();
    if (playlistGrabber_) playlistGrabber_->cancel();
    // Clearing the pointer lets the next appearance start a new request at once, and a late answer
    // from the old grabber no longer matches in grabberFinished and is ignored. The information
    // request is left running.
    playlistGrabber_.reset();
    ItemInfoViewController::viewWillDisappear(animated);
}

void StationInfoController::updatePlaylist() {
    auto station = webSite();
    // One playlist request at a time: a tick that comes while the previous answer is outstanding
    // is skipped. A station without a url is never polled, although the address is built from its
    // id and token.
    if (playlistGrabber_ || !station || !station->url()) return;
    auto self = std::static_pointer_cast<StationInfoController>(shared_from_this());
    playlistGrabber_ =
        PeravoGrabber::initWithUrl(stationPlaylistURL(*station), std::shared_ptr<PeravoGrabberDelegate>(self, this));
}

// The list is stored before the reload because the table's data methods read playlist_. Without a
// table it is only stored.
void StationInfoController::takePlaylist(const std::shared_ptr<PeravoItemList>& list) {
    playlist_ = list;
    if (hasGroupedFlatTable()) groupedFlatTable()->reloadData();
}

void StationInfoController::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    if (grabber && grabber == infoGrabber_) {
        // Without data didGetMoreInfo_ keeps its value, but the grabber is still released below,
        // so the information can be requested again.
        if (const auto& data = grabber->result()) {
            std::shared_ptr<PeravoItem> fetched;
            if (auto object = VQDPeravoData::peravoObjectFromXmlData(data))
                if (auto* item = std::get_if<std::shared_ptr<PeravoItem>>(&*object)) fetched = *item;
            // The answer may be a single item or a list; from a list the first entry is taken, and
            // an empty list counts as no item.
            if (auto list = std::dynamic_pointer_cast<PeravoItemList>(fetched))
                fetched = list->count() ? list->objectAtIndex(0) : nullptr;
            if (fetched) {
                updateExistingItemFrom(fetched);
                if (hasGroupedFlatTable()) groupedFlatTable()->reloadData();
            }
            // Records that data arrived, even when no item could be read from it.
            didGetMoreInfo_ = true;
        }
        infoGrabber_.reset();
        return;
    }
    if (!grabber || grabber != playlistGrabber_) return;
    // The member may be the last owner, so keep holds the grabber until the method ends. Clearing
    // the member before parsing means that every return below leaves the next tick free to ask
    // again.
    auto keep = playlistGrabber_;
    playlistGrabber_.reset();
    auto list = grabber->result() ? VQDPeravoData::peravoListFromXmlData(grabber->result()) : nullptr;
    // An answer that yields no list leaves the playlist on screen as it is.
    if (!list) return;
    // The table then shows a single loading or empty-list row, not track rows, so there is nothing
    // to animate from.
    if (!playlist_ || playlist_->count() == 0) return takePlaylist(list);
    std::vector<std::optional<std::string>> currentIds, newIds;
    // A null item still adds an entry, which keeps positions in the id lists equal to table rows.
    for (const auto& item : playlist_->array()) currentIds.push_back(item ? item->itemId() : std::nullopt);
    for (const auto& item : list->array()) newIds.push_back(item ? item->itemId() : std::nullopt);
    const StationPlaylistChange change = stationPlaylistChange(currentIds, newIds);
    if (change.reload || !hasGroupedFlatTable()) return takePlaylist(list);
    auto table = groupedFlatTable();
    std::vector<IndexPath> deleted, inserted;
    for (long row : change.deletions) deleted.push_back({kPlaylistSection, row});
    for (long row : change.insertions) inserted.push_back({kPlaylistSection, row});
    // Deleted rows are numbered in the old list and inserted rows in the new one, which is why
    // playlist_ is swapped before endUpdates. If the batch is refused, a full reload brings the
    // table back in line.
    table->beginUpdates();
    // Inside a batch the changes are only recorded; endUpdates checks them.
    (void)table->deleteRowsAtIndexPaths(deleted, TableViewRowAnimation::Fade);
    (void)table->insertRowsAtIndexPaths(inserted, TableViewRowAnimation::Top);
    playlist_ = list;
    if (!table->endUpdates()) takePlaylist(list);
}

ItemInfoViewController::HeaderMaker StationInfoController::infoViewClass() const {
    return [](Rect frame) -> std::shared_ptr<InfoHeaderView> { return std::make_shared<StationInfoHeaderView>(frame); };
}

std::optional<std::string> StationInfoController::imageRequestURLStr() const {
    auto station = webSite();
    return station ? station->siteImageUrl() : std::nullopt;
}

void StationInfoController::handleItemDidUpdate() {
    if (auto header = infoView()) {
        auto station = webSite();
        header->headingView()->label()->setText(station ? station->title().value_or("") : "");
        header->headingView()->subLabel()->setText(station ? station->subtitle().value_or("") : "");
        header->headingView()->subLabelButton()->setEnabled(false);
    }
    ItemInfoViewController::handleItemDidUpdate();
}

VQUAdHost::Targets StationInfoController::adTargets() const {
    auto station = webSite();
    // Without an id the key stays in the targets with an empty Value.
    return {{"station_id", station && station->siteId() ? Value(*station->siteId()) : Value()}};
}

// A playlist that is missing or empty still takes one row, for the placeholder cell: null gives 1,
// zero items give 1, twelve give 12. This must agree with the branches in cellForRowAtIndexPath.
long StationInfoController::numberOfRowsInSection(TableView&, long section) {
    if (section == 1) return 1;
    if (section == kPlaylistSection) return playlist_ ? std::max<long>(1, long(playlist_->count())) : 1;
    return 0;
}

std::optional<double> StationInfoController::heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    if (indexPath.section == 1) return infoViewPreferredHeight();
    if (indexPath.section == kPlaylistSection) return VQUTrackStationTableCell::featuredRowHeight();
    return std::nullopt;
}

std::optional<double> StationInfoController::heightForHeaderInSection(TableView&, long section) {
    // The 34 equals the height of the title view built below; change the two together.
    return section == 1 ? 5.0 : section == kPlaylistSection ? 34.0 : 0.0;
}

ViewPtr StationInfoController::viewForHeaderInSection(TableView&, long section) {
    if (section != kPlaylistSection) return nullptr;
    // Built on first use and then kept, so the text and its measured width are fixed from that
    // moment. The label starts at 10 and is 24 high, ending exactly at the view's lower edge.
    if (!playlistTitleView_) {
        const std::string text = VQULocalizedString::stationTodaysPlaylistHeaderLabelStringKey();
        auto font = Font::boldSystemFontOfSize(14);
        auto label = std::make_shared<Label>(Rect{10, 10, TextLayout::measure(text, font).size.width + 5, 24});
        label->setText(text);
        label->setFont(font);
        label->setTextColor(Color::whiteColor());
        label->setBackgroundColor(Color::clearColor());
        playlistTitleView_ = std::make_shared<View>(Rect{0, 0, 320, 34});
        playlistTitleView_->addSubview(label);
    }
    return playlistTitleView_;
}

TableViewCellPtr StationInfoController::cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    if (indexPath.section == 1) {
        if (auto cell = tableView.dequeueReusableCellWithIdentifier(VQHeaderInfoCell::reuseIdentifier())) return cell;
        return VQHeaderInfoCell::initWithInfoHeaderView(infoView());
    }
    // Null means that no playlist has been accepted yet, while an empty list is a real answer and
    // gets its own text below. Testing in this order lets the track code rely on at least one
    // item.
    if (!playlist_) {
        auto cell = std::dynamic_pointer_cast<DownloadingTableCell>(
            tableView.dequeueReusableCellWithIdentifier(DownloadingTableCell::reuseIdentifier()));
        if (!cell) cell = std::make_shared<DownloadingTableCell>();
        cell->setTitle(VQULocalizedString::generalBusyLoadingLabelStringKey());
        return cell;
    }
    if (playlist_->count() == 0) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(SimpleTableCell::reuseIdentifier());
        if (!cell) cell = std::make_shared<SimpleTableCell>();
        cell->textLabel()->setText(VQULocalizedString::stationNoPlaylistHeaderLabelStringKey());
        return cell;
    }
    auto row = std::dynamic_pointer_cast<VQUTrackStationTableCell>(
        tableView.dequeueReusableCellWithIdentifier(VQUTrackStationTableCell::kClassName));
    if (!row) {
        auto self = std::static_pointer_cast<StationInfoController>(shared_from_this());
        row = VQUTrackStationTableCell::initWithItemListHost(std::shared_ptr<PeravoItemListHost>(self, this));
        // Set only on a new cell, since a reused one keeps its line break mode.
        row->titleLabel()->setLineBreakMode(LineBreakMode::ByTruncatingMiddle);
    }
    row->setItems(playlist_->array());
    row->setItem(playlist_->objectAtIndex(std::size_t(indexPath.row)));
    return row;
}

void StationInfoController::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    // Only real track rows are pressed. The placeholder row falls through and has its selection
    // cleared, and the header row is left alone.
    if (indexPath.section == kPlaylistSection && playlist_ && playlist_->count() > 0) {
        groupedFlatTable()->pressedCell(indexPath);
        return;
    }
    if (indexPath.section == 1) return;
    clearSelection();
}
