/*
 * One row shows the track's lyrics or a link for looking them up, and the content's
 * lyricsLookupURL together with the row's lyrics type decides what is logged and opened. Preparing
 * the row copies the lyrics into the shared media container's track, which the lyrics page later
 * receives. Display and tap callbacks read the type back from the visible row, so they depend on
 * that row having been prepared. The flag hasUpdatedTrackLyrics_ links the two sides: it stops a
 * second copy and lets display logging go ahead.
 */
#include "Classes/cardkinds/item/VQULyricsCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/cardkinds/item/VQFLyricsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/item/VQUVersefallCardRowInterface.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cards/VQFLyricsDetail.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/NavigationController.h"

namespace {

// The analytics row type of each lyrics type.
std::optional<std::string> lyricsLogType(long type, bool hasLookupLink) {
    // The lookup link matters only for LyricsTypeNone. A static row logs "staticLyrics" with or
    // without a link, while a row with neither lyrics nor link has no log type and so produces no
    // display entry.
    switch (type) {
    case VQUVersefallCardRowInterface::LyricsTypeVersefall: return "versefall";
    case VQUVersefallCardRowInterface::LyricsTypeStatic: return "staticLyrics";
    case VQUVersefallCardRowInterface::LyricsTypeNone:
        if (hasLookupLink) return "searchLyrics";
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

VQULyricsCardController::VQULyricsCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

// Null when the content is absent or of another type; callers check for it and treat it as having
// no lyrics and no link.
std::shared_ptr<VQFLyricsCardContentDataSource> VQULyricsCardController::lyricsContent() const {
    return std::dynamic_pointer_cast<VQFLyricsCardContentDataSource>(contentDataSource());
}

std::shared_ptr<VQDMediaContainer> VQULyricsCardController::mediaContainer() const {
    const auto& content = contentDataSource();
    return content ? VQFPageObjectAs<VQDMediaContainer>(content->sharedMediaContainer()) : nullptr;
}

std::shared_ptr<VQUVersefallCardRowInterface> VQULyricsCardController::visibleLyricsRow() const {
    // The card has a single row, so the path is fixed at section 0, row 0.
    auto row = visibleCardRowForIndexPath({0, 0});
    auto* lyrics = dynamic_cast<VQUVersefallCardRowInterface*>(row.get());
    // This shared_ptr points at the interface but shares ownership of the whole row, so the row
    // stays alive as long as the caller holds the result. A separate shared_ptr made from the raw
    // interface pointer would delete the row a second time.
    return lyrics ? std::shared_ptr<VQUVersefallCardRowInterface>(row, lyrics) : nullptr;
}

long VQULyricsCardController::lyricsType() const {
    auto row = visibleLyricsRow();
    return row ? row->lyricsType() : 0;
}

bool VQULyricsCardController::isShowingOMRVersefall() const {
    auto row = visibleLyricsRow();
    return row && row->isShowingOMRVersefall();
}

// The row class comes with the lyrics row; until it is installed the card is left out.
bool VQULyricsCardController::canBePresented() {
    return VQUListCardPresenter::rowClassNamed(VQUVersefallCardRowInterface::kRowClassName) != nullptr;
}

void VQULyricsCardController::customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) {
    VQUCardController::customizeAppearanceDescriptor(descriptor);
    descriptor.setBackgroundColorWithHexString(std::string("00000000"));
}

long VQULyricsCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                 const VQFCardIdentifierPtr&) {
    return 1;
}

const VQUCardRowClass* VQULyricsCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                   const VQFCardRowIdentifierPtr&,
                                                                                   const VQFCardIdentifierPtr&) {
    // Rows other than 0 get no class here, and the reuse identifier and height methods draw the
    // same line at row 0.
    return row == 0 ? VQUListCardPresenter::rowClassNamed(VQUVersefallCardRowInterface::kRowClassName) : nullptr;
}

std::optional<std::string> VQULyricsCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(
    VQUCardTableView&, long, long row, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    return row == 0 ? std::optional<std::string>(kReuseIdentifier) : std::nullopt;
}

std::optional<double> VQULyricsCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row, double,
                                                                                  Card) {
    if (row != 0) return 0.0;
    auto content = lyricsContent();
    // A lookup link gives the row its fixed height of 56; otherwise the row interface's estimate
    // is used. The link decides alone here, even if the content also has lyrics.
    return content && content->lyricsLookupURL() ? kLookupLinkRowHeight : VQUVersefallCardRowInterface::kEstimatedHeight;
}

bool VQULyricsCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long index, Row, Card) {
    // Only row 0 with the lyrics interface is filled, yet the answer is true in either case.
    if (auto* lyrics = dynamic_cast<VQUVersefallCardRowInterface*>(&row); lyrics && index == 0) prepareLyricsRow(*lyrics);
    return true;
}

void VQULyricsCardController::prepareLyricsRow(VQUVersefallCardRowInterface& row) {
    auto content = lyricsContent();
    auto container = mediaContainer();
    // Without a container the copy waits for a later preparation.
    if (content && content->lyrics() && !hasUpdatedTrackLyrics_ && container && container->track()) {
        const auto& lyrics = content->lyrics();
        container->track()->updateAlignedLyrics(lyrics->alignedLyrics());
        // The aligned lyrics are passed on as they are, but the full text only when it is
        // non-empty, so an empty text does not replace one the track already has.
        if (lyrics->fullLyrics() && !lyrics->fullLyrics()->empty()) container->track()->updateFullLyrics(lyrics->fullLyrics());
        hasUpdatedTrackLyrics_ = true;
    }
    // The container is given to the row after the copy, so the row finds the lyrics already in the
    // track.
    row.setMediaContainer(container);
    row.setLyricsLookupLink(content ? content->lyricsLookupURL() : nullptr);
    // Availability defaults to false and turns true only if the content's item is a PeravoTrack,
    // the service type hook is set and the track has a non-empty "vf_available" value for that
    // service. The row is told in every case, which resets a reused row.
    bool available = false;
    auto track = content ? std::dynamic_pointer_cast<PeravoTrack>(content->trackInContext(nullptr)) : nullptr;
    if (const auto& serviceType = VQUItemCardHooks::current().activeServiceType; track && serviceType)
        available = !track->attributeValueForPlaylistServiceType(serviceType(), "vf_available").empty();
    row.setIsVersefallAvailable(available);
}

bool VQULyricsCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) {
    logLyricsDisplay(lyricsType());
    return true;
}

void VQULyricsCardController::logLyricsDisplay(long type) {
    auto content = lyricsContent();
    const bool hasLookupLink = content && content->lyricsLookupURL();
    // Before any copy has succeeded and without a link there is nothing worth logging. A row of
    // LyricsTypeNone with a link passes and logs "searchLyrics"; the same row with copied lyrics
    // but no link passes this test and is then dropped for lack of a log type.
    if (!hasUpdatedTrackLyrics_ && !hasLookupLink) return;
    if (auto logType = lyricsLogType(type, hasLookupLink)) logInternalRowItemDisplayWithType(logType);
}

bool VQULyricsCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                     Card card) {
    // The selection is cleared before the tap is handled, so the row is not left selected behind
    // the page that opens.
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    handleLyricsTap(lyricsType());
    return true;
}

// Three outcomes: static or versefall lyrics log the tap and open the lyrics page, even if a link
// exists; LyricsTypeNone with a link logs a search and goes to the browser; anything else opens
// the lyrics page without a log entry.
void VQULyricsCardController::handleLyricsTap(long type) {
    auto content = lyricsContent();
    const auto link = content ? content->lyricsLookupURL() : nullptr;
    if (type == VQUVersefallCardRowInterface::LyricsTypeStatic || type == VQUVersefallCardRowInterface::LyricsTypeVersefall) {
        logInternalRowItemTapWithType(lyricsLogType(type, link != nullptr), std::string("lyrics_page"));
    } else if (type == VQUVersefallCardRowInterface::LyricsTypeNone && link) {
        logInternalRowItemTapWithType(std::string("searchLyrics"), std::string("externalLinkPage"));
        VQUBrowserLinkRequest request;
        request.link = link;
        request.title = VQULocalizedString::localizedStringForKey("lyricsWebPageTitleStringKey");
        request.pageName = "lyrics";
        request.lightScrollBars = true;
        request.logging = false;
        if (const auto& open = VQUItemCardHooks::current().openBrowserLink) open(request);
        // Returning here keeps the lyrics page from opening on top of the browser, and also
        // applies when no browser hook is set, in which case the tap is only logged.
        return;
    }
    openLyricsPage();
}

void VQULyricsCardController::openLyricsPage() {
    const auto& make = VQUItemCardHooks::current().lyricsViewController;
    auto container = mediaContainer();
    auto navigation = navigationController();
    // The container is not required: the hook receives it even when null. Only the hook and a
    // navigation controller are conditions for opening.
    if (!make || !navigation) return;
    // The page starts at the track's lyrics match position, or at 0 when there is no container or
    // no track.
    const std::uint64_t position = container && container->track() ? container->track()->lyricsMatchStart() : 0;
    // The hook may return no page, and then nothing is pushed.
    if (auto page = make(container, position)) navigation->pushViewController(page, true);
}
