/*
 * Presents a track, or a plain link when there is no track, as a picture row and a footer row with
 * preview and store logging. The constructor settles the picture size and derives the log names
 * from the card type. The prepare method fills the rows, and the display method decides which
 * preview and buy events are logged. Title and row taps are logged and then meet in showTrack,
 * which prefers the track's page and uses the tap destination when the card has no track. Track
 * and destination are read from the content source when needed.
 */
#include "Classes/cardkinds/feed/VQUFeedTrackCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/feed/VQFFeedTrackCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUFeedTrackCardRow.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "Classes/ui/UIColor+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

namespace {
// Compared with className() in showTrack, so it must stay equal to the name the track page
// reports, or the autoplay setting is no longer passed on.
constexpr const char* kTrackPageClassName = "VQUTrackPageViewController";
} // namespace

VQUFeedTrackCardController::VQUFeedTrackCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUFeedCardController(std::move(content)) {
    decidePictureSize();
    // The parameter was moved into the base class and may be empty, so the type is read from the
    // stored content. Missing content counts as type 0, which matches neither branch and leaves
    // the three names unset.
    const auto type = contentDataSource() ? contentDataSource()->cardType() : 0;
    if (type == 38) {
        titleRowName_ = "feedTrackTitle";
        bodyRowName_ = "feedTrackBody";
        footerRowName_ = "feedTrackFooter";
    } else if (type == kFreeTrackCardType) {
        titleRowName_ = "feedFreeDownloadTitle";
        bodyRowName_ = "feedFreeDownloadBody";
        footerRowName_ = "feedFreeDownloadFooter";
    }
}

void VQUFeedTrackCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another class gives null, so trackContent() can cast what a controller
            // from this factory starts with.
            if (!std::dynamic_pointer_cast<VQFFeedTrackCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUFeedTrackCardController>(content);
        });
}

std::shared_ptr<VQFFeedTrackCardContentDataSource> VQUFeedTrackCardController::trackContent() const {
    return std::dynamic_pointer_cast<VQFFeedTrackCardContentDataSource>(contentDataSource());
}

std::shared_ptr<PeravoTrack> VQUFeedTrackCardController::track() const {
    const auto content = trackContent();
    return content ? content->track() : nullptr;
}

std::shared_ptr<PeravoExternalLink> VQUFeedTrackCardController::tapDestination() const {
    const auto content = trackContent();
    return content ? content->tapDestination() : nullptr;
}

bool VQUFeedTrackCardController::isFreeTrackCard() const {
    return contentDataSource() && contentDataSource()->cardType() == kFreeTrackCardType;
}

double VQUFeedTrackCardController::contentImageWidth() const {
    const auto content = trackContent();
    // A width of 0 stands for missing content; the height does the same.
    return content ? content->imageWidth() : 0;
}

double VQUFeedTrackCardController::contentImageHeight() const {
    const auto content = trackContent();
    return content ? content->imageHeight() : 0;
}

std::shared_ptr<PeravoItem> VQUFeedTrackCardController::logGAEventItem() const { return track(); }

void VQUFeedTrackCardController::cardWillAppear() {
    VQUFeedCardController::cardWillAppear();
    logTagDisplay(track());
    // With a track the link is not logged here, because a tap then leads to the track's page and
    // not to the link.
    if (!track() && tapDestination()) logExternalRowItemDisplay(tapDestination(), "card");
}

void VQUFeedTrackCardController::cardTitleWillAppear() {
    VQUFeedCardController::cardTitleWillAppear();
    logInternalRowItemDisplayWithType(titleRowName_);
}

const VQUCardRowClass* VQUFeedTrackCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                      const VQFCardRowIdentifierPtr&,
                                                                                      const VQFCardIdentifierPtr&) {
    if (row == kBodyRow) return &cardRowClass<VQUFeedTrackCardRow>();
    if (row == kFooterRow) return &cardRowClass<VQUFeedContentTitleTextCardRow>();
    return nullptr;
}

std::optional<double> VQUFeedTrackCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                     double rowWidth, Card) {
    // The picture row's height is worked out from the row width, so it changes with the table's
    // width; the footer uses a fixed estimate.
    if (row == kBodyRow) return pictureRowHeight(rowWidth);
    if (row == kFooterRow) return VQUFeedContentTitleTextCardRow::estimatedHeight();
    return 0.0;
}

bool VQUFeedTrackCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    // The two values follow the two outcomes of showTrack: 1 when a track page is wanted, 2 when
    // there is no track.
    title.setAccessoryType(track() ? 1 : 2);
    return true;
}

bool VQUFeedTrackCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long rowIndex, Row, Card) {
    const auto content = trackContent();
    if (!content) return true;
    if (auto* body = dynamic_cast<VQUFeedTrackCardRow*>(&row); body && rowIndex == kBodyRow) {
        // This shared_ptr shares ownership with the controller but points at its delegate part. It
        // needs the controller to be held by a shared_ptr already, since shared_from_this() throws
        // otherwise.
        body->setDelegate(std::shared_ptr<VQUFeedTrackCardRowDelegate>(shared_from_this(), this));
        watchPicture(*body->imageView());
        body->setStyle(isFreeTrackCard() ? 1 : 0);
        const auto& appearance = content->appearanceDataSource();
        // Both the appearance source and its colour may be absent; either way the result is
        // nullopt and black is used below.
        const auto background = appearance ? appearance->cardBackgroundColorHexString() : std::nullopt;
        // The colour parser is given the hex digits behind a "ch," prefix: FF8800 becomes
        // "ch,FF8800". A blank or missing colour becomes "ch,000000". The text check comes first
        // because reading an empty optional is undefined.
        body->setColor(vqf_colorFromString(hasText_vqf(background) ? "ch," + *background : std::string("ch,000000")));
        body->setTrack(content->track(), presentingViewController());
        body->imageView()->setFallbackImage(platform::Image::imageNamed(kFallbackImageName));
        // The requested width is that of the row at this moment, cut to a whole number.
        body->imageView()->setImageURL(content->image(), static_cast<long>(body->bounds().width()));
        // The row has no bookmark button: only the preview carries the card's name.
        if (const auto& preview = body->previewButton()) preview->setCardName(logGAEventCardName());
        return true;
    }
    auto* footer = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row);
    // A row whose class and index do not fit together is left alone, and the table still gets
    // true.
    if (!footer || rowIndex != kFooterRow) return true;
    // The track's own title and artist take precedence; the card's content texts stand in when
    // there is no track.
    if (const auto song = content->track()) {
        footer->setContentTitle(song->title());
        footer->setContentText(song->artistDisplayName());
    } else {
        footer->setContentTitle(content->contentTitle());
        footer->setContentText(content->contentSubtitle());
    }
    // The button needs both the free card type and a track. In the other cases null removes one
    // that a reused footer may still show.
    footer->setAccessoryView(isFreeTrackCard() && content->track() ? storeButton(content->track(), content->tapDestination())
                                                                   : nullptr);
    return true;
}

bool VQUFeedTrackCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    const auto song = track();
    if (row == kBodyRow) {
        logInternalRowItemDisplayWithType(bodyRowName_);
        // The display check comes last, so it is not asked at all for a card without a track or
        // preview address.
        if (song && hasText_vqf(song->previewUrl()) && shouldLogEventDisplay("LOG_GAEvent_Preview"))
            logItemEvent("preview", "display", logGAEventItemIDType(), song->trackId(), std::nullopt);
    } else if (row == kFooterRow) {
        logInternalRowItemDisplayWithType(footerRowName_);
        if (tapDestination()) logExternalRowItemDisplay(tapDestination(), "card");
        // A buy event needs the free card type, a track and a store address, matching the card
        // type that gets a store button. As above, the display check is asked last.
        if (isFreeTrackCard() && song && hasText_vqf(song->itmsUrl()) && shouldLogEventDisplay("LOG_GAEvent_Buy"))
            logItemEvent("buy", "display", logGAEventItemIDType(), logGAEventItemID(),
                         platform::Dictionary{{"buyStoreName", platform::Value("iTunes")}});
    }
    return true;
}

bool VQUFeedTrackCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    logInternalRowItemTapWithType(titleRowName_, std::string("track"));
    logTagTap(track());
    showTrack("feedTrackTitle");
    return true;
}

bool VQUFeedTrackCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                        Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    // Any row other than the picture is logged under the footer's name, which fits a card of two
    // rows.
    logInternalRowItemTapWithType(row == kBodyRow ? bodyRowName_ : footerRowName_, std::string("track"));
    logTagTap(track());
    showTrack("feedTrackFooter");
    return true;
}

// The tap destination doubles as the store link, the same one that is given to the store button.
void VQUFeedTrackCardController::buy() { VQUFeedCardController::buy(tapDestination()); }

// A track decides the route: once there is one, the link is never tried, even if no page can be
// made. The uiElement name reaches the log on the link route alone.
void VQUFeedTrackCardController::showTrack(const std::string& uiElement) {
    const auto content = trackContent();
    if (const auto song = track()) {
        const auto& makePage = VQUCardPageHooks::current().viewControllerForPeravoItem;
        auto page = makePage ? makePage(song) : nullptr;
        // Null means that no hook is set or that it made no page; there is nothing to push.
        if (!page) return;
        // A preview playing here already: the page must not start another.
        if (auto cardPage = std::dynamic_pointer_cast<VQUPageViewController>(page);
            cardPage && !isPlaying_ && cardPage->className() == kTrackPageClassName && cardPage->pageController())
            cardPage->pageController()->pageOptions()->setShouldAutoPlayAudioPreview(content && content->autoplay());
        // The push comes after the autoplay option is set, so the page has it before it goes on
        // the navigation stack. Without a navigation controller the new page is simply dropped.
        if (auto navigation = VQUCardPageHooks::navigationController()) navigation->pushViewController(page, true);
        return;
    }
    if (const auto link = tapDestination()) {
        // The link tap is logged before the hook is checked, so it is recorded even if nothing can
        // open it.
        logExternalRowItemTap(link, uiElement);
        if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
    }
}
