/*
 * Builds the artist page's header and supplies the songs its player can play. The name,
 * birthplace, dates and biography come from the artist that the content data source yields, looked
 * up on each call, while the songs come from a list that the page shares under the key
 * "top_songs". prepareHeaderRow() and playlistItems() read that same key, so the toolbar and the
 * playlist draw on one list. Height and texts are computed separately and have to agree on which
 * lines exist.
 */
#include "Classes/cardkinds/item/VQUArtistHeaderCardController.h"

#include "Classes/Model/ArtistMediaRepresentative.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSString+VQF.h"

namespace {

std::string artistHeaderText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

constexpr const char* kArtistHeaderTopSongsKey = "top_songs";

} // namespace

VQUArtistHeaderCardController::VQUArtistHeaderCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUItemHeaderCardController(std::move(content)) {
    // Without an artist no representative is made, so mediaRepresentative() can return null.
    if (auto a = artist()) {
        mediaRepresentative_ = std::make_shared<ArtistMediaRepresentative>(a, VQDMediaCache::sharedInstance());
        mediaRepresentative_->refresh();
    }
}

std::shared_ptr<VQFArtistHeaderCardContentDataSource> VQUArtistHeaderCardController::headerContent() const {
    return std::dynamic_pointer_cast<VQFArtistHeaderCardContentDataSource>(contentDataSource());
}

std::shared_ptr<PeravoArtist> VQUArtistHeaderCardController::artist() const {
    const auto& content = contentDataSource();
    return content ? std::dynamic_pointer_cast<PeravoArtist>(content->artistInContext(nullptr)) : nullptr;
}

std::optional<std::string> VQUArtistHeaderCardController::birthPlaceText(const PeravoArtist& artist) {
    if (!hasText_vqf(artist.startLocation())) return std::nullopt;
    return artistHeaderText("artistPageArtistBirthPlacePreposition") + " " + *artist.startLocation();
}

std::optional<std::string> VQUArtistHeaderCardController::datesText(const PeravoArtist& artist) {
    if (!hasText_vqf(artist.startDate())) return std::nullopt;
    const std::int64_t age = artist.age();
    const std::string start = yearStringFromDateString(*artist.startDate());
    // A group is handled first, so neither isAlive() nor the end date affects its text: a band
    // formed in 1994 with age 12 gives the "formed" word, "1994", then "(12 " and the years word
    // in brackets.
    if (artist.isaGroup()) {
        std::string text = artistHeaderText("artistPageBandFormed") + " " + start;
        if (age > 0) text += " (" + std::to_string(age) + " " + artistHeaderText("artistPageYearsBandFormed") + ")";
        return text;
    }
    // A living artist shows the start date in full, exactly as stored; otherwise it is cut to
    // years, as in "1940 – 1980". An age of 40 then adds the age word and "40" in brackets, while
    // an age of 0 or less adds nothing.
    std::string text =
        artist.isAlive() ? *artist.startDate() : start + " – " + yearStringFromDateString(artist.endDate().value_or(""));
    if (age > 0) text += " (" + artistHeaderText("artistPageArtistAge") + " " + std::to_string(age) + ")";
    return text;
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUArtistHeaderCardController::playlistItems() {
    auto owner = ownerPageController();
    auto list = owner ? VQFPageObjectAs<VQFDataObjectList>(owner->pageSharedObjectForKey(kArtistHeaderTopSongsKey)) : nullptr;
    // The shared object may be absent, or the card may have no page yet; both give an empty
    // playlist.
    if (!list) return {};
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlist;
    auto add = [&playlist](const std::shared_ptr<PeravoItem>& item) {
        if (item) playlist.push_back(VQDPlaylistItem::initWithItem(item));
    };
    // The list holds its entries in one of several forms, so at most one of these two branches
    // runs. Plain objects that are not catalogue items become null in the cast, and add() drops
    // them.
    if (const auto* objects = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list->dataObjects()))
        for (const auto& object : *objects) add(std::dynamic_pointer_cast<PeravoItem>(object));
    if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list->dataObjects()); items && *items)
        for (const auto& item : (*items)->array()) add(item);
    return playlist;
}

void VQUArtistHeaderCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    for (const char* type : {"artistCity", "favorite", "share"}) logInternalRowItemDisplayWithType(std::string(type));
}

std::optional<double> VQUArtistHeaderCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                        double, Card) {
    // These flags repeat the tests in birthPlaceText() and datesText(); if they drift apart, the
    // row reserves space for a line that is not shown, or too little for one that is.
    if (row != 0) return 0.0;
    auto a = artist();
    return VQUItemHeaderInfoCardRowInterface::requiredHeightByOptions(a && hasText_vqf(a->startLocation()),
                                                                      a && hasText_vqf(a->startDate()));
}

void VQUArtistHeaderCardController::prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) {
    auto a = artist();
    takeRowTaps(header);
    if (auto options = pageOptions(); options && options->audioPlayerContainer().has_value() && a) {
        // The toolbar offers the page's top songs through its preview button.
        if (auto owner = ownerPageController()) {
            auto topSongs = owner->pageSharedObjectForKey(kArtistHeaderTopSongsKey);
            // Without shared songs the content is left unset, but the toolbar still gets the
            // artist below.
            if (topSongs.has_value()) header.setContent(std::move(topSongs));
        }
        header.setItem(a);
    }
    header.setItemTitle(a ? a->name().value_or("") : "");
    header.setItemSecondarySubtitleButtonEnabled(false);
    // Tapping the birthplace line depends on the biography, not on the place: a place without a
    // biography is shown but cannot be tapped. The test matches the one in showArtistBiography().
    header.setItemPrimarySubtitleButtonEnabled(a && hasText_vqf(a->biography()));
    std::optional<platform::AttributedString> primary, secondary;
    if (auto place = a ? birthPlaceText(*a) : std::nullopt) primary = greyText(*place);
    if (auto dates = a ? datesText(*a) : std::nullopt) secondary = greyText(*dates);
    auto content = headerContent();
    finishHeaderRow(row, header, std::move(primary), std::move(secondary), content ? content->headerTag() : nullptr);
}

void VQUArtistHeaderCardController::itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) {
    // Item 4 is the birthplace line. The dates line is disabled in prepareHeaderRow() and has no
    // case here; unlisted numbers are ignored.
    switch (item) {
    case 2: handleBookmarksButton(row); break;
    case 3:
        logInternalRowItemTapWithType(std::string("share"), std::string("share"));
        shareItem(artist());
        break;
    case 4:
        logInternalRowItemTapWithType(std::string("artistCity"), std::string("artistBiography"));
        showArtistBiography();
        break;
    default: break;
    }
}

void VQUArtistHeaderCardController::showArtistBiography() {
    auto a = artist();
    // Checked again here because the method is public and can be called without a tap on the
    // enabled line.
    if (!a || !hasText_vqf(a->biography())) return;
    pushTextPage({"biography_page", std::nullopt, "artistBiography", logGAEventItemID(), logGAEventItemIDType()}, a);
}
