/*
 * Shows the header of a track page as a card with a single row. The table callbacks give that row
 * its class, height and content, and they read the track afresh from the content data source, so
 * each copes with a missing track. prepareHeaderRow fills the row and routes its taps to
 * itemHeaderInfoCardRowDidSelectItem, which logs them and then opens a page or calls one of the
 * hooks in VQUItemCardHooks. A flag limits the automatic audio preview to one attempt per
 * controller.
 */
#include "Classes/cards/VQUTrackHeaderCardController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQFTrackHeaderCardContentDataSource.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUItemCardHooks.h"
#include "Classes/cards/VQUListCardPresenter.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUTagPlacement+VQFTag.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/NavigationController.h"

namespace {

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

platform::AttributedString styled(const std::string& text, platform::FontPtr font, platform::ColorPtr color) {
    platform::TextAttributes attributes;
    attributes.font = std::move(font);
    attributes.foregroundColor = std::move(color);
    return platform::AttributedString(text, attributes);
}

// White at 0.6 alpha, so the tone depends on what lies behind the row; over black it looks like a
// 60 percent grey.
platform::ColorPtr greyText() { return platform::Color::colorWithWhite(1.0, 0.6); }

// The analytics values of the header's rows.
constexpr const char* kArtistNameRow = "artistName";
// The display log and the tap log both use these constants, which keeps their values equal.
// "share" is spelled out in both places and has to be kept equal by hand.
constexpr const char* kAlbumRow = "albumAlbum";

} // namespace

VQUTrackHeaderCardController::VQUTrackHeaderCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

// Null when the content source is of another kind; the header then simply goes without a tag.
std::shared_ptr<VQFTrackHeaderCardContentDataSource> VQUTrackHeaderCardController::headerContent() const {
    return std::dynamic_pointer_cast<VQFTrackHeaderCardContentDataSource>(contentDataSource());
}

// Null without a content source, without a track, or when the object found is not a PeravoTrack.
// Callers must check the result.
std::shared_ptr<PeravoTrack> VQUTrackHeaderCardController::track() const {
    const auto& content = contentDataSource();
    return content ? std::dynamic_pointer_cast<PeravoTrack>(content->trackInContext(nullptr)) : nullptr;
}

// Tries the stored text as a full date, then as month and year, and rewrites it in the shorter
// form of the same precision, so a month-only date never gains a day. Text that neither formatter
// can read comes back unchanged.
std::string VQUTrackHeaderCardController::releaseDateText(const std::string& stored) {
    if (auto date = vqf_longLenientGregorianDateFormatterWithLocale()->dateFromString(stored))
        return vqf_mediumLenientGregorianDateFormatterWithLocale()->stringFromDate(*date);
    if (auto date = vqf_MMMMyyyyDateFormatterWithLocale()->dateFromString(stored))
        return vqf_shortMMMyyyyDateFormatterWithLocale()->stringFromDate(*date);
    return stored;
}

// An empty display name counts as missing: with display name "" and name "Trio" the result is
// "Trio". With neither, the result is empty, which callers take as no artist line.
std::string VQUTrackHeaderCardController::artistText(const PeravoTrack& track) {
    if (nonEmpty(track.artistDisplayName())) return *track.artistDisplayName();
    return track.artistName().value_or("");
}

// The row class comes with the header row; until it is installed the card is left out.
bool VQUTrackHeaderCardController::canBePresented() {
    return VQUListCardPresenter::rowClassNamed(VQUItemHeaderInfoCardRowInterface::kRowClassName) != nullptr;
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUTrackHeaderCardController::playlistItems() {
    if (auto t = track()) return {VQDPlaylistItem::initWithItem(std::static_pointer_cast<PeravoItem>(t))};
    return {};
}

void VQUTrackHeaderCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    for (const char* type : {kArtistNameRow, kAlbumRow, "favorite", "share"})
        logInternalRowItemDisplayWithType(std::string(type));
}

// The base runs first so that the edge gaps and the background set here have the last word.
void VQUTrackHeaderCardController::customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) {
    VQUCardController::customizeAppearanceDescriptor(descriptor);
    descriptor.setGapFromLeftEdge(0);
    descriptor.setGapFromRightEdge(0);
    descriptor.setBackgroundColorWithHexString(std::string("00000000"));
}

std::shared_ptr<PeravoItem> VQUTrackHeaderCardController::logGAEventItemForRow(long) const { return track(); }

long VQUTrackHeaderCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                      const VQFCardIdentifierPtr&) {
    return 1;
}

const VQUCardRowClass* VQUTrackHeaderCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                        const VQFCardRowIdentifierPtr&,
                                                                                        const VQFCardIdentifierPtr&) {
    return row == 0 ? VQUListCardPresenter::rowClassNamed(VQUItemHeaderInfoCardRowInterface::kRowClassName) : nullptr;
}

std::optional<std::string> VQUTrackHeaderCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(
    VQUCardTableView&, long, long row, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    return row == 0 ? std::optional<std::string>(kReuseIdentifier) : std::nullopt;
}

std::optional<double> VQUTrackHeaderCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                       double, Card) {
    if (row != 0) return 0.0;
    // These two conditions match the ones under which prepareHeaderRow fills the artist and album
    // lines. Change them together, or the height no longer fits the lines shown.
    auto t = track();
    return VQUItemHeaderInfoCardRowInterface::requiredHeightByOptions(t && !artistText(*t).empty(),
                                                                      t && nonEmpty(t->albumName()));
}

// The row as a whole is not highlighted; taps on its parts arrive through the select handler set
// in prepareHeaderRow.
std::optional<bool> VQUTrackHeaderCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                               Card) {
    return false;
}

bool VQUTrackHeaderCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long index, Row, Card) {
    // The interface is reached by a cast because the row class is looked up by name. A row of
    // another class is left as it is, and the method still answers true.
    if (auto* header = dynamic_cast<VQUItemHeaderInfoCardRowInterface*>(&row); header && index == 0)
        prepareHeaderRow(row, *header);
    return true;
}

void VQUTrackHeaderCardController::prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) {
    auto t = track();
    // The handler holds the controller weakly, so a row that outlives the card does not keep it
    // alive, and a tap that comes after it is gone does nothing.
    std::weak_ptr<VQUTrackHeaderCardController> weakSelf =
        std::static_pointer_cast<VQUTrackHeaderCardController>(shared_from_this());
    header.setSelectHandler([weakSelf](VQUItemHeaderInfoCardRowInterface& tapped, long item) {
        if (auto self = weakSelf.lock()) self->itemHeaderInfoCardRowDidSelectItem(tapped, item);
    });
    header.setItemTitle(t ? t->title().value_or("") : "");
    // Both buttons start disabled because the row may be a reused one; the branches below enable a
    // button only when there is an id to open.
    header.setItemPrimarySubtitleButtonEnabled(false);
    header.setItemSecondarySubtitleButtonEnabled(false);

    std::optional<platform::AttributedString> primary;
    if (const std::string artist = t ? artistText(*t) : ""; !artist.empty()) {
        const auto& artists = t->artists();
        // Only the first artist's id decides whether the line is a link, even when there are
        // several. Without it the name is still shown, in the plain attribution style.
        if (!artists.empty() && artists.front() && nonEmpty(artists.front()->artistId())) {
            header.setItemPrimarySubtitleButtonEnabled(true);
            primary = styled(artist, VQUIAppearanceFontColorClass::font(7, 6), VQUIAppearanceFontColorClass::color(12));
        } else {
            primary = styled(artist, VQUIAppearanceFontColorClass::font(1, 6),
                             VQUIAppearanceFactory::cardSystemColorPageSubtitleAttribution());
        }
    }
    std::optional<platform::AttributedString> secondary;
    if (t && nonEmpty(t->albumName())) {
        // The same rule as for the artist: an album with an id becomes an enabled button, one with
        // only a name is plain text.
        if (nonEmpty(t->albumId())) {
            header.setItemSecondarySubtitleButtonEnabled(true);
            secondary = styled(*t->albumName(), VQUIAppearanceFontColorClass::font(0, 0), greyText());
        } else {
            secondary = styled(*t->albumName(), VQUIAppearanceFontColorClass::font(1, 0),
                               VQUIAppearanceFactory::cardSystemColorPageSubtitleAttribution());
        }
    }
    // Set even when empty, so a reused row loses the artist or album of the track it showed
    // before.
    header.setItemPrimarySubtitle(std::move(primary));
    header.setItemSecondarySubtitle(std::move(secondary));
    // The dash belongs to the date label's own text, so it appears only together with a date, as
    // in "Album — date".
    if (t && nonEmpty(t->albumReleaseDate()))
        header.setSecondarySubtitleAlbumReleaseDateLabelText(
            styled(" — " + releaseDateText(*t->albumReleaseDate()), VQUIAppearanceFontColorClass::font(0, 0), greyText()));

    // Without a player on the page the row has no toolbar item.
    if (auto options = pageOptions(); options && options->audioPlayerContainer().has_value() && t) header.setItem(t);
    header.setPreviewPlayViewCardName(logGAEventCardName());
    header.setBookmarkButtonCardName(logGAEventCardName());
    header.startTrackNameScrollingAnimation();
    // This pointer shares ownership with the row but points at its interface part. It keeps the
    // whole row alive for the deferred work in autoPlayAudioPreviewIfNeeded.
    autoPlayAudioPreviewIfNeeded(std::shared_ptr<VQUItemHeaderInfoCardRowInterface>(row.shared_from_this(), &header));

    if (auto content = headerContent(); content && content->headerTag()) {
        auto placement = tagPlacementFromTag(*content->headerTag());
        placement->setCorner(VQUTagPlacement::TopRight);
        placement->setInsets({-20, 0, 0, 0});
        setTagPlacement(row, std::move(placement));
    }
}

// Starts the preview at most once per controller, although the row may be prepared many times. The
// page options must ask for it, the row must have a preview view, and the page must have its full
// card data; a missing hasFullCardData hook counts as no.
void VQUTrackHeaderCardController::autoPlayAudioPreviewIfNeeded(
    const std::shared_ptr<VQUItemHeaderInfoCardRowInterface>& header) {
    auto options = pageOptions();
    if (!options || !options->shouldAutoPlayAudioPreview()) return;
    if (!header->hasPreviewPlayView() || hasAlreadyAutoPlayedAudioPreview_) return;
    const auto& hooks = VQUItemCardHooks::current();
    auto page = presentingViewController();
    // Preparations while only the page's template shows never arm the preview.
    if (!page || !hooks.hasFullCardData || !hooks.hasFullCardData(page)) return;
    // Set before the dismissal check, so a page that is being dismissed or has no parent uses up
    // the one attempt. The returns above leave the flag alone, so a later preparation can still
    // try.
    hasAlreadyAutoPlayedAudioPreview_ = true;
    if ((hooks.isBeingDismissed && hooks.isBeingDismissed(page)) || !page->parentViewController()) return;
    // Runs in a later turn of the main queue, after the row has been prepared. The preview view is
    // tested again because it may be gone by then.
    platform::DispatchQueue::main()->async([header] {
        if (header->hasPreviewPlayView()) header->setPreviewPlayViewAutoPlay(true);
    });
}

bool VQUTrackHeaderCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    auto t = track();
    // The order matters: the track is checked before its fields are read, and
    // shouldLogEventDisplay is asked only for a row that has a preview. The result is true on both
    // paths, so this method only logs.
    if (row != 0 || !t || !nonEmpty(t->previewUrl()) || !shouldLogEventDisplay("LOG_GAEvent_Preview")) return true;
    logItemDisplayEvent("preview", std::string("track"), t->trackId());
    return true;
}

void VQUTrackHeaderCardController::handleBookmarksButton(VQUItemHeaderInfoCardRowInterface& row) {
    // Submits the opposite of the state the row shows: a bookmarked row sends false. Without the
    // hook the tap has no effect.
    if (const auto& submit = VQUItemCardHooks::current().submitBookmarksAlert) submit(!row.isBookmarked());
}

// The item number tells which part of the row was tapped: 2 bookmark, 3 share, 4 artist, 5 album.
// Other numbers are ignored.
void VQUTrackHeaderCardController::itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) {
    auto t = track();
    switch (item) {
    case 2: handleBookmarksButton(row); break;
    case 3:
        // Logged before share() checks its hook and the track, so the tap counts even when nothing
        // can be shared.
        logInternalRowItemTapWithType(std::string("share"), std::nullopt);
        share();
        break;
    case 4:
        // An empty list has to be ruled out before front() is used below. One artist opens that
        // artist's page; with three, the tap is logged as "multipleArtists" and the list page
        // opens.
        if (!t || t->artists().empty()) break;
        if (t->artists().size() == 1) {
            logInternalRowItemTapWithType(std::string(kArtistNameRow), std::string("artist"));
            VQUCardPageHooks::pushViewControllerForPeravoItem(t->artists().front());
        } else {
            logInternalRowItemTapWithType(std::string(kArtistNameRow), std::string("multipleArtists"));
            openArtistListPage();
        }
        break;
    case 5: {
        // Checked here as well as in prepareHeaderRow, because the album page is opened by this
        // id.
        if (!t || !nonEmpty(t->albumId())) break;
        logInternalRowItemTapWithType(std::string(kAlbumRow), std::string("album"));
        // The album is put together from the track's own fields, with no album object needed. It
        // takes artistName, not the display name that the header prefers.
        auto album = PeravoAlbum::initWithId(t->albumId(), t->albumName(), t->artistName(), t->albumImageUrl(), std::nullopt,
                                             t->albumReleaseDate());
        VQUCardPageHooks::pushViewControllerForPeravoItem(album);
        break;
    }
    default: break;
    }
}

// Gathers the track, the card's place on the page and the source of the tap into one request for
// the share hook. Without the hook or a track nothing is sent.
void VQUTrackHeaderCardController::share() {
    const auto& shareItem = VQUItemCardHooks::current().shareItem;
    auto t = track();
    if (!shareItem || !t) return;
    VQUItemShareRequest request;
    request.item = t;
    if (const auto& content = contentDataSource()) request.shareMessages = content->sharedObjectForKey("share_messages");
    request.pageName = logGAEventPageName();
    request.cardName = logGAEventCardName();
    request.positionOnPage = positionOnPage();
    request.useContext = useContext();
    request.tapSource = "share_icon";
    shareItem(request);
}

void VQUTrackHeaderCardController::openArtistListPage() {
    auto t = track();
    auto page = std::dynamic_pointer_cast<VQUPageViewController>(
        VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("multiple_artist_list_page", {}));
    auto navigation = navigationController();
    // The track, the page and a navigation controller are all needed; if one is missing, the tap
    // opens nothing.
    if (!t || !page || !navigation) return;
    // The title and the list are stored in the page before it is pushed, so it has both when it
    // comes on screen.
    page->setPageData(VQULocalizedString::localizedStringForKey("artistsPageTitleStringKey"), "page_title");
    // A vector of artist pointers does not convert to a vector of item pointers, so the elements
    // are copied one by one. The artist objects themselves stay shared with the track.
    std::vector<std::shared_ptr<PeravoItem>> artists(t->artists().begin(), t->artists().end());
    page->setPageData(std::static_pointer_cast<platform::Archivable>(PeravoItemList::initWithArray(std::move(artists))),
                      "detail_list");
    navigation->pushViewController(page, true);
}
