/*
 * Turns one list content into a card's rows: an optional masthead, the items, an optional row that
 * asks for more and an optional footer. Row class, height and preparation are answered from the
 * same row map, built by listRowsOf(); item rows go to a presenter chosen by card type and variant
 * and cached by type. Items come from the content or, on first use, from the list carried by the
 * opening page. Paging runs from loadMoreItems() to answerMoreItems(), tied together by a token in
 * approvedURLs_. install() has to run before these classes can be made by name.
 */
#include "Classes/cardkinds/lists/VQUListCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/lists/VQFListCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUArtistListCardIconArtistAgeBioVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUArtistListCardSmallIconArtistPresenter.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cardkinds/lists/VQUMoreItemsCardRow.h"
#include "Classes/cardkinds/lists/VQUTopSongListPresenter.h"
#include "Classes/cardkinds/lists/VQUTrackListCardNumberPlayTrackArtistVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUTrackListCardSmalliconTrackArtistVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUVideoListPresenter.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

bool listHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The presenter class of a card type and layout variant.
std::string presenterClassName(VQFCardType type, VQFCardTypeVariant variant) {
    // Types 45 and 49, 46 and 50, and 47 and 51 share their variants pairwise. A variant that its
    // type doesn't list breaks out to the plain list presenter: type 49 with variant 3 gets the
    // numbered track rows, with variant 2 the plain ones.
    switch (type) {
    case 32: return "VQUVideoListPresenter";
    case 35: return "VQUTopSongListPresenter";
    case 45:
    case 49:
        if (variant == 1) return VQUTrackListCardSmalliconTrackArtistVariantPresenter::kClassName;
        if (variant == 3) return "VQUTrackListCardNumberPlayTrackArtistVariantPresenter";
        if (variant == 4 || variant == 5) return "VQUTopSongListPresenter";
        break;
    case 46:
    case 50:
        if (variant == 9) return "VQUArtistListCardSmallIconArtistPresenter";
        if (variant == 8) return "VQUArtistListCardIconArtistAgeBioVariantPresenter";
        if (variant == 7) return "VQUArtistListCardIconArtistAgeVariantPresenter";
        break;
    case 47:
    case 51:
        if (variant == 13) return "VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter";
        if (variant == 12) return "VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter";
        if (variant == 11) return "VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter";
        break;
    default: break;
    }
    return VQUListCardPresenter::kClassName;
}

// A list page's content type by the card's list data type.
std::uint64_t contentTypeOf(std::uint64_t dataType) {
    // The two numberings part after 2: data type 4 becomes content type 5 and 7 becomes 3. Any
    // value not listed gives 0.
    switch (dataType) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 5;
    case 7: return 3;
    default: return 0;
    }
}

void applyDefaultSeparator(VQUCardRowSeparatorConfiguration& separator, const platform::ColorPtr& color) {
    separator.separatorStyle = 1;
    separator.separatorColor = color;
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
}

// The list's rows with each question asked of the list once: the row questions come for every row
// of every card on each page update.
struct ListRows {
    bool masthead = false, more = false, footer = false;
    // items counts the whole list, shown those that get a row. They differ only on a generic items
    // card whose display limit is below its item count.
    long items = 0, shown = 0;
    // With a masthead, 5 shown items and a footer this gives 7 rows: 0 is the masthead, 1 to 5 are
    // items and 6 is the footer.
    long count() const { return shown + (masthead ? 1 : 0) + (more ? 1 : 0) + (footer ? 1 : 0); }
    bool isMasthead(long row) const { return masthead && row == 0; }
    // Counting from items rather than shown works because this row exists only on cards that show
    // their whole list. 20 items without a masthead put it at row 20.
    bool isMore(long row) const { return more && row == items + (masthead ? 1 : 0); }
    bool isFooter(long row) const { return footer && row == count() - 1; }
};

// The result is a snapshot that goes stale as soon as the items, the total or the content change,
// so callers build a new one for each question instead of keeping it.
ListRows listRowsOf(VQUListCardController& list) {
    ListRows rows;
    rows.shown = list.isCardGenericItemsCard() ? list.itemToShow() : long(list.items().size());
    rows.items = long(list.items().size());
    rows.masthead = list.hasMiniMastheadRow();
    rows.more = list.hasMoreItemsRow();
    rows.footer = list.hasContentTitleSubtitleRow();
    return rows;
}

} // namespace

// The content has been moved into the base by the time list_ is set, so the cast reads
// contentDataSource() and not the parameter. list_ stays null for content of another kind.
VQUListCardController::VQUListCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)), list_(dynamic_cast<VQFListCardContentDataSource*>(contentDataSource().get())) {
    updateLoggingParameters();
}

void VQUListCardController::setCardContentDataSource(std::shared_ptr<VQFCardContentDataSource> contentDataSource) {
    // list_ is a plain pointer into content that the base class owns, so it must change together
    // with it. It is taken first because the next line moves the parameter away.
    list_ = dynamic_cast<VQFListCardContentDataSource*>(contentDataSource.get());
    VQUCardController::setCardContentDataSource(std::move(contentDataSource));
    // The playlists are made from the new items when a row is next prepared or picked, not for
    // every card a refresh counts: the old items go now.
    playlistSources_.clear();
    // Clearing the sources is not enough by itself. If the new list is empty it equals the fresh
    // empty source, cardPresenterForCardType() sees no change, and a presenter would keep playing
    // from the old list.
    for (const auto& [type, presenter] : cardTypeToPresenterMap_)
        if (presenter) presenter->setCompletePlaylist({});
}

// Presenters are looked up by name, so each variant class that presenterClassName() can return
// needs its registration here or in one of the two helpers called at the end.
void VQUListCardController::install() {
    VQFCardContentDataSourceRegistry::registerClass(VQFListCardContentDataSource::kClassName,
                                                    [] { return std::make_shared<VQFListCardContentDataSource>(); });
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // The controller is built around list content, so any other kind gets no controller at
            // all.
            if (!std::dynamic_pointer_cast<VQFListCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUListCardController>(content);
        });
    // Presenters receive the card as a weak pointer: the card owns them through its presenter map,
    // and a strong pointer back would keep both alive for good.
    VQUListCardPresenter::registerPresenterClass(
        VQUTrackListCardSmalliconTrackArtistVariantPresenter::kClassName,
        [](const std::weak_ptr<VQUListCardController>& parent) -> std::shared_ptr<VQUListCardPresenter> {
            return std::make_shared<VQUTrackListCardSmalliconTrackArtistVariantPresenter>(parent);
        });
    installTrackAndArtistPresenters();
    installCompactAlbumAndArtistPresenters();
}

void VQUListCardController::installCompactAlbumAndArtistPresenters() {
    using Parent = std::weak_ptr<VQUListCardController>;
    VQUListCardPresenter::registerPresenterClass(
        VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter::kClassName,
        [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
            return std::make_shared<VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter>(parent);
        });
    VQUListCardPresenter::registerPresenterClass(
        VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter::kClassName,
        [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
            return std::make_shared<VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter>(parent);
        });
    VQUListCardPresenter::registerPresenterClass(
        VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter::kClassName,
        [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
            return std::make_shared<VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter>(parent);
        });
    VQUListCardPresenter::registerPresenterClass(VQUArtistListCardSmallIconArtistPresenter::kClassName,
                                                 [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
                                                     return std::make_shared<VQUArtistListCardSmallIconArtistPresenter>(parent);
                                                 });
}

void VQUListCardController::installTrackAndArtistPresenters() {
    using Parent = std::weak_ptr<VQUListCardController>;
    VQUListCardPresenter::registerPresenterClass(VQUTopSongListPresenter::kClassName,
                                                 [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
                                                     // The small preview icon only on custom track cards of that variant.
                                                     auto card = parent.lock();
                                                     // Variants 4 and 5 of the custom track cards both
                                                     // lead to this presenter, but only 5 asks for the
                                                     // small icon. Card type 35 gets the normal one
                                                     // whatever its variant.
                                                     const bool small = card && card->cardType() != 35 && card->listContent() &&
                                                                        card->listContent()->cardTypeVariant() == 5;
                                                     return std::make_shared<VQUTopSongListPresenter>(parent, small);
                                                 });
    VQUListCardPresenter::registerPresenterClass(
        VQUTrackListCardNumberPlayTrackArtistVariantPresenter::kClassName,
        [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
            auto card = parent.lock();
            // Decided once, from the items present when the presenter is made; items paged in
            // later don't change it. Calling items() here can also load the carried list, which is
            // why row questions fetch the presenter before the item.
            const bool play = card && VQUTrackListCardNumberPlayTrackArtistVariantPresenter::anyItemHasPreview(card->items());
            return std::make_shared<VQUTrackListCardNumberPlayTrackArtistVariantPresenter>(parent, play);
        });
    VQUListCardPresenter::registerPresenterClass(VQUArtistListCardIconArtistAgeVariantPresenter::kClassName,
                                                 [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
                                                     return std::make_shared<VQUArtistListCardIconArtistAgeVariantPresenter>(
                                                         parent);
                                                 });
    VQUListCardPresenter::registerPresenterClass(
        VQUVideoListPresenter::kClassName,
        [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> { return VQUVideoListPresenter::create(parent); });
    VQUListCardPresenter::registerPresenterClass(VQUArtistListCardIconArtistAgeBioVariantPresenter::kClassName,
                                                 [](const Parent& parent) -> std::shared_ptr<VQUListCardPresenter> {
                                                     return std::make_shared<VQUArtistListCardIconArtistAgeBioVariantPresenter>(
                                                         parent);
                                                 });
}

std::shared_ptr<VQFListCardContentDataSource> VQUListCardController::listContent() const {
    auto* list = listContentInPlace();
    // Shares ownership with the content data source while pointing at the list type, so the caller
    // keeps the content alive without another dynamic cast.
    return list ? std::shared_ptr<VQFListCardContentDataSource>(contentDataSource(), list) : nullptr;
}

// Row questions ask for the list content many times a refresh: they read it without taking a share.
VQFListCardContentDataSource* VQUListCardController::listContentInPlace() const { return list_; }

// Without content the type is 0, which lands in the default case of the switches on it.
VQFCardType VQUListCardController::cardType() const { return contentDataSource() ? contentDataSource()->cardType() : 0; }

void VQUListCardController::updateLoggingParameters() {
    // Only the custom types 45 to 47 and 49 to 51 name a title and a footer here; the others leave
    // those two names untouched.
    switch (cardType()) {
    case 34: itemRowName_ = "recommendedSongsTrack"; break;
    case 32: itemRowName_ = "videoItem"; break;
    case 30:
    case 31: itemRowName_ = "albumAlbum"; break;
    case 36: itemRowName_ = "multipleArtistArtist"; break;
    case 35: itemRowName_ = "topSongsTrack"; break;
    case 33: itemRowName_ = "similarArtistsArtist"; break;
    case 46:
    case 50: itemRowName_ = "customArtistRow", titleName_ = "customArtistsTitle", footerName_ = "customArtistsFooter"; break;
    case 45:
    case 49: itemRowName_ = "customTrackRow", titleName_ = "customTracksTitle", footerName_ = "customTracksFooter"; break;
    case 47:
    case 51: itemRowName_ = "customAlbumRow", titleName_ = "customAlbumsTitle", footerName_ = "customAlbumsFooter"; break;
    default: itemRowName_ = "recommendedSongsTrack"; break;
    }
}

std::optional<std::string> VQUListCardController::retrieveMoreItemsServerMethodName() const {
    // Types not listed, the custom cards among them, have no server method and can page only
    // through the content's own list update URL.
    switch (cardType()) {
    case 30: return "getAlbumList";
    case 31: return "getAlbumAppearances";
    case 32: return "getVideoList";
    case 33: return "getSimilarArtistList";
    case 34: return "getRecommendedTrackList";
    case 35: return "getTopTrackList";
    default: return std::nullopt;
    }
}

// Finds or makes the presenter, then brings its playlist up to date. Row questions that play
// nothing use presenterInPlace() and skip this work.
std::shared_ptr<VQUListCardPresenter> VQUListCardController::cardPresenterForCardType(VQFCardType type) {
    const auto& presenter = presenterInPlace(type);
    const Items& current = items();
    auto& source = playlistSources_[type];
    // Compares the item pointers in order, not what the items hold. Added or replaced items
    // rebuild the playlist; an unchanged list costs one comparison.
    if (source != current) {
        VQUListCardPresenter::Items playlist;
        // Only tracks and videos can be played: 3 tracks and an album give a playlist of 3, so its
        // positions need not match the row numbers.
        for (const auto& item : current)
            if (dynamic_cast<const PeravoTrack*>(item.get()) || dynamic_cast<const PeravoVideo*>(item.get()))
                playlist.push_back(item);
        presenter->setCompletePlaylist(std::move(playlist));
        source = current;
    }
    return presenter;
}

const std::shared_ptr<VQUListCardPresenter>& VQUListCardController::presenterInPlace(VQFCardType type) {
    auto& presenter = cardTypeToPresenterMap_[type];
    // Made on first use and then kept for the type. The variant and the buy button setting are
    // read at this point only, so later changes to them don't reach an existing presenter.
    if (!presenter) {
        const auto content = listContent();
        presenter =
            VQUListCardPresenter::presenterWithClassName(presenterClassName(type, content ? content->cardTypeVariant() : 0),
                                                         std::static_pointer_cast<VQUListCardController>(shared_from_this()));
        const auto showBuy = content ? content->sharedObjectForKey("show_buy") : VQFPageObject();
        bool shared = false;
        if (const auto* value = std::any_cast<platform::Value>(&showBuy)) shared = value->boolValue();
        // Either source is enough: a page value of false does not hide the button when the card's
        // own setting is true, which is that setting's default.
        presenter->setShowBuyButton(shared || (content && content->showBuyButton()));
    }
    return presenter;
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUListCardController::playlistItems() {
    std::vector<std::shared_ptr<VQDPlaylistItem>> out;
    // Items that are neither track nor video are skipped, so the result can be shorter than the
    // list.
    for (const auto& item : items()) {
        if (std::dynamic_pointer_cast<PeravoTrack>(item))
            out.push_back(VQDPlaylistItem::initWithItem(item));
        else if (std::dynamic_pointer_cast<PeravoVideo>(item))
            out.push_back(VQDPlaylistItem::initWithItemType(3, item));
    }
    return out;
}

// Items.

const VQUListCardController::Items& VQUListCardController::items() {
    // The method returns a reference, so the empty list handed out for missing content has to
    // outlive the call.
    static const Items kNoItems;
    auto* content = listContentInPlace();
    if (!content) return kNoItems;
    // An empty list counts as loaded too, so the page is asked at most once until the content is
    // replaced.
    if (content->items()) return *content->items();
    // The list came with the page that opened this one.
    const auto carried = content->sharedObjectForKey("detail_list");
    std::optional<Items> previous;
    std::uint64_t total = 0;
    // The page can carry the list in two shapes: with a total of its own, which may exceed the
    // items at hand, or as a bare item list.
    if (auto list = VQFPageObjectAs<VQFDataObjectList>(carried)) {
        total = list->totalCount();
        Items found;
        // The data objects are either a plain array, from which anything that isn't an item is
        // dropped, or an item list taken whole.
        if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list->dataObjects()))
            for (const auto& object : *array)
                if (auto item = std::dynamic_pointer_cast<PeravoItem>(object)) found.push_back(std::move(item));
        if (const auto* itemList = std::get_if<std::shared_ptr<PeravoItemList>>(&list->dataObjects()); itemList && *itemList)
            found = (*itemList)->array();
        previous = std::move(found);
    } else if (auto itemList = VQFPageObjectAs<PeravoItemList>(carried)) {
        previous = itemList->array();
        // A bare list is taken as complete. Its total equals its size, so no more-items row
        // appears.
        total = itemList->array().size();
    }
    // With nothing carried, previous is none and setItems() stores an empty list. That makes the
    // dereference in the return below valid and keeps the lookup from being repeated.
    content->setItems(previous);
    content->setTotalItemCount(total);
    return *content->items();
}

// Loading the items can also set the total, so items() is called first; otherwise the first answer
// could be 0 for a list that is about to arrive.
std::uint64_t VQUListCardController::totalItemCount() {
    (void)items();
    const auto* content = listContentInPlace();
    return content ? content->totalItemCount() : 0;
}

// Row model.

bool VQUListCardController::isCardGenericItemsCard() const {
    const auto type = cardType();
    // Types 49 to 51 share presenters and log names with 45 to 47 but fall outside this range:
    // they have no display limit or masthead and can have a more-items row.
    return type >= 45 && type <= 48;
}

long VQUListCardController::itemToShow() {
    const long count = long(items().size());
    const auto* content = listContentInPlace();
    if (!content || content->numberOfItemsToDisplay() == -1) return count;
    // The limit is held between 0 and the item count. With 10 items a limit of 3 shows 3, a limit
    // of 20 shows 10, and a negative one other than -1 shows none.
    return std::min<long>(count, std::max<std::int64_t>(0, content->numberOfItemsToDisplay()));
}

bool VQUListCardController::hasMiniMastheadRow() const {
    const auto* content = listContentInPlace();
    const auto& mini = content ? content->miniMastHead() : nullptr;
    // A picture with a zero side gets no row. The row's height is found by dividing by the width,
    // so a width of 0 must not get that far.
    return isCardGenericItemsCard() && mini && mini->image_height() != 0 && mini->image_width() != 0;
}

// 20 items out of a total of 50 give the row; 50 out of 50 do not. Generic items cards never page
// in place.
bool VQUListCardController::hasMoreItemsRow() { return !isCardGenericItemsCard() && items().size() < totalItemCount(); }

bool VQUListCardController::isMoreItemsRow(long row) { return listRowsOf(*this).isMore(row); }

bool VQUListCardController::hasContentTitleSubtitleRow() const {
    const auto* content = listContentInPlace();
    // Either text is enough for a footer row; the other label is then set to an empty string.
    return content && (listHasText(content->contentTitle()) || listHasText(content->contentSubtitle()));
}

long VQUListCardController::numberOfRows() { return listRowsOf(*this).count(); }

bool VQUListCardController::isContentTitleSubtitleRow(long row) { return listRowsOf(*this).isFooter(row); }

std::shared_ptr<PeravoItem> VQUListCardController::itemAtRow(long row) { return itemInPlaceAtRow(row); }

const std::shared_ptr<PeravoItem>& VQUListCardController::itemInPlaceAtRow(long row) {
    static const std::shared_ptr<PeravoItem> kNone;
    // The masthead pushes the items down by one, so row 1 is then item 0. Rule out the special
    // rows before asking: with 10 items limited to 3 and no masthead, the footer at row 3 would
    // yield item 3.
    const long index = row - (hasMiniMastheadRow() ? 1 : 0);
    const auto& list = items();
    return index >= 0 && index < long(list.size()) ? list[std::size_t(index)] : kNone;
}

std::shared_ptr<PeravoItem> VQUListCardController::logGAEventItemForRow(long row) const {
    const auto content = listContent();
    // The row indexes the items directly, without a masthead offset. Unlike items(), this const
    // method doesn't load a carried list and returns null until one has been set.
    if (!content || !content->items() || row < 0 || row >= long(content->items()->size())) return nullptr;
    return (*content->items())[std::size_t(row)];
}

// The card table's questions.

long VQUListCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                               const VQFCardIdentifierPtr&) {
    return numberOfRows();
}

const VQUCardRowClass* VQUListCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                 const VQFCardRowIdentifierPtr&,
                                                                                 const VQFCardIdentifierPtr&) {
    // Special rows are tested before items, in the same order as in the height question. The two
    // must agree on every row, or a row would get the height of another kind.
    const ListRows rows = listRowsOf(*this);
    if (rows.isMasthead(row)) return VQUListCardPresenter::rowClassNamed("VQUImageCardRow");
    if (rows.isMore(row)) return &cardRowClass<VQUMoreItemsCardRow>();
    if (rows.isFooter(row)) return &cardRowClass<VQUTitleSubtitleCardRow>();
    // The presenter first: finding it may fill the list the item is read from.
    const auto& presenter = presenterInPlace(cardType());
    const auto& item = itemInPlaceAtRow(row);
    return item && presenter ? presenter->rowClassForItem(item) : nullptr;
}

std::optional<double> VQUListCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                double rowWidth, Card) {
    const ListRows rows = listRowsOf(*this);
    if (rows.isMasthead(row)) {
        const auto& mini = listContent()->miniMastHead();
        // Scales the picture to the row's width: 640 by 320 in a row 320 wide gives 320 * 320 /
        // 640 = 160. The masthead test has already ruled out missing content and a zero width.
        return double(mini->image_height()) * rowWidth / double(mini->image_width());
    }
    if (rows.isMore(row)) return 44.0;
    if (rows.isFooter(row)) return VQUTitleSubtitleCardRow::estimatedHeight();
    // The presenter first: finding it may fill the list the item is read from.
    const auto& presenter = presenterInPlace(cardType());
    const auto& item = itemInPlaceAtRow(row);
    // A row with no item behind it collapses to height 0.
    return item && presenter ? presenter->rowHeightForItem(item) : 0.0;
}

bool VQUListCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long section, long rowIndex, Row,
                                                        Card) {
    const ListRows rows = listRowsOf(*this);
    if (rows.isMore(rowIndex)) {
        auto* more = dynamic_cast<VQUMoreItemsCardRow*>(&row);
        // The last card of the page pages in as soon as its more-items row is shown.
        if (cardPosition() == 2) {
            if (more) more->setState(VQUMoreItemsCardRow::StateLoading);
            // Showing the row again while a request is out does no harm, since loadMoreItems()
            // returns at once in that case.
            loadMoreItems();
        } else if (more) {
            more->setState(isLoadingItems_ ? VQUMoreItemsCardRow::StateLoading : VQUMoreItemsCardRow::StateIdle);
        }
        return true;
    }
    if (rows.isFooter(rowIndex)) {
        if (auto* footer = dynamic_cast<VQUTitleSubtitleCardRow*>(&row)) {
            // A footer row exists only when there is content with a title or a subtitle, so the
            // pointer is not tested again.
            const auto content = listContent();
            if (auto label = footer->titleLabel()) label->setText(content->contentTitle().value_or(""));
            if (auto label = footer->subtitleLabel()) label->setText(content->contentSubtitle().value_or(""));
        }
        return true;
    }
    if (rows.isMasthead(rowIndex)) return true;
    const long m = rows.masthead ? 1 : 0;
    // The presenter is given the item's position, not the table row: with a masthead, row 1 is
    // passed on as 0.
    if (auto item = itemAtRow(rowIndex); item && cardPresenter())
        cardPresenter()->prepareRowWithItem(item, row, section, rowIndex - m);
    return true;
}

bool VQUListCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    title.setAccessoryType(0);
    const auto content = listContent();
    const bool pageShare = content && content->sharedObjectForKey("page_share").has_value();
    // The share button takes precedence. The accessory that marks a tappable title appears only
    // when there is nothing to share and the content has a tap destination.
    if (pageShare || showShareButton_) {
        shareButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
        shareButton_->setImage(platform::Image::imageNamed("ToolbarActionButtonShare"), 0);
        // The card keeps the button, so the handler holds the card weakly; a strong pointer would
        // form a cycle that never frees either.
        std::weak_ptr<VQUCardController> weak = weak_from_this();
        shareButton_->addTarget(
            this,
            [weak](platform::Control&) {
                if (auto self = std::static_pointer_cast<VQUListCardController>(weak.lock())) self->shareButtonTapped();
            },
            platform::ControlEventTouchUpInside);
        shareButton_->setFrame({0, 0, 44, 44});
        title.setAccessoryView(shareButton_);
        logInternalRowItemDisplayWithType(std::string("share"));
    } else if (content && content->tapDestination()) {
        title.setAccessoryType(1);
    }
    return true;
}

// A page's share object, else the page's chart, goes to the share manager with where the tap
// came from.
void VQUListCardController::shareButtonTapped() {
    const auto content = listContent();
    const auto shared = content ? content->sharedObjectForKey("page_share") : VQFPageObject();
    // The cast gives null when the page has no share object or holds something other than a
    // dictionary; the chart is then used instead.
    const auto* object = std::any_cast<platform::Dictionary>(&shared);
    const auto chart = content ? VQFPageObjectAs<VQFChart>(content->sharedObjectForKey("chart")) : nullptr;
    if (!object && !chart) return;
    logInternalRowItemTapWithType(std::string("share"), std::string("share"));
    VQUCardPageHooks::ShareLoggingInfo info;
    info.pageName = logGAEventPageName();
    info.cardName = logGAEventCardName();
    info.positionOnPage = positionOnPage();
    info.useContext = useContext();
    info.tapSource = "share_icon";
    // The hooks are optional: when the one needed isn't set, the tap is logged and nothing opens.
    const auto& hooks = VQUCardPageHooks::current();
    if (object) {
        if (hooks.shareObject) hooks.shareObject(shareButton_, *object, true, info);
        return;
    }
    // The content can't be null here, because the chart was read from it.
    const auto& params = content->listUpdateURLParams();
    const auto genre = params.find("genre");
    // A genre that is missing or not text is handed over as an empty string.
    const std::string genreText = genre != params.end() && genre->second.isString() ? genre->second.string() : "";
    if (hooks.shareChart) hooks.shareChart(shareButton_, chart, genreText, true, info);
}

std::optional<bool> VQUListCardController::cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) {
    const auto content = listContent();
    return content && content->tapDestination();
}

bool VQUListCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    logInternalRowItemTapWithType(titleName_, std::nullopt);
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    takeToDetailsPage();
    return true;
}

std::optional<bool> VQUListCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                        Card) {
    // The row doesn't react to touch while a request is out.
    if (isMoreItemsRow(row)) return !isLoadingItems_;
    if (isContentTitleSubtitleRow(row)) return listContent()->tapDestination() != nullptr;
    return true;
}

bool VQUListCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                   Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    const auto content = listContent();
    // As in preparation, the special rows are ruled out first, so only a true item row reaches the
    // presenter. The masthead and footer tests succeed only with content present, which allows its
    // use without a null check.
    if (isMiniMastheadRow(row)) {
        const auto& link = content->tapDestination();
        logInternalRowItemTapWithType(std::string("customMiniMasthead"), link ? link->actionURLString() : std::nullopt);
        takeToDetailsPage();
    } else if (isMoreItemsRow(row)) {
        // The row shows its loading state before the request starts, and answerMoreItems() sets it
        // back to idle.
        setMoreItemsRowState(row, VQUMoreItemsCardRow::StateLoading);
        table.deselectCardRowAtIndexPath({section, row}, card, true);
        loadMoreItems();
    } else if (isContentTitleSubtitleRow(row)) {
        logInternalRowItemTapWithType(footerName_, std::nullopt);
        takeToDetailsPage();
    } else if (auto item = itemAtRow(row); item && cardPresenter()) {
        // Logging and selection both work with the item's position, while the visible row is
        // looked up by its table row, masthead included.
        const long index = row - (hasMiniMastheadRow() ? 1 : 0);
        cardPresenter()->logCardRowTapWithItem(item, index, itemRowName_);
        cardPresenter()->didSelectRowIndex(index, section, item, visibleCardRowForIndexPath({section, row}).get());
    }
    return true;
}

bool VQUListCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    if (isMiniMastheadRow(row))
        logInternalRowItemDisplayWithType(std::string("customMiniMasthead"));
    else if (isContentTitleSubtitleRow(row))
        logInternalRowItemDisplayWithType(footerName_);
    else if (!isMoreItemsRow(row))
        if (auto item = itemAtRow(row); item && cardPresenter())
            cardPresenter()->logCardRowDisplayWithItem(item, row - (hasMiniMastheadRow() ? 1 : 0), itemRowName_);
    return true;
}

bool VQUListCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration& separator,
                                                                   long, long row, Row, Card) {
    // With a masthead, it and the first item go without a separator. Otherwise row 0 alone does,
    // and only when the card has no title.
    if (hasMiniMastheadRow() ? row <= 1 : (row == 0 && !listContentInPlace()->title())) {
        separator.separatorStyle = 0;
        return true;
    }
    // The factory's colour of a fixed hex, asked once: every row of every card on each update wants it.
    if (!separatorColor_) separatorColor_ = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
    applyDefaultSeparator(separator, separatorColor_);
    return true;
}

void VQUListCardController::cardTitleWillAppear() {
    VQUCardController::cardTitleWillAppear();
    logInternalRowItemDisplayWithType(titleName_);
}

// The full list.

void VQUListCardController::takeToDetailsPage() {
    const auto content = listContent();
    // Without a tap destination this does nothing, so title, masthead and footer taps can call it
    // without a check of their own.
    if (!content || !content->tapDestination()) return;
    std::map<std::string, VQFPageObject> carried;
    // The page's local objects go in first, so the list and masthead added below win over entries
    // with the same keys.
    for (const auto& key : content->localObjectsKeys()) carried[key] = content->localObjectForKey(key);
    if (content->items()) {
        auto list = VQFDataObjectList::initWithPeravoItemList(
            PeravoItemList::initWithArrayContentType(*content->items(), contentTypeOf(content->dataType())));
        // The total travels with the items. items() reads this key and total back, so a list card
        // receiving it can tell whether more remain on the server.
        list->setTotalCount(content->totalItemCount());
        carried["detail_list"] = list;
    }
    if (content->mastHead()) carried["mast_head"] = std::static_pointer_cast<platform::Archivable>(content->mastHead());
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(content->tapDestination(), carried);
}

// Paging.

std::optional<std::string>
VQUListCardController::retrieveMoreItemsBaseURLForPeravoItem(const std::shared_ptr<PeravoItem>& item) const {
    const auto content = listContent();
    // A list update URL of the content's own comes before the method query built from the card
    // type and the item.
    if (content && listHasText(content->listUpdateURL()))
        return VQUPageManager::pageFetchURLWithTemplateURL(content->listUpdateURL(), content->listUpdateURLParams());
    if (!item) return std::nullopt;
    // The context item's type picks the parameter name; a type not listed leaves it empty, which
    // ends in no URL below.
    const char* key = item->itemType() == 3   ? "album_id"
                      : item->itemType() == 2 ? "artist_id"
                      : item->itemType() == 1 ? "track_id"
                                              : "";
    const auto method = retrieveMoreItemsServerMethodName();
    // All three parts are required. Card type 35 with an artist whose ID is 42 gives
    // "method=getTopTrackList&artist_id=42"; without an ID there is no URL.
    if (!listHasText(method) || !*key || !item->itemId()) return std::nullopt;
    // Item IDs are the server's, but they travel in a query: encoded.
    return "method=" + *method + "&" + key + "=" + stringByURLEncoding(*item->itemId());
}

void VQUListCardController::loadMoreItems() {
    auto presenter = cardPresenter();
    // One request at a time: isLoadingItems_ stays set until the answer or a cancel, so a second
    // tap can't fetch the same items twice.
    if (isLoadingItems_ || !presenter) return;
    isLoadingItems_ = true;
    const auto content = listContent();
    // The page's track is preferred as context, then its artist, then its album; the first one
    // found shapes the request.
    std::shared_ptr<PeravoItem> context = content->trackInContext(nullptr);
    if (!context) context = content->artistInContext(nullptr);
    if (!context) context = content->albumInContext(nullptr);
    const std::string base = retrieveMoreItemsBaseURLForPeravoItem(context).value_or("");
    // The running number makes each token unique. After a cancel and a retry with the same base,
    // the late first answer ends in "+0" and the new one in "+1", so they can't be confused.
    const std::string token = base + "+" + std::to_string(requestNumber_++);
    // Noted before the request goes out, so that an answer arriving during the call is already
    // recognised.
    approvedURLs_.insert(token);
    const std::uint64_t oldCount = items().size();
    // The answer may come after the card is gone; the weak pointer lets it be dropped instead of
    // keeping the card alive.
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    presenter->retrieveDataObjectListWithBaseURL(
        base, oldCount, kPageLength, [weak, token, oldCount](const std::optional<Items>& answer, std::uint64_t total) {
            if (auto self = std::static_pointer_cast<VQUListCardController>(weak.lock()))
                self->answerMoreItems(token, oldCount, answer, total);
        });
}

void VQUListCardController::cancelLoadMoreRequest() {
    isLoadingItems_ = false;
    // The request itself isn't stopped here. Without its token, its answer is turned away in
    // answerMoreItems().
    approvedURLs_.clear();
}

// Busy means a page of items is on its way or some presenter still has requests of its own
// pending.
bool VQUListCardController::isBusy() const {
    if (isLoadingItems_) return true;
    for (const auto& [type, presenter] : cardTypeToPresenterMap_)
        if (presenter->hasPendingRequests()) return true;
    return false;
}

void VQUListCardController::setMoreItemsRowState(long row, unsigned long state) {
    // Affects the row only while it is on screen. One that comes into view later gets its state in
    // cardTableViewPrepareCardRow().
    if (auto more = std::dynamic_pointer_cast<VQUMoreItemsCardRow>(visibleCardRowForIndexPath({0, row}))) more->setState(state);
}

// Only an answer still wanted touches the list (one cancelled since is dropped whole).
void VQUListCardController::answerMoreItems(const std::string& token, std::uint64_t, const std::optional<Items>& answer,
                                            std::uint64_t total) {
    // Erasing checks the token and uses it up in one step, so each request is answered at most
    // once.
    if (approvedURLs_.erase(token) == 0) return;
    isLoadingItems_ = false;
    const auto content = listContent();
    // The item count before the new ones are added is also the more-items row's index, since cards
    // with that row have no masthead: 20 items put it at row 20.
    const long h = long(items().size());
    // A failed or empty answer, or a stopped card, leaves the list and its total as they were. The
    // row turns idle again so that the user can retry.
    if (!answer || answer->empty() || isStopped()) {
        setMoreItemsRowState(h, VQUMoreItemsCardRow::StateIdle);
        return;
    }
    content->setTotalItemCount(total);
    setMoreItemsRowState(h, VQUMoreItemsCardRow::StateIdle);
    // Copied because the answer is only borrowed from the caller, while the closures below keep
    // their own items for as long as they need them.
    const Items added = *answer;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    // The first closure changes the data, the second makes the matching row changes and the last
    // reloads the visible rows. Data and rows must change by the same amount, or the table's row
    // count no longer fits its content.
    performBatchUpdatesWithDuration(
        0, [content, added] { content->addItems(added); },
        [weak, h, added] {
            auto self = std::static_pointer_cast<VQUListCardController>(weak.lock());
            if (!self) return;
            // Evaluated after the items were added. From 20 items with 10 new ones and a total of
            // 30, row 20 is deleted and rows 20 to 29 are inserted; with a total of 50 the
            // more-items row stays and moves to row 30.
            if (self->items().size() >= self->totalItemCount())
                self->deleteRowsWithIndexPaths({{0, h}}, platform::TableViewRowAnimation::Fade);
            std::vector<platform::IndexPath> inserted;
            for (long i = 0; i < long(added.size()); ++i) inserted.push_back({0, h + i});
            self->insertRowsWithIndexPaths(inserted, platform::TableViewRowAnimation::Middle);
            // The delegate is told the position of the first new item and how many were added.
            if (auto delegate = self->delegate_.lock()) delegate->moreItemsLoaded({std::uint64_t(h), added.size()});
        },
        [weak] {
            if (auto self = weak.lock())
                self->reloadRowsAtIndexPaths(self->visibleRowIndices(), platform::TableViewRowAnimation::None);
        });
}
