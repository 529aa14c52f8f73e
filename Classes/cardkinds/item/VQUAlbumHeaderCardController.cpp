/*
 * Builds the album page's header from the album that the content data source yields, which album()
 * looks up on each call instead of caching it. Row height and row texts are worked out in separate
 * calls from the same tests on artist name and release text, so a change to one has to be made in
 * the other. Taps come back from the row as numbers and lead to bookmarks, sharing, the artist or
 * the review. Without an album the title is empty, the playlist has no entries and neither artist
 * nor review opens.
 */
#include "Classes/cardkinds/item/VQUAlbumHeaderCardController.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/cardkinds/item/VQFAlbumHeaderCardContentDataSource.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSString+VQF.h"

namespace {

std::size_t albumHeaderTrackCount(const PeravoAlbum& album) { return album.tracks() ? album.tracks()->count() : 0; }

} // namespace

std::shared_ptr<VQFAlbumHeaderCardContentDataSource> VQUAlbumHeaderCardController::headerContent() const {
    return std::dynamic_pointer_cast<VQFAlbumHeaderCardContentDataSource>(contentDataSource());
}

std::shared_ptr<PeravoAlbum> VQUAlbumHeaderCardController::album() const {
    const auto& content = contentDataSource();
    return content ? std::dynamic_pointer_cast<PeravoAlbum>(content->albumInContext(nullptr)) : nullptr;
}

std::optional<std::string> VQUAlbumHeaderCardController::releaseText(const PeravoAlbum& album) {
    const std::size_t tracks = albumHeaderTrackCount(album);
    const bool dated = hasText_vqf(album.releaseDate());
    if (!dated && tracks == 0) return std::nullopt;
    // For the date "2019-05-03" and 12 tracks the text becomes "2019-05-03 – 12 " plus the plural
    // word; without the date it starts at "12 ". A count of 1 takes the singular key, and a count
    // of 0 leaves the date alone, with no dash.
    std::string text = dated ? *album.releaseDate() : "";
    if (tracks > 0) {
        if (dated) text += " – ";
        text += std::to_string(tracks) + " " +
                VQULocalizedString::localizedStringForKey(tracks == 1 ? "albumPageTrackInAlbum" : "albumPageTracksInAlbum");
    }
    return text;
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUAlbumHeaderCardController::playlistItems() {
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlist;
    // Null tracks are skipped, and a missing album or track list gives an empty playlist.
    if (auto a = album(); a && a->tracks())
        for (const auto& track : a->tracks()->array())
            if (track) playlist.push_back(VQDPlaylistItem::initWithItem(track));
    return playlist;
}

void VQUAlbumHeaderCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    for (const char* type : {"artistName", "albumReleaseDate", "favorite", "share"})
        logInternalRowItemDisplayWithType(std::string(type));
}

std::optional<double> VQUAlbumHeaderCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                       double, Card) {
    // Row 0 is the whole header, so other rows collapse to zero height. The two flags reserve the
    // artist and release lines and must match the conditions under which prepareHeaderRow() fills
    // them.
    if (row != 0) return 0.0;
    auto a = album();
    return VQUItemHeaderInfoCardRowInterface::requiredHeightByOptions(a && hasText_vqf(a->artistName()),
                                                                      a && releaseText(*a).has_value());
}

void VQUAlbumHeaderCardController::prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) {
    auto a = album();
    takeRowTaps(header);
    if (auto options = pageOptions(); options && options->audioPlayerContainer().has_value() && a) header.setItem(a);
    header.setItemTitle(a ? a->name().value_or("") : "");
    // One flag both enables the artist button and picks the link style, so a name that looks
    // tappable is tappable.
    const bool linked = a && hasText_vqf(a->artistId());
    header.setItemPrimarySubtitleButtonEnabled(linked);
    // The release line is enabled by the review, not by the date: it shows as text in either case,
    // and the test is the one showAlbumReview() repeats.
    header.setItemSecondarySubtitleButtonEnabled(a && hasText_vqf(a->review()));
    std::optional<platform::AttributedString> primary, secondary;
    if (a && hasText_vqf(a->artistName())) primary = linked ? linkText(*a->artistName()) : plainText(*a->artistName());
    if (auto release = a ? releaseText(*a) : std::nullopt) secondary = greyText(*release);
    auto content = headerContent();
    finishHeaderRow(row, header, std::move(primary), std::move(secondary), content ? content->headerTag() : nullptr);
}

void VQUAlbumHeaderCardController::itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) {
    switch (item) {
    case 2: handleBookmarksButton(row); break;
    case 3:
        logInternalRowItemTapWithType(std::string("share"), std::nullopt);
        shareItem(album());
        break;
    case 4: openArtist(); break;
    case 5:
        logInternalRowItemTapWithType(std::string("albumReleaseDate"), std::string("albumReview"));
        showAlbumReview();
        break;
    default: break;
    }
}

void VQUAlbumHeaderCardController::openArtist() {
    auto a = album();
    if (!a) return;
    // Two or more artists open a list even when the album has an artist id; otherwise the id
    // decides. With neither, nothing is logged or opened.
    if (a->artists() && a->artists()->size() > 1) {
        logInternalRowItemTapWithType(std::string("artistName"), std::string("multipleArtists"));
        pushArtistListPage({a->artists()->begin(), a->artists()->end()}, false);
    } else if (hasText_vqf(a->artistId())) {
        logInternalRowItemTapWithType(std::string("artistName"), std::string("artist"));
        VQUCardPageHooks::pushViewControllerForPeravoItem(
            PeravoArtist::initWithId(a->artistId(), a->artistName(), a->artistImageUrl(), std::nullopt));
    }
}

void VQUAlbumHeaderCardController::showAlbumReview() {
    auto a = album();
    if (!a || !hasText_vqf(a->review())) return;
    pushTextPage({"album_review_page", "review", "albumReview", a->albumId(), "album"}, a);
}
