/*
 * Runs the feed video card: sizes and fills its rows from the content, logs what is shown and
 * tapped, and opens the card's link. install registers the factory that builds the controller;
 * from then on the table drives it through the row count, class, height, prepare and display
 * callbacks. Content is fetched through videoContent, a cast that can give null, so its users
 * check it. Taps on the title and the footer meet in showItem.
 */
#include "Classes/cardkinds/feed/VQUFeedVideoCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/cardkinds/feed/VQFFeedVideoCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUFeedVideoCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/cards/VQUPeravoItemITMSButton.h"
#include "library/VQFoundation/NSString+VQF.h"

VQUFeedVideoCardController::VQUFeedVideoCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUFeedCardController(std::move(content)) {
    // Called from this constructor's body, where virtual calls already reach this class's
    // contentImageWidth and contentImageHeight; during the base constructor they would not.
    decidePictureSize();
}

void VQUFeedVideoCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another kind gets no controller from the registry. The constructor itself
            // does not check, which is why the getters below still allow for a failed cast.
            if (!std::dynamic_pointer_cast<VQFFeedVideoCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUFeedVideoCardController>(content);
        });
}

std::shared_ptr<VQFFeedVideoCardContentDataSource> VQUFeedVideoCardController::videoContent() const {
    return std::dynamic_pointer_cast<VQFFeedVideoCardContentDataSource>(contentDataSource());
}

std::shared_ptr<PeravoVideo> VQUFeedVideoCardController::video() const {
    const auto content = videoContent();
    return content ? content->video() : nullptr;
}

double VQUFeedVideoCardController::contentImageWidth() const {
    const auto content = videoContent();
    return content ? content->imageWidth() : 0;
}

double VQUFeedVideoCardController::contentImageHeight() const {
    const auto content = videoContent();
    return content ? content->imageHeight() : 0;
}

// The row number is ignored: the title's text, the picture and the footer are all about the same
// video.
std::shared_ptr<PeravoItem> VQUFeedVideoCardController::logGAEventItemForRow(long) const { return video(); }

void VQUFeedVideoCardController::cardWillAppear() {
    VQUFeedCardController::cardWillAppear();
    logTagDisplay(video());
    if (const auto content = videoContent()) logExternalRowItemDisplay(content->tapDestination(), "videoItem");
}

void VQUFeedVideoCardController::cardTitleWillAppear() {
    VQUFeedCardController::cardTitleWillAppear();
    logInternalRowItemDisplayWithType(std::string("feedVideoTitle"));
}

long VQUFeedVideoCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                    const VQFCardIdentifierPtr&) {
    const auto content = videoContent();
    // The condition groups as (content and either text) ? 2 : 1. A subtitle without a title is
    // enough for the footer; with no texts, or no content, just the picture row is left.
    return content && (hasText_vqf(content->contentTitle()) || hasText_vqf(content->contentSubtitle())) ? 2 : 1;
}

const VQUCardRowClass* VQUFeedVideoCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                      const VQFCardRowIdentifierPtr&,
                                                                                      const VQFCardIdentifierPtr&) {
    if (row == kBodyRow) return &cardRowClass<VQUFeedVideoCardRow>();
    if (row == kFooterRow) return &cardRowClass<VQUFeedContentTitleTextCardRow>();
    return nullptr;
}

std::optional<double> VQUFeedVideoCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                     double rowWidth, Card) {
    if (row == kBodyRow) return pictureRowHeight(rowWidth);
    if (row == kFooterRow) return VQUFeedContentTitleTextCardRow::estimatedHeight();
    return 0.0;
}

bool VQUFeedVideoCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long rowIndex, Row, Card) {
    const auto content = videoContent();
    if (!content) return true;
    if (auto* body = dynamic_cast<VQUFeedVideoCardRow*>(&row); body && rowIndex == kBodyRow) {
        // Comes before setVideo, because setVideo gives the picture its URL and the watching
        // should be in place by then.
        watchPicture(*body->imageView());
        body->setVideo(content->video());
        return true;
    }
    auto* footer = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row);
    if (!footer || rowIndex != kFooterRow) return true;
    footer->setContentTitle(content->contentTitle());
    footer->setContentText(content->contentSubtitle());
    // A store button needs a buy link, the feed video card type and a video, all three. Otherwise
    // null is set on purpose, so a reused footer does not keep the button of the card it showed
    // before.
    const bool offersStore = content->buyDestination() && content->cardType() == kFeedVideoCardType && content->video();
    footer->setAccessoryView(offersStore ? storeButton(content->video(), content->buyDestination()) : nullptr);
    return true;
}

bool VQUFeedVideoCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    if (row == kBodyRow) logInternalRowItemDisplayWithType(std::string("feedVideoBody"));
    if (row == kFooterRow) logInternalRowItemDisplayWithType(std::string("feedVideoFooter"));
    return true;
}

bool VQUFeedVideoCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    logInternalRowItemTapWithType(std::string("feedVideoTitle"), std::string("externalLinkPage"));
    logTagTap(video());
    showItem();
    return true;
}

bool VQUFeedVideoCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                        Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    // A picture tap is logged and goes no further; the footer also opens the link. The tag tap
    // below is logged for either row, after showItem has returned.
    if (row == kBodyRow) {
        logInternalRowItemTapWithType(std::string("feedVideoBody"), std::string("externalLinkPage"));
    } else if (row == kFooterRow) {
        logInternalRowItemTapWithType(std::string("feedVideoFooter"), std::string("externalLinkPage"));
        showItem();
    }
    logTagTap(video());
    return true;
}

void VQUFeedVideoCardController::showItem() {
    const auto content = videoContent();
    const auto link = content ? content->tapDestination() : nullptr;
    // Logged before the link is checked, so a tap on a card without a link still counts.
    logExternalRowItemTap(link, "card");
    if (!link) return;
    // With no hook set, the tap has been logged and nothing opens.
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
}

void VQUFeedVideoCardController::buy() {
    const auto content = videoContent();
    // The base name is spelled out because this class's buy without arguments hides the base's buy
    // that takes a link. Missing content passes a null link.
    VQUFeedCardController::buy(content ? content->buyDestination() : nullptr);
}
