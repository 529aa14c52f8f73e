/*
 * Fills the header row of a track and answers taps on its parts. The track is looked up again from
 * the content source wherever it is needed, so no callback relies on an earlier one. Preparing the
 * row sets title, artist, album and date, then passes the row on to the preview's automatic start,
 * which a flag limits to one attempt. Taps arrive as item numbers and lead to bookmarks, sharing,
 * an artist page or list, or the album page.
 */
#include "Classes/cardkinds/item/VQUTrackHeaderCardController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/item/VQFTrackHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardRow.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ViewController.h"

namespace {

// The analytics values of the header's rows.
constexpr const char* kArtistNameRow = "artistName";
constexpr const char* kAlbumRow = "albumAlbum";

} // namespace

std::shared_ptr<VQFTrackHeaderCardContentDataSource> VQUTrackHeaderCardController::headerContent() const {
    return std::dynamic_pointer_cast<VQFTrackHeaderCardContentDataSource>(contentDataSource());
}

// Null when there is no content or its item is not a track; callers have to allow for both.
std::shared_ptr<PeravoTrack> VQUTrackHeaderCardController::track() const {
    const auto& content = contentDataSource();
    return content ? std::dynamic_pointer_cast<PeravoTrack>(content->trackInContext(nullptr)) : nullptr;
}

// The full date is tried before month and year, and the formatter that succeeds also decides the
// shorter output form. Text that neither can read is returned unchanged, so the header still shows
// it.
std::string VQUTrackHeaderCardController::releaseDateText(const std::string& stored) {
    if (auto date = vqf_longLenientGregorianDateFormatterWithLocale()->dateFromString(stored))
        return vqf_mediumLenientGregorianDateFormatterWithLocale()->stringFromDate(*date);
    if (auto date = vqf_MMMMyyyyDateFormatterWithLocale()->dateFromString(stored))
        return vqf_shortMMMyyyyDateFormatterWithLocale()->stringFromDate(*date);
    return stored;
}

// An empty display name counts as missing and falls back to the artist name. An empty result means
// that there is no artist line, which both the height and the row preparation test for.
std::string VQUTrackHeaderCardController::artistText(const PeravoTrack& track) {
    if (hasText_vqf(track.artistDisplayName())) return *track.artistDisplayName();
    return track.artistName().value_or("");
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUTrackHeaderCardController::playlistItems() {
    if (auto t = track()) return {VQDPlaylistItem::initWithItem(std::static_pointer_cast<PeravoItem>(t))};
    return {};
}

// All four are logged whether or not the track has an album or artist. The artist, album and share
// values are the same ones used for taps, so display and tap events can be matched.
void VQUTrackHeaderCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    for (const char* type : {kArtistNameRow, kAlbumRow, "favorite", "share"})
        logInternalRowItemDisplayWithType(std::string(type));
}

// The row number is ignored: events of any row are logged against the track.
std::shared_ptr<PeravoItem> VQUTrackHeaderCardController::logGAEventItemForRow(long) const { return track(); }

std::optional<std::string> VQUTrackHeaderCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(
    VQUCardTableView&, long, long row, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    return row == 0 ? std::optional<std::string>(kReuseIdentifier) : std::nullopt;
}

// These tests for artist and album must stay the same as those in prepareHeaderRow, or the
// reserved height would no longer match the lines filled in. Rows other than the first take no
// space.
std::optional<double> VQUTrackHeaderCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                       double, Card) {
    if (row != 0) return 0.0;
    auto t = track();
    return VQUItemHeaderInfoCardRowInterface::requiredHeightByOptions(t && !artistText(*t).empty(),
                                                                      t && hasText_vqf(t->albumName()));
}

void VQUTrackHeaderCardController::prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) {
    auto t = track();
    takeRowTaps(header);
    header.setItemTitle(t ? t->title().value_or("") : "");
    // Both buttons start disabled, so a reused row loses the links of an earlier track; they are
    // enabled below only where there is an id to open.
    header.setItemPrimarySubtitleButtonEnabled(false);
    header.setItemSecondarySubtitleButtonEnabled(false);

    std::optional<platform::AttributedString> primary;
    if (const std::string artist = t ? artistText(*t) : ""; !artist.empty()) {
        const auto& artists = t->artists();
        // The name becomes a link only if the first artist has an id. A track with an artist name
        // but an empty artist list shows it as plain text.
        if (!artists.empty() && artists.front() && hasText_vqf(artists.front()->artistId())) {
            header.setItemPrimarySubtitleButtonEnabled(true);
            primary = linkText(artist);
        } else {
            primary = plainText(artist);
        }
    }
    std::optional<platform::AttributedString> secondary;
    if (t && hasText_vqf(t->albumName())) {
        if (hasText_vqf(t->albumId())) {
            header.setItemSecondarySubtitleButtonEnabled(true);
            secondary = greyText(*t->albumName());
        } else {
            secondary = plainText(*t->albumName(), 0);
        }
    }
    // Set even when empty, which clears the lines left from an earlier track.
    header.setItemPrimarySubtitle(std::move(primary));
    header.setItemSecondarySubtitle(std::move(secondary));
    if (t && hasText_vqf(t->albumReleaseDate()))
        header.setSecondarySubtitleAlbumReleaseDateLabelText(greyText(" — " + releaseDateText(*t->albumReleaseDate())));

    // Without a player on the page the row has no toolbar item.
    if (auto options = pageOptions(); options && options->audioPlayerContainer().has_value() && t) header.setItem(t);
    header.setPreviewPlayViewCardName(logGAEventCardName());
    header.setBookmarkButtonCardName(logGAEventCardName());
    header.startTrackNameScrollingAnimation();
    // This pointer shares ownership with the row but points at its header interface, so the row
    // stays alive for the asynchronous block below. The header must therefore belong to this row,
    // and the row must already be held by a shared_ptr for shared_from_this to work.
    autoPlayAudioPreviewIfNeeded(std::shared_ptr<VQUItemHeaderInfoCardRowInterface>(row.shared_from_this(), &header));

    if (auto content = headerContent()) placeHeaderTag(row, content->headerTag());
}

void VQUTrackHeaderCardController::autoPlayAudioPreviewIfNeeded(
    const std::shared_ptr<VQUItemHeaderInfoCardRowInterface>& header) {
    auto options = pageOptions();
    if (!options || !options->shouldAutoPlayAudioPreview()) return;
    // A row without a preview view returns here before the flag is set, so a later preparation can
    // still start the preview.
    if (!header->hasPreviewPlayView() || hasAlreadyAutoPlayedAudioPreview_) return;
    const auto& hooks = VQUItemCardHooks::current();
    auto page = presentingViewController();
    // Preparations while only the page's template shows never arm the preview.
    if (!page || !hooks.hasFullCardData || !hooks.hasFullCardData(page)) return;
    // Set before the page is checked, so a page that is being dismissed or has no parent also uses
    // up the single attempt.
    hasAlreadyAutoPlayedAudioPreview_ = true;
    if ((hooks.isBeingDismissed && hooks.isBeingDismissed(page)) || !page->parentViewController()) return;
    // Runs after the current preparation has finished. The preview view is tested again because
    // the row may have changed by then; the captured pointer keeps the row alive until the block
    // is done.
    platform::DispatchQueue::main()->async([header] {
        if (header->hasPreviewPlayView()) header->setPreviewPlayViewAutoPlay(true);
    });
}

// shouldLogEventDisplay is asked last, only for the first row of a track with a preview URL. The
// result is true whether or not anything was logged.
bool VQUTrackHeaderCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    auto t = track();
    if (row != 0 || !t || !hasText_vqf(t->previewUrl()) || !shouldLogEventDisplay("LOG_GAEvent_Preview")) return true;
    logItemDisplayEvent("preview", std::string("track"), t->trackId());
    return true;
}

// Item 2 is bookmarks, 3 share, 4 the artist line and 5 the album line; other numbers are ignored.
void VQUTrackHeaderCardController::itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) {
    auto t = track();
    switch (item) {
    case 2: handleBookmarksButton(row); break;
    case 3:
        logInternalRowItemTapWithType(std::string("share"), std::nullopt);
        shareItem(track());
        break;
    case 4:
        if (!t || t->artists().empty()) break;
        // One artist opens that artist's page, two or more open a list of them. With no artists
        // the case ends above, before anything is logged.
        if (t->artists().size() == 1) {
            logInternalRowItemTapWithType(std::string(kArtistNameRow), std::string("artist"));
            VQUCardPageHooks::pushViewControllerForPeravoItem(t->artists().front());
        } else {
            logInternalRowItemTapWithType(std::string(kArtistNameRow), std::string("multipleArtists"));
            pushArtistListPage({t->artists().begin(), t->artists().end()}, true);
        }
        break;
    case 5: {
        // The same id test that enables the album button in prepareHeaderRow.
        if (!t || !hasText_vqf(t->albumId())) break;
        logInternalRowItemTapWithType(std::string(kAlbumRow), std::string("album"));
        // The album is put together from the track's own fields, so its page can be pushed without
        // fetching the album here first.
        auto album = PeravoAlbum::initWithId(t->albumId(), t->albumName(), t->artistName(), t->albumImageUrl(), std::nullopt,
                                             t->albumReleaseDate());
        VQUCardPageHooks::pushViewControllerForPeravoItem(album);
        break;
    }
    default: break;
    }
}
