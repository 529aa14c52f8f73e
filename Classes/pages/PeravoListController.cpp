/*
 * Turns one PeravoItemList into table rows and keeps the table in step as the list is replaced,
 * expanded or extended by further pages. New lists enter through setItemList, which derives the
 * row height and the empty-message flag and reloads a table that is already up. Sections are
 * resolved by itemListAtIndexPath; cells, heights and taps then classify a row through rowKind,
 * which has to agree with the count from numberOfRowsInSection. A show-more tap marks its section
 * expanded, requests the next page and arms a delayed reload, and either that reload or
 * grabberFinished refreshes the table.
 */
#include "Classes/pages/PeravoListController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/pages/DownloadingTableCell.h"
#include "Classes/pages/VQUDarkTableCell.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/pages/VQUPeravoTableCell.h"
#include "Classes/pages/VQUSocialTableCell.h"
#include "Classes/pages/VQUStationTableCell.h"
#include "Classes/pages/VQUTrackTableCell.h"
#include "Classes/pages/VQUVideoTableCell.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUTableSectionHeaderView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/system/Device.h"
#include "platform/ui/Color.h"

#include <cmath>

using namespace platform;

namespace {

// Archive keys shared by encodeWithCoder and initWithCoder; a renamed key no longer finds the
// value in archives written before.
constexpr const char* kListItemsKey = "items";
constexpr const char* kListLogItemIdKey = "logItemId";
constexpr const char* kListExposeUserRenditionsKey = "exposeUserRenditions";
// Lets viewWithTag recognise the line in a reused row, so no other subview of a row may carry this
// tag.
constexpr int kListSeparatorTag = 0x6c737370; // "lssp"

// Hands the list to the media cache, for a new list as well as after an added page. The hook may
// be unset, its provider may return null and the list may be null; each of these makes the call a
// no-op.
void listCacheLibraryItems(const std::shared_ptr<PeravoItemList>& list) {
    const auto& provider = VQUInfoScreenHooks::current().mediaCache;
    auto cache = provider ? provider() : nullptr;
    if (cache && list) cache->cacheItemUUIDsForPeravoItemList(*list);
}

// One thin line along the top of every row, inset 9 points; a reused row keeps its one.
void listAddSeparator(TableViewCell& cell) {
    const auto& content = cell.contentView();
    if (content->viewWithTag(kListSeparatorTag)) return;
    // 18 is the 9-point inset taken on both sides: a content view 320 points wide gets a line of
    // 302. The max keeps a row that has no width yet from producing a negative one, and the
    // flexible width below lets the line follow later resizing.
    auto line = std::make_shared<View>(Rect{9, 0, std::max(0.0, content->bounds().width() - 18), 0.5});
    line->setTag(kListSeparatorTag);
    line->setBackgroundColor(VQUDarkTableCell::grey(64));
    line->setAutoresizingMask(AutoresizingFlexibleWidth);
    content->addSubview(line);
}

} // namespace

PeravoListController::~PeravoListController() {
    // The delayed reload from tapShowMore captures a bare this, so it has to leave the run loop
    // before the screen's memory goes. The address of reloadPending_ is the token it was scheduled
    // under.
    RunLoop::main().cancelPerforms(&reloadPending_);
    if (moreGrabber_) moreGrabber_->cancel();
}

// The screen has to be owned by a shared_ptr, because showMasthead, itemRow and tapShowMore call
// shared_from_this.
std::shared_ptr<PeravoListController> PeravoListController::initWithItemList(std::shared_ptr<PeravoItemList> list,
                                                                             bool exposeUserRenditions, bool deferred) {
    auto screen = std::make_shared<PeravoListController>();
    screen->setUpWithItemList(std::move(list), exposeUserRenditions, deferred);
    return screen;
}

void PeravoListController::setUpWithItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions, bool deferred) {
    setTitle(VQULocalizedString::resultsPageTitleStringKey());
    // Both flags are stored before setItemList runs: the one-argument overload passes
    // exposeUserRenditions_ on, and isDeferred_ decides whether an empty list shows its message
    // row.
    exposeUserRenditions_ = exposeUserRenditions;
    isDeferred_ = deferred;
    setItemList(std::move(list));
}

// Accepts null, which leaves the table without sections. Before the view is loaded the list and
// row height are only recorded, and viewDidLoad applies the height later.
void PeravoListController::setItemList(std::shared_ptr<PeravoItemList> list, bool exposeUserRenditions) {
    auto previous = itemList_;
    itemList_ = std::move(list);
    exposeUserRenditions_ = exposeUserRenditions;
    // An empty list counts as "no results" only when it is final. A deferred screen starts with an
    // empty list and stays blank until reloadWithItemList brings the real one.
    showNoResultsRow_ = itemList_ && itemList_->count() == 0 && !isDeferred_;
    defaultRowHeight_ = VQUPeravoTableCell::preferredHeightForClass(VQUPeravoTableCell::kClassName);
    if (itemList_ && itemList_->contentType() == PeravoDataTypeVideo)
        defaultRowHeight_ = VQUVideoTableCell::preferredHeightForIdiom();
    else if (itemList_ && itemList_->contentType() == PeravoDataTypeSearchTerm)
        defaultRowHeight_ = VQUPeravoTableCell::preferredHeightForClass("VQUSearchTermTableCell");
    listCacheLibraryItems(itemList_);
    if (isViewLoaded()) {
        groupedFlatTable()->setRowHeight(defaultRowHeight_);
        groupedFlatTable()->reloadData();
    }
    // Only a replacement scrolls to the top; the first list leaves the offset alone, so a position
    // restored by the caller is not disturbed. scrollToTop does nothing here and is left to
    // subclasses.
    if (previous) scrollToTop();
}

void PeravoListController::viewDidLoad() {
    InfoViewController::viewDidLoad();
    groupedFlatTable()->setRowHeight(defaultRowHeight_);
    showMasthead();
}

// Builds the banner with a spinner and puts it up as the table header at once; the picture follows
// when the image request answers. Without an image address the table gets no header from here.
void PeravoListController::showMasthead() {
    const auto imageURL = masthead_ ? masthead_->imageURL() : std::nullopt;
    if (!imageURL) return;
    mastheadView_ = VQUMastheadView::initWithFrame({0, 0, 320, VQUMastheadView::requiredHeight()});
    mastheadView_->setDelegate(std::static_pointer_cast<PeravoListController>(shared_from_this()));
    mastheadView_->showActivityIndicator();
    if (auto text = masthead_->bgColor()) {
        // The colour parser is given the digits behind a "ch," prefix, so "#1a2b3c" is passed as
        // "ch,1a2b3c". The image view is then made clear so that this colour shows around and
        // through the picture.
        std::erase(*text, '#');
        mastheadView_->setBackgroundColor(vqf_colorFromString("ch," + *text));
        mastheadView_->imageView()->setBackgroundColor(Color::clearColor());
    }
    groupedFlatTable()->setTableHeaderView(mastheadView_);
    // The request can outlast the screen, so the callback holds it weakly and gives up if the
    // screen has gone. The display is logged from the callback, not when the empty banner goes up.
    std::weak_ptr<PeravoListController> weak = std::static_pointer_cast<PeravoListController>(shared_from_this());
    VQFImageManager::instance()->addRequestForURL(
        *imageURL, [weak](std::shared_ptr<const Image> image, const std::optional<Error>&, const std::string&, bool) {
            auto screen = weak.lock();
            if (!screen || !screen->mastheadView_) return;
            screen->mastheadView_->imageView()->setImage(image);
            screen->mastheadView_->hideActivityIndicator();
            screen->logExternalRowItemDisplay(screen->masthead_->externalRowLink(), "image", -1, -1);
        });
}

// A banner without an action address ignores taps and logs nothing. With one, the tap is logged
// even if no submitExternalLink hook is installed to open it.
void PeravoListController::mastHeadViewDidTap(VQUMastheadView&) {
    if (!masthead_ || !masthead_->actionURLString()) return;
    logExternalRowItemTap(masthead_->externalRowLink(), "card", -1, -1);
    if (const auto& submit = VQUInfoScreenHooks::current().submitExternalLink) submit(masthead_);
}

// Either pointer may be null when the caller wants only the other value.
void PeravoListController::getSelection(std::optional<IndexPath>* indexPath, Point* contentOffset) {
    const auto& table = groupedFlatTable();
    if (indexPath) *indexPath = table->indexPathForSelectedRow();
    if (contentOffset) *contentOffset = table->contentOffset();
}

void PeravoListController::setContentOffset(Point offset) { groupedFlatTable()->setContentOffset(offset, false); }
void PeravoListController::setTableHeaderView(ViewPtr view) { groupedFlatTable()->setTableHeaderView(std::move(view)); }
void PeravoListController::setTableFooterView(ViewPtr view) { groupedFlatTable()->setTableFooterView(std::move(view)); }

void PeravoListController::viewWillDisappear(bool animated) {
    // Pushing another page on top leaves the navigation controller in place, so the rows keep
    // their videos for the way back. Only a dismissal or removal from the navigation stack counts
    // as leaving.
    const bool leaving = isBeingDismissed() || !navigationController();
    if (leaving && Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad && itemList_ &&
        itemList_->contentType() == PeravoDataTypeVideo)
        clearVideos();
    InfoViewController::viewWillDisappear(animated);
}

// Sets a null item on the visible rows; cells that are not item rows, such as show-more, are
// passed over by the cast. Lists of another content type are left untouched.
void PeravoListController::clearVideos() {
    if (!itemList_ || itemList_->contentType() != PeravoDataTypeVideo || !hasGroupedFlatTable()) return;
    for (const auto& cell : groupedFlatTable()->visibleCells())
        if (auto row = std::dynamic_pointer_cast<VQUPeravoTableCell>(cell)) row->setItem(nullptr);
}

void PeravoListController::reloadWithItemList(std::shared_ptr<PeravoItemList> list) {
    // Cleared before setItemList, so that an empty answer now produces the message row.
    isDeferred_ = false;
    setItemList(std::move(list));
}

// In a list of lists, section 2 means the third sub-list; in any other list every section means
// the list itself. A section out of range also falls back to the whole list, which is how an empty
// list of lists still reaches its message row. The result is null without a list, or when the
// element is not an item list, so callers have to check it.
std::shared_ptr<PeravoItemList> PeravoListController::itemListAtIndexPath(const IndexPath& indexPath) const {
    if (itemList_ && itemList_->contentType() == PeravoDataTypeList && indexPath.section >= 0 &&
        std::size_t(indexPath.section) < itemList_->count())
        return std::dynamic_pointer_cast<PeravoItemList>(itemList_->objectAtIndex(std::size_t(indexPath.section)));
    return itemList_;
}

// Sections are keyed by their number as text, section 2 under "2". One that was never expanded has
// no entry and counts as collapsed.
bool PeravoListController::isSectionExpanded(long section) const {
    if (!sectionDictionary_) return false;
    auto found = sectionDictionary_->find(std::to_string(section));
    return found != sectionDictionary_->end() && found->second;
}

long PeravoListController::numberOfSectionsInTableView(TableView&) {
    if (!itemList_) return 0;
    if (!sectionDictionary_) sectionDictionary_.emplace();
    // An empty list of lists still gets one section, since the message row needs a section to sit
    // in.
    if (itemList_->contentType() == PeravoDataTypeList && itemList_->count() > 0) return long(itemList_->count());
    return 1;
}

// With 10 items a collapsed section has 4 rows, three items and show-more; with exactly 3 items it
// has 3 and no show-more. Expanded, the same 10 items give 10 rows, or 11 while the server has
// more. rowKind repeats this arithmetic, so the two have to change together.
long PeravoListController::numberOfRowsInSection(TableView&, long section) {
    auto list = itemListAtIndexPath({section, 0});
    const long n = list ? long(list->count()) : 0;
    if (list && n > 0) {
        if (isSectionExpanded(section)) return n + (list->moreAvailable() ? 1 : 0);
        return std::min(n, kCollapsedRows) + (n > kCollapsedRows ? 1 : 0);
    }
    return showNoResultsRow_ ? 1 : 0;
}

PeravoListController::RowKind PeravoListController::rowKind(const IndexPath& indexPath) const {
    auto list = itemListAtIndexPath(indexPath);
    const long n = list ? long(list->count()) : 0;
    const bool expanded = isSectionExpanded(indexPath.section);
    // A non-null list implies a non-null itemList_, since itemListAtIndexPath gets its result from
    // there; that makes the second test's dereference valid.
    if (!list || (n == 0 && itemList_->contentType() != PeravoDataTypeFeedback)) return RowKind::Empty;
    if (indexPath.row == n && expanded) return RowKind::ShowMore;
    // Collapsed with 10 items, rows 0 to 2 are items and row 3, equal to min(10, 3), is show-more.
    // With 2 items only rows 0 and 1 are asked for, so the row at the limit never comes up.
    if (expanded || indexPath.row != std::min(n, kCollapsedRows)) return RowKind::Item;
    return RowKind::ShowMore;
}

TableViewCellPtr PeravoListController::cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    TableViewCellPtr cell;
    switch (rowKind(indexPath)) {
    case RowKind::Empty: cell = emptyRow(tableView); break;
    case RowKind::ShowMore:
        cell = VQUDarkTableCell::reusableTableCellWithIdentifier(VQUDarkTableCell::kShowMoreCellIdentifier, tableView);
        break;
    case RowKind::Item: cell = itemRow(tableView, indexPath); break;
    }
    if (cell) listAddSeparator(*cell);
    return cell;
}

// Serves the empty list and also stands in when itemRow finds no item at its index. The alignment
// is set once on creation, while the text is set on each use because it depends on the screen's
// current title.
TableViewCellPtr PeravoListController::emptyRow(TableView& tableView) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(SimpleTableCell::reuseIdentifier());
    if (!cell) {
        cell = std::make_shared<SimpleTableCell>();
        cell->textLabel()->setTextAlignment(TextAlignment::Center);
    }
    std::string text;
    // An untitled screen gets the general message and the search page its own; other screens have
    // their title filled into the message.
    if (title().empty())
        text = VQULocalizedString::generalNoResultsTitleStringKey();
    else if (title() == VQULocalizedString::searchPageTitleStringKey())
        text = VQULocalizedString::searchNoSearchResults();
    else
        text = fillFormat(VQULocalizedString::listViewResultsEmptyMessageStringKey(), {title()});
    cell->textLabel()->setText(text);
    return cell;
}

TableViewCellPtr PeravoListController::itemRow(TableView& tableView, const IndexPath& indexPath) {
    auto list = itemListAtIndexPath(indexPath);
    auto item = list ? list->objectAtIndex(std::size_t(indexPath.row)) : nullptr;
    if (!item) return emptyRow(tableView);
    const std::uint64_t type = item->itemType();
    auto video = std::dynamic_pointer_cast<PeravoVideo>(item);
    // Each video keeps a row (and player) of its own. Other rows are looked up under the item's
    // own row class: a station shares its type with web sites but not their row.
    const std::string identifier = video ? video->url().value_or(VQUVideoTableCell::kClassName)
                                         : VQUPeravoTableCell::cellClassForItem(*item).value_or(VQUPeravoTableCell::kClassName);
    auto row = std::dynamic_pointer_cast<VQUPeravoTableCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!row) {
        auto self = std::static_pointer_cast<PeravoListController>(shared_from_this());
        // The host pointer shares ownership with the screen but points at its PeravoItemListHost
        // base.
        std::shared_ptr<PeravoItemListHost> host(self, this);
        row =
            video ? VQUVideoTableCell::initWithItemListHost(host, identifier) : VQUPeravoTableCell::makeCellForItem(*item, host);
    }
    row->setIndex(indexPath.row);
    row->setLogGAEventItemID(logPageItemID(), logPageItemIDType());
    // Every section that has a sub-list plays it as its playlist, the last one included.
    if (itemList_ && indexPath.section >= 0 && std::size_t(indexPath.section) < itemList_->count())
        if (auto sub = std::dynamic_pointer_cast<PeravoItemList>(itemList_->objectAtIndex(std::size_t(indexPath.section))))
            row->setItems(sub->array());
    // Set after the index, log id and playlist, so those already belong to this row's new item
    // when the row takes it. In a flat list the cast above fails and no playlist is set.
    row->setItem(item);
    if (auto track = std::dynamic_pointer_cast<VQUTrackTableCell>(row)) {
        track->setAutoplayPreview(autoplayPreviews_);
        // A track row can also be used for items of other types; popularity and the buy button are
        // set only for real tracks.
        if (type == PeravoDataTypeTrack) {
            track->setIsPopularityEnabled(isPopularitySupported_);
            track->setIsBuyButtonSupported(!hideITMSBuyButtons_);
        }
    }
    if (list->contentType() == PeravoDataTypeTrack && item->itemPresentation())
        row->itemPresentation() = *item->itemPresentation();
    return row;
}

// Has to choose by the same row kinds as cellForRowAtIndexPath, or cells would be laid out at
// another kind's height. Social posts are measured from their text at the table's current width;
// other items use the fixed height of their row class.
std::optional<double> PeravoListController::heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    switch (rowKind(indexPath)) {
    case RowKind::Empty: return SimpleTableCell::preferredHeight();
    case RowKind::ShowMore: return kShowMoreRowHeight;
    case RowKind::Item: break;
    }
    auto list = itemListAtIndexPath(indexPath);
    auto item = list ? list->objectAtIndex(std::size_t(indexPath.row)) : nullptr;
    if (auto post = std::dynamic_pointer_cast<PeravoSocial>(item))
        return VQUSocialTableCell::cellHeightForCellWidth(groupedFlatTable()->bounds().width(), post->text());
    if (!item) return VQUPeravoTableCell::preferredHeightForClass(VQUPeravoTableCell::kClassName);
    const auto rowClass = VQUPeravoTableCell::cellClassForItem(*item);
    // Web-site rows fit the plain row's height; a station's picture needs its row's own.
    if (item->itemType() == PeravoDataTypeWebsite && rowClass != VQUStationTableCell::kClassName)
        return VQUPeravoTableCell::preferredHeightForClass(VQUPeravoTableCell::kClassName);
    return VQUPeravoTableCell::preferredHeightForClass(rowClass.value_or(""));
}

// The list's own title wins over the generic one for its content type, and types outside the
// switch get no header. While the no-results message is up there are no headers at all.
std::optional<std::string> PeravoListController::headerTitleForSection(long section) const {
    if (!itemList_ || !itemList_->showListHeaders() || showNoResultsRow_) return std::nullopt;
    auto list = itemListAtIndexPath({section, 0});
    if (!list) return std::nullopt;
    if (list->title() && !list->title()->empty()) return list->title();
    switch (list->contentType()) {
    case PeravoDataTypeTrack:
        return isTextSearchResults_ ? VQULocalizedString::listViewSectionHeaderTitleTitlesStringKey()
                                    : VQULocalizedString::listViewSectionHeaderTitleSongsStringKey();
    case PeravoDataTypeArtist: return VQULocalizedString::listViewSectionHeaderTitleArtistsStringKey();
    case PeravoDataTypeAlbum: return VQULocalizedString::listViewSectionHeaderTitleAlbumsStringKey();
    case PeravoDataTypeUser: return VQULocalizedString::listViewSectionHeaderTitleUsersStringKey();
    case PeravoDataTypeLyricsMatch: return VQULocalizedString::listViewSectionHeaderTitleLyricsStringKey();
    case PeravoDataTypeWebsite: return VQULocalizedString::listViewSectionHeaderTitleSitesStringKey();
    default: return std::nullopt;
    }
}

// Gives zero height in exactly the cases where viewForHeaderInSection returns null, so no blank
// band is left above a section.
std::optional<double> PeravoListController::heightForHeaderInSection(TableView&, long section) {
    auto title = headerTitleForSection(section);
    return title && !title->empty() ? VQUTableSectionHeaderView::preferredHeight() : 0.0;
}

ViewPtr PeravoListController::viewForHeaderInSection(TableView& tableView, long section) {
    auto title = headerTitleForSection(section);
    if (!title || title->empty()) return nullptr;
    auto header = VQUTableSectionHeaderView::create(
        {0, 0, groupedFlatTable()->bounds().width(), VQUTableSectionHeaderView::preferredHeight()});
    header->setTitle(*title);
    (void)tableView;
    return header;
}

void PeravoListController::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    if (!itemList_ || itemList_->count() == 0) return;
    auto list = itemListAtIndexPath(indexPath);
    auto cell = groupedFlatTable()->gftCellForRowAtIndexPath(indexPath);
    switch (rowKind(indexPath)) {
    case RowKind::Item:
        if (auto row = std::dynamic_pointer_cast<VQUPeravoTableCell>(cell)) {
            // The screen's presentation is merged in first, so the press already runs with those
            // defaults.
            row->itemPresentation().combineWithDefaultPresentation(itemPresentation_);
            row->pressedCell(indexPath);
        }
        return;
    case RowKind::ShowMore: return tapShowMore(indexPath, list);
    case RowKind::Empty: return;
    }
}

void PeravoListController::tapShowMore(const IndexPath& indexPath, const std::shared_ptr<PeravoItemList>& list) {
    // One spinner serves the whole screen: while it is up, a further tap skips this block and goes
    // straight to a new page request.
    if (!moreProgress_) {
        auto row = std::dynamic_pointer_cast<VQUDarkTableCell>(groupedFlatTable()->gftCellForRowAtIndexPath(indexPath));
        auto spinner = std::make_shared<VQUBusyStateView::Spinner>();
        const Rect bounds = row ? row->bounds() : Rect{0, 0, 320, kShowMoreRowHeight};
        // The 30-point spinner sits 10 points from the right edge, centred vertically: in a row of
        // 320 by 43 its origin is 280, 6. The flexible margins keep it there when the row is
        // resized.
        spinner->setFrame({bounds.width() - 40, std::floor((bounds.height() - 30) / 2), 30, 30});
        spinner->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin |
                                     AutoresizingFlexibleBottomMargin);
        spinner->startAnimating();
        if (row) row->contentView()->addSubview(spinner);
        moreProgress_ = spinner;
        moreProgressRow_ = row;
        if (!sectionDictionary_) sectionDictionary_.emplace();
        (*sectionDictionary_)[std::to_string(indexPath.section)] = true;
    }
    // At most one page request is current. grabberFinished compares against moreGrabber_, so a
    // late answer from the replaced request adds no page.
    if (moreGrabber_) moreGrabber_->cancel();
    auto self = std::static_pointer_cast<PeravoListController>(shared_from_this());
    moreGrabber_ = list ? list->getNextPageFromCaller(std::shared_ptr<PeravoGrabberDelegate>(self, this)) : nullptr;
    // No next page: no answer will come to take the spinner away.
    if (!moreGrabber_) removeMoreProgress();
    clearSelection();
    reloadPending_ = true;
    // Cancelling first leaves a single timer, so a second tap restarts the delay. When it fires
    // before the page arrives, the section still opens with the items already loaded: 10 items go
    // from three shown to all ten.
    RunLoop::main().cancelPerforms(&reloadPending_);
    RunLoop::main().schedule(
        kPendingReloadDelay, [this] { reloadDataIfNeeded(); }, 0, &reloadPending_);
}

// The flag is checked again because grabberFinished clears it without removing the timer; the late
// timer then does nothing.
void PeravoListController::reloadDataIfNeeded() {
    if (!reloadPending_) return;
    reloadPending_ = false;
    if (hasGroupedFlatTable()) groupedFlatTable()->reloadData();
}

// May be called when no spinner is up. Resetting moreProgress_ is what allows the next tap to make
// a new one.
void PeravoListController::removeMoreProgress() {
    if (moreProgress_) moreProgress_->removeFromSuperview();
    moreProgress_.reset();
    moreProgressRow_.reset();
}

void PeravoListController::grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) {
    reloadPending_ = false;
    // Answers from a request that is no longer the current one stop here and leave the spinner to
    // its successor.
    if (!grabber || grabber != moreGrabber_) return;
    if (const auto& data = grabber->result(); data && itemList_) {
        // A list of lists files the page under the sub-list of its content type.
        const bool added = itemList_->addPageFromData(data);
        if (added) {
            // The cache sees the new items before the reload builds rows for them.
            listCacheLibraryItems(itemList_);
            if (hasGroupedFlatTable()) groupedFlatTable()->reloadData();
        }
    }
    // Reached without a usable page too, so a failed request also takes the spinner away and
    // leaves show-more ready for another tap.
    moreGrabber_.reset();
    removeMoreProgress();
}

// A null list is simply left out. Expanded sections, the masthead and the row options are not
// written here, so a restored screen starts with their defaults.
void PeravoListController::encodeWithCoder(KeyedArchiver& coder) {
    InfoViewController::encodeWithCoder(coder);
    if (itemList_) coder.encodeObject(itemList_, kListItemsKey);
    coder.encodeString(logItemId_, kListLogItemIdKey);
    coder.encodeBool(exposeUserRenditions_, kListExposeUserRenditionsKey);
}

void PeravoListController::initWithCoder(KeyedUnarchiver& coder) {
    InfoViewController::initWithCoder(coder);
    logItemId_ = coder.decodeString(kListLogItemIdKey);
    exposeUserRenditions_ = coder.decodeBool(kListExposeUserRenditionsKey);
    // Comes last because this overload passes on the exposeUserRenditions_ decoded just above;
    // setItemList also rebuilds the row height and message flag, which are not archived.
    setItemList(coder.decodeObjectOfClass<PeravoItemList>(kListItemsKey));
}

void PeravoListController::handleLocationNotificationWithQuery(const PeravoQuery* query) {
    if (!query) return;
    auto& mutableQuery = const_cast<PeravoQuery&>(*query);
    // Compares by identity: only the query whose result object is the list on this screen may move
    // its map location, not one with equal contents.
    if (mutableQuery.readResults() != itemList_) return;
    setMapLocation({query->location().first, query->location().second}, query->locationString());
}

// Targets ads by the last item stored in the user defaults, not by the list on screen. The stored
// type becomes the key and the id its value, so "track" and "42" give one pair; if either is
// missing or empty there are no targets.
VQUAdHost::Targets PeravoListController::adTargets() const {
    VQUAdHost::Targets targets;
    auto& defaults = UserDefaults::standardUserDefaults();
    const auto type = defaults.stringForKey("last_item_type");
    const auto id = defaults.stringForKey("last_item_id");
    if (type && id && !type->empty() && !id->empty()) targets.emplace_back(*type, Value(*id));
    return targets;
}
