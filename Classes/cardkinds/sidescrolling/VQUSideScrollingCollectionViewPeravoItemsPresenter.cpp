/*
 * Shows albums, artists and tracks in one strip, with an extra tile at the end when the full list
 * is longer. visibleCount sets the border: an index below it is an item, an index from it on is
 * the view-all tile, and choosing a cell, filling it, showing it and tapping it all test against
 * it. Items are reached through objectAtIndex and then the virtual itemForIndex, so a subclass can
 * unwrap its elements there. Taps are logged through the card before a page opens, and the
 * complete list passes on the loaded items.
 */
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewPeravoItemsPresenter.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUArtistSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUTrackSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUViewAllSideScrollingCollectionViewCell.h"
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

// Missing and empty text are treated alike, so an empty URL never starts an image request.
bool peravoStripHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The placeholder is put in first, so a reused tile does not show the previous item's picture
// while the new one loads. It is also set as the fallback image, and it stays when there is no
// URL.
void peravoStripShowImage(VQUGenericSideScrollingCollectionViewCell& cell, const char* fallback,
                          const std::optional<std::string>& url, long width) {
    const auto& image = cell.itemImageView();
    auto placeholder = platform::Image::imageNamed(fallback);
    image->setImage(placeholder);
    image->setFallbackImage(placeholder);
    if (peravoStripHasText(url)) image->setImageURL(url, width);
}

void peravoStripShowTag(VQUGenericSideScrollingCollectionViewCell& cell, const PeravoItem& item) {
    // Written even without a tag, since a reused tile may still hold the tag of the item it showed
    // before.
    cell.tagLabel()->setText(item.tag() ? item.tag()->text().value_or("") : "");
}

template <typename Cell>
void peravoStripRegister(platform::CollectionView& view, const char* identifier) {
    view.registerCellFactory(identifier, [](platform::Rect frame) { return std::make_shared<Cell>(frame); });
}

} // namespace

VQUSideScrollingCollectionViewPeravoItemsPresenter::VQUSideScrollingCollectionViewPeravoItemsPresenter(
    const ContentPtr& contentDataSource, const ControllerPtr& cardController, const ViewControllerPtr& presentingViewController)
    : VQUSideScrollingCollectionViewDefaultPresenter(contentDataSource, cardController, presentingViewController) {
    // Read once, when the presenter is made; a later change of the content's value does not alter
    // the strip. Without content the member keeps its initial value, but visibleCount is 0 then
    // anyway.
    if (contentDataSource) numberOfCellsToDisplay_ = contentDataSource->numberOfItemsToDisplay();
}

void VQUSideScrollingCollectionViewPeravoItemsPresenter::install() {
    registerPresenterClass(kClassName, [](const ContentPtr& content, const ControllerPtr& card, const ViewControllerPtr& page) {
        return std::make_shared<VQUSideScrollingCollectionViewPeravoItemsPresenter>(content, card, page);
    });
}

// Analytics words.

std::string VQUSideScrollingCollectionViewPeravoItemsPresenter::cachedLogWord(LogWord word) const {
    auto content = contentDataSource();
    // The answer for content that is gone is not cached; it is given before the cache is touched.
    if (!content) return "";
    // One slot for each word, so asking for the title does not fix the body. An empty word is
    // cached too, because the test below is whether the slot is set, not whether it holds text.
    auto& cache = word == LogWord::Title ? logEventTitle_ : word == LogWord::Body ? logEventBody_ : logEventViewAll_;
    if (cache) return *cache;
    const std::string name = content->cardName().value_or("");
    const auto type = content->cardType();
    const char* title = "";
    const char* body = "";
    const char* viewAll = "";
    // The card name is tested before the type, so a card named "artist_albums" of type 52 gets the
    // album words, not the artist ones. A card that matches no branch gets empty words.
    if (name == "artist_albums" || name == "feed_artists_card") {
        title = "albumCardTitle", body = "albumCardAlbum", viewAll = "albumCardViewAll";
    } else if (name == "album_appearances") {
        title = "albumCardTitle", body = "albumCardAlbum", viewAll = "viewAll";
    } else if (type == 52) {
        title = "customArtistsTitle", body = "customArtistRow", viewAll = "viewAll";
    } else if (type == 53) {
        title = "customTracksTitle", body = "customTrackRow", viewAll = "viewAll";
    }
    cache = word == LogWord::Title ? title : word == LogWord::Body ? body : viewAll;
    return *cache;
}

std::string VQUSideScrollingCollectionViewPeravoItemsPresenter::logEventBody() const { return cachedLogWord(LogWord::Body); }
std::string VQUSideScrollingCollectionViewPeravoItemsPresenter::logEventTitle() const { return cachedLogWord(LogWord::Title); }
std::string VQUSideScrollingCollectionViewPeravoItemsPresenter::logEventViewAll() const {
    return cachedLogWord(LogWord::ViewAll);
}

// The title.

bool VQUSideScrollingCollectionViewPeravoItemsPresenter::isCardTitleTappable() const {
    auto content = contentDataSource();
    // Type 15 needs no destination because its title leads to the album list page, which
    // showCompleteList builds itself; other types are tappable only with a destination.
    return content && (content->cardType() == 15 || content->tapDestination());
}

std::optional<std::string> VQUSideScrollingCollectionViewPeravoItemsPresenter::showCompleteListDestinationString() const {
    auto content = contentDataSource();
    // This string goes into the tap log of the view-all tile; the page that opens is chosen
    // separately in showCompleteList.
    if (content && content->cardType() == 15) return "albumAppearances";
    return VQUSideScrollingCollectionViewDefaultPresenter::showCompleteListDestinationString();
}

platform::Size VQUSideScrollingCollectionViewPeravoItemsPresenter::cellContentSize() const {
    auto content = contentDataSource();
    // Only the height depends on the type: the width stays 122, which configureAlbumCell uses as
    // its image width.
    if (content && content->cardType() == 53) return {122, 208};
    return {122, 176};
}

// Items.

long VQUSideScrollingCollectionViewPeravoItemsPresenter::numberOfObjects() const {
    auto content = contentDataSource();
    if (!content || !content->items()) return 0;
    const auto& objects = content->items()->dataObjects();
    // The data comes in one of two forms, a plain array or a PeravoItemList. This count and
    // objectAtIndex must read the same forms, since the count is the bound for the index there. A
    // null list counts as 0.
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&objects)) return long(array->size());
    if (const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&objects); list && *list)
        return long((*list)->array().size());
    return 0;
}

std::shared_ptr<platform::Archivable> VQUSideScrollingCollectionViewPeravoItemsPresenter::objectAtIndex(long index) const {
    auto content = contentDataSource();
    // The bound comes from numberOfObjects, so the unchecked element access below stays inside
    // whichever form is held. The loaded length counts here, not the visible one, as the playlist
    // and the complete list also read items past the last tile.
    if (!content || !content->items() || index < 0 || index >= numberOfObjects()) return nullptr;
    const auto& objects = content->items()->dataObjects();
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&objects))
        return (*array)[std::size_t(index)];
    if (const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&objects); list && *list)
        return (*list)->array()[std::size_t(index)];
    return nullptr;
}

// Null for an element that is not a catalogue item. Callers must expect that, as such an element
// still takes up a tile and an index.
std::shared_ptr<PeravoItem> VQUSideScrollingCollectionViewPeravoItemsPresenter::itemForIndex(long index) const {
    return std::dynamic_pointer_cast<PeravoItem>(objectAtIndex(index));
}

std::shared_ptr<VQFAdTracking> VQUSideScrollingCollectionViewPeravoItemsPresenter::adForIndex(long) const {
    // The index plays no part: every tile of the strip reports the card's own ad.
    auto content = contentDataSource();
    return content ? content->cardAd() : nullptr;
}

long VQUSideScrollingCollectionViewPeravoItemsPresenter::visibleCount() const {
    // Limited by both the wanted number and what is loaded: 10 wanted with 4 loaded gives 4. The
    // outer max turns a negative number into 0, so the count can serve as an index border.
    return std::max<long>(0, std::min<long>(long(numberOfCellsToDisplay_), numberOfObjects()));
}

long VQUSideScrollingCollectionViewPeravoItemsPresenter::numberOfItems() const {
    auto content = contentDataSource();
    const long visible = visibleCount();
    const long total = content && content->items() ? long(content->items()->totalCount()) : 0;
    // One tile is added when the total exceeds what is visible. With 10 visible of 25 in total the
    // strip has 11 tiles, and index 10 is the view-all tile; with 10 of 10 there is no extra one.
    // With nothing visible but a positive total, the view-all tile stands alone at index 0.
    return visible + (visible < total ? 1 : 0);
}

// Cells.

void VQUSideScrollingCollectionViewPeravoItemsPresenter::registerCollectionViewCellClasses(platform::CollectionView& view) {
    // Each identifier returned by collectionViewCellReuseIdentifierForIndex must be registered
    // here, with a class that configureCollectionViewCell can fill under that identifier.
    peravoStripRegister<VQUGenericSideScrollingCollectionViewCell>(view, kAlbumCellIdentifier);
    peravoStripRegister<VQUArtistSideScrollingCollectionViewCell>(view, kArtistCellIdentifier);
    peravoStripRegister<VQUTrackSideScrollingCollectionViewCell>(view, kTrackCellIdentifier);
    peravoStripRegister<VQUViewAllSideScrollingCollectionViewCell>(view, kViewAllCellIdentifier);
}

// An item of a kind the strip does not show gets a plain tile left empty.
std::string VQUSideScrollingCollectionViewPeravoItemsPresenter::collectionViewCellReuseIdentifierForIndex(long index) {
    // Tested before the item is looked up, because loaded items may exist past the border: with 10
    // visible of 25 loaded, index 10 does have an item but must still get the view-all cell.
    if (index >= visibleCount()) return kViewAllCellIdentifier;
    const auto item = itemForIndex(index);
    if (std::dynamic_pointer_cast<PeravoArtist>(item)) return kArtistCellIdentifier;
    if (std::dynamic_pointer_cast<PeravoTrack>(item)) return kTrackCellIdentifier;
    return kAlbumCellIdentifier;
}

// A card that is gone or a tile of another class is left unfilled.
void VQUSideScrollingCollectionViewPeravoItemsPresenter::configureCollectionViewCell(long index,
                                                                                     platform::CollectionViewCell& cell) {
    auto* tile = dynamic_cast<VQUGenericSideScrollingCollectionViewCell*>(&cell);
    // The view-all tile is not filled from an item, so it leaves here too.
    if (!contentDataSource() || !tile || index >= visibleCount()) return;
    const auto item = itemForIndex(index);
    // Set back for each item because tiles are reused: an artist raises the limit to 3 and a
    // tagged track lowers it to 1. It must stay ahead of the branches, which would otherwise lose
    // their own value.
    tile->titleLabel()->setNumberOfLines(2);
    if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item)) {
        configureAlbumCell(*tile, *album);
    } else if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(item)) {
        configureArtistCell(*tile, *artist);
    } else if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) {
        // Only the track cell has the play and store buttons, so a track in any other tile is not
        // filled in.
        if (auto* trackTile = dynamic_cast<VQUTrackSideScrollingCollectionViewCell*>(tile))
            configureTrackCell(*trackTile, track, index);
    } else {
        // Clears picture and texts, so that a reused tile does not go on showing the item it held
        // before.
        tile->itemImageView()->setImage(nullptr);
        for (const auto& label : {tile->titleLabel(), tile->subtitleLabel(), tile->tagLabel()}) label->setText("");
    }
    tile->setNeedsLayout();
}

void VQUSideScrollingCollectionViewPeravoItemsPresenter::configureAlbumCell(VQUGenericSideScrollingCollectionViewCell& cell,
                                                                            const PeravoAlbum& album) {
    // The width comes from the virtual cellContentSize, so a subclass with tiles of another width
    // requests images to match.
    peravoStripShowImage(cell, "ios7_no-album-art-cardalbum", album.albumImageUrl(), long(cellContentSize().width));
    cell.titleLabel()->setText(album.name().value_or(""));
    cell.subtitleLabel()->setText(peravoStripHasText(album.releaseDate()) ? yearStringFromDateString(*album.releaseDate()) : "");
    peravoStripShowTag(cell, album);
}

void VQUSideScrollingCollectionViewPeravoItemsPresenter::configureArtistCell(VQUGenericSideScrollingCollectionViewCell& cell,
                                                                             const PeravoArtist& artist) {
    peravoStripShowImage(cell, "ios7_no-artist-image-big-cardartist-big", artist.primaryImage(),
                         long(VQUArtistSideScrollingCollectionViewCell::kArtistImageSide));
    // Replaces the limit of 2 that configureCollectionViewCell has just set.
    cell.titleLabel()->setNumberOfLines(3);
    cell.titleLabel()->setText(artist.name().value_or(""));
    const std::string age = std::to_string(artist.age());
    // A living artist shows only the age, such as "42". Otherwise the years come first: with 1935
    // and 1977 as the years and 42 as the age, the text is "(1935-1977)", the localized age word,
    // then "42". A missing date goes to the year helper as an empty string.
    cell.subtitleLabel()->setText(artist.isAlive() ? age
                                                   : "(" + yearStringFromDateString(artist.startDate().value_or("")) + "-" +
                                                         yearStringFromDateString(artist.endDate().value_or("")) + ") " +
                                                         VQULocalizedString::artistPageArtistAge() + " " + age);
    peravoStripShowTag(cell, artist);
}

void VQUSideScrollingCollectionViewPeravoItemsPresenter::configureTrackCell(VQUTrackSideScrollingCollectionViewCell& cell,
                                                                            const std::shared_ptr<PeravoTrack>& track,
                                                                            long index) {
    // The album picture is preferred, and an empty address counts as missing, so the artist
    // picture can step in. With neither, the album placeholder stays.
    const auto image = peravoStripHasText(track->albumImageUrl()) ? track->albumImageUrl() : track->artistImageUrl();
    peravoStripShowImage(cell, "ios7_no-album-art-cardalbum", image, 122);
    if (const auto& button = cell.playButton()) {
        VQDPlayerPlayPauseButtonInterface::Items playlist;
        // Takes all loaded items, not just the visible ones: 10 tiles over 25 loaded items give a
        // playlist of up to 25. Elements without a catalogue item are skipped, so positions in the
        // playlist may differ from tile indexes.
        for (long i = 0, count = numberOfObjects(); i < count; ++i)
            if (auto item = itemForIndex(i)) playlist.push_back(std::move(item));
        auto card = cardController();
        auto cardContent = card ? card->contentDataSource() : nullptr;
        // The title comes from the card's content and is left out when the card is gone; the track
        // and playlist are set either way.
        button->setItem(track, playlist, cardContent ? cardContent->title() : std::nullopt);
    }
    cell.titleLabel()->setText(track->title().value_or(""));
    cell.subtitleLabel()->setText(track->artistDisplayName().value_or(""));
    cell.tagLabel()->setText("");
    if (track->tag()) {
        // A tagged title is cut to one line; an untagged one keeps the 2 lines set earlier.
        cell.titleLabel()->setNumberOfLines(1);
        peravoStripShowTag(cell, *track);
    }
    // The store button asks this presenter once, whatever tiles it served before.
    const auto& buyButton = cell.buyButton();
    // The index is kept on the tile rather than captured by the handler, so a tap uses the value
    // from the latest fill.
    cell.setBuyButtonItemIndex(index);
    // Filling the same tile again would otherwise add a second handler for this presenter, and one
    // tap would be logged twice.
    buyButton->removeTarget(this, platform::ControlEventTouchUpInside);
    // Held weakly because the handler is stored in the tile's own button: a shared pointer there
    // would form a cycle and keep the tile alive.
    std::weak_ptr<VQUTrackSideScrollingCollectionViewCell> weakCell =
        std::static_pointer_cast<VQUTrackSideScrollingCollectionViewCell>(cell.shared_from_this());
    buyButton->addTarget(
        this,
        [weakCell](platform::Control&) {
            auto tile = weakCell.lock();
            // The presenter is found through the tile at the time of the tap, not captured, so the
            // handler never uses a presenter that has been destroyed. If the tile or its presenter
            // is gone, the tap does nothing.
            auto owner =
                tile ? std::dynamic_pointer_cast<VQUSideScrollingCollectionViewPeravoItemsPresenter>(tile->presenter()) : nullptr;
            if (owner) owner->buy(tile->buyButtonItemIndex());
        },
        platform::ControlEventTouchUpInside);
    const auto state = cell.playButton() ? cell.playButton()->state() : 0;
    if (state == 4 || state == 5) buyButton->setAlpha(0);
    if (auto card = cardController(); card && peravoStripHasText(track->itmsUrl()))
        card->logInternalRowItemDisplayWithType(std::string("buy"), track->itemId(), index,
                                                platform::Dictionary{{"buyStoreName", platform::Value("iTunes")}});
}

void VQUSideScrollingCollectionViewPeravoItemsPresenter::buy(long index) {
    auto track = std::dynamic_pointer_cast<PeravoTrack>(itemForIndex(index));
    auto card = cardController();
    // A track without a store address is not reported, nor is an item that is no longer a track.
    // Nothing is opened here: the method only logs the tap.
    if (!track || !card || !peravoStripHasText(track->itmsUrl())) return;
    auto lifetime = LifeTimeValueManager::sharedInstance();
    // Without a manager the value is 0 and the tap is still logged.
    const auto value =
        lifetime ? lifetime->LTValue(LifeTimeValueManager::LTVType::store, "itunes", LifeTimeValueManager::LTVAction::t) : 0;
    card->logInternalRowItemTapWithType(std::string("buy"), track->itmsUrl(), index,
                                        platform::Dictionary{{"buyStoreName", platform::Value("iTunes")},
                                                             {"value", platform::Value(static_cast<long long>(value))}});
}

// Shows and taps.

void VQUSideScrollingCollectionViewPeravoItemsPresenter::didShowCell(long index) {
    if (!contentDataSource()) return;
    auto card = cardController();
    // Must come before the item lookup, as an index past the border may still have a loaded item.
    // The view-all tile is logged by its word alone, without an ID or index.
    if (index >= visibleCount()) {
        if (card) card->logInternalRowItemDisplayWithType(logEventViewAll());
        return;
    }
    const auto item = itemForIndex(index);
    if (!card || !item) return;
    card->logInternalRowItemDisplayWithType(logEventBodyForIndex(index), item->itemId(), index);
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item); track && peravoStripHasText(track->itmsUrl()))
        card->logInternalRowItemDisplayWithType(std::string("buy"), track->itemId(), index,
                                                platform::Dictionary{{"buyStoreName", platform::Value("iTunes")}});
}

void VQUSideScrollingCollectionViewPeravoItemsPresenter::didTapCell(long index) {
    if (!contentDataSource()) return;
    auto card = cardController();
    // The view-all tile opens the complete list even when the card is gone; only the logging is
    // skipped then.
    if (index >= visibleCount()) {
        if (card) card->logInternalRowItemTapWithType(logEventViewAll(), showCompleteListDestinationString());
        showCompleteList();
        return;
    }
    const auto item = itemForIndex(index);
    if (!item) return;
    // The ad and the tap are reported before the page is pushed. Without the card both are
    // skipped, but the item's page still opens.
    if (card) {
        card->adTrackingManager().trackAdForTap(adForIndex(index));
        card->logInternalRowItemTapWithType(logEventBodyForIndex(index), item->GALoggerItemString(), index);
    }
    VQUCardPageHooks::pushViewControllerForPeravoItem(item);
}

// The complete list: the server's page behind the link for custom strips, else the list page of
// the track's or artist's albums.
void VQUSideScrollingCollectionViewPeravoItemsPresenter::showCompleteList() {
    auto content = contentDataSource();
    PeravoItemList::Items items;
    // Collected through the virtual itemForIndex, so a subclass hands over its unwrapped items,
    // including those the strip has no tile for. Empty results are dropped.
    for (long i = 0, count = numberOfObjects(); i < count; ++i)
        if (auto item = itemForIndex(i)) items.push_back(std::move(item));
    if (content && (content->cardType() == 52 || content->cardType() == 53)) {
        const auto& open = VQUCardPageHooks::current().openExternalLink;
        // Custom strips depend on both the open hook and a destination; without either the call
        // ends here and does not fall back to the album pages.
        if (!open || !content->tapDestination()) return;
        std::map<std::string, VQFPageObject> carried;
        for (const auto& key : content->localObjectsKeys())
            if (auto object = content->localObjectForKey(key); object.has_value()) carried[key] = std::move(object);
        // Written after the copied local objects, so the strip's own items replace a local object
        // stored under "detail_list". The card's "mast_head" likewise wins below, but only if
        // there is one; otherwise a copied one stays.
        carried["detail_list"] = PeravoItemList::initWithArray(std::move(items));
        if (content->mastHead()) carried["mast_head"] = std::static_pointer_cast<platform::Archivable>(content->mastHead());
        open(content->tapDestination(), carried);
        return;
    }
    std::string pageName;
    platform::Dictionary parameters;
    if (content) {
        // The track is tried first, so a context with both a track and an artist opens the album
        // appearances of the track. One without an ID is passed over. If neither fits, the page
        // name stays empty and the lookup below decides whether there is a page.
        if (auto track = content->trackInContext(nullptr); track && track->itemId()) {
            pageName = "album_appearance_list_page";
            parameters["track_id"] = platform::Value(*track->itemId());
        } else if (auto artist = content->artistInContext(nullptr); artist && artist->itemId()) {
            pageName = "album_list_page";
            parameters["artist_id"] = platform::Value(*artist->itemId());
        }
    }
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(pageName, parameters);
    auto navigation = VQUCardPageHooks::navigationController();
    if (!page || !navigation) return;
    // The loaded items are given to the page before it is pushed, so it has them when it appears.
    // A page of another class is pushed without them.
    if (auto listPage = std::dynamic_pointer_cast<VQUPageViewController>(page))
        listPage->setPageData(PeravoItemList::initWithArray(std::move(items)), "detail_list");
    navigation->pushViewController(page, true);
}
