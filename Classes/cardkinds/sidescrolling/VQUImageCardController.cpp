/*
 * Presents one linked picture as a card, with an optional text footer in a second section. Nearly
 * everything depends on the link in context, which is the content's own or else the page's mast
 * head: whether the card can show, how tall the picture is, whether rows highlight and what a tap
 * opens. The table callbacks size, fill and log the rows by section. Taps on a row or on the card
 * title are logged and end in the same opening method.
 */
#include "Classes/cardkinds/sidescrolling/VQUImageCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/lists/VQFImageCardContentDataSource.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "library/VQFoundation/NSString+VQF.h"

namespace {
constexpr long kImageSection = 0;
constexpr long kImageFooterSection = 1;

// Any section other than the image's gives the footer type, so callers check the section first.
const char* rowTypeForSection(long section) { return section == kImageSection ? "imageCardBody" : "imageCardFooter"; }
} // namespace

VQUImageCardController::VQUImageCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

void VQUImageCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another class gives no controller, since the picture's link is read from
            // the image card content.
            if (!std::dynamic_pointer_cast<VQFImageCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUImageCardController>(content);
        });
}

// Looks up the page's shared "mast_head" object and keeps it once found. A failed lookup is not
// remembered, so a mast head that arrives after the first call is still picked up.
std::shared_ptr<PeravoExternalLink> VQUImageCardController::mastHead() {
    if (mastHead_) return mastHead_;
    auto page = std::dynamic_pointer_cast<VQUGenericPageViewController>(presentingViewController());
    if (page && page->pageController())
        mastHead_ = VQFPageObjectAs<PeravoExternalLink>(page->pageController()->pageSharedObjectForKey("mast_head"));
    return mastHead_;
}

std::shared_ptr<PeravoExternalLink> VQUImageCardController::externalLinkInContext() {
    auto content = std::dynamic_pointer_cast<VQFImageCardContentDataSource>(contentDataSource());
    // The content's own link takes precedence; the mast head only fills in when there is none.
    if (content && content->externalLink()) return content->externalLink();
    return mastHead();
}

bool VQUImageCardController::canBePresented() {
    const auto link = externalLinkInContext();
    // Both dimensions are needed to work out the row height, so a link lacking either keeps the
    // card from showing. An action address is not required: such a picture shows but opens
    // nothing.
    return link && link->image_height() != 0 && link->image_width() != 0;
}

// Scales the height to the row width and keeps the proportions: a picture 640 wide and 320 high in
// a 375-point row gives 320 * 375 / 640 = 187.5. The zero-width check guards the division.
double VQUImageCardController::imageHeightInContextForRowWidth(float width) {
    const auto link = externalLinkInContext();
    if (!link || link->image_width() == 0) return 0;
    return static_cast<float>(link->image_height()) * width / static_cast<float>(link->image_width());
}

bool VQUImageCardController::hasFooter() const {
    const auto& content = contentDataSource();
    // These are the content's texts, shown under the picture. The card's own title and subtitle,
    // tested in customizeAppearanceDescriptor, are separate fields.
    return content && (hasText_vqf(content->contentTitle()) || hasText_vqf(content->contentSubtitle()));
}

void VQUImageCardController::customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) {
    VQUCardController::customizeAppearanceDescriptor(descriptor);
    descriptor.setBorderWidth(0);
    descriptor.setStrokeBorder(false);
    const auto& content = contentDataSource();
    // Only a card with neither title nor subtitle ignores its leading corners, as the picture is
    // then its topmost part.
    if (content && !hasText_vqf(content->title()) && !hasText_vqf(content->subtitle())) descriptor.setIgnoresLeadingCorners(true);
}

void VQUImageCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    logExternalRowItemDisplay(externalLinkInContext(), "imageCard");
}

void VQUImageCardController::cardTitleWillAppear() {
    VQUCardController::cardTitleWillAppear();
    logInternalRowItemDisplayWithType("imageCardTitle");
}

long VQUImageCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long section, std::optional<long>,
                                                                const VQFCardIdentifierPtr&) {
    if (section == kImageSection) return 1;
    // The footer section yields no row when both of its texts are missing.
    if (section == kImageFooterSection) return hasFooter() ? 1 : 0;
    return 0;
}

const VQUCardRowClass* VQUImageCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long section, long,
                                                                                  const VQFCardRowIdentifierPtr&,
                                                                                  const VQFCardIdentifierPtr&) {
    if (section == kImageSection) return &cardRowClass<VQUImageCardRow>();
    if (section == kImageFooterSection) return &cardRowClass<VQUFeedContentTitleTextCardRow>();
    return nullptr;
}

std::optional<double> VQUImageCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long section, long, Row,
                                                                                 double rowWidth, Card) {
    // The picture's height follows from the row width, while the footer uses its class's fixed
    // estimate.
    if (section == kImageSection) return imageHeightInContextForRowWidth(static_cast<float>(rowWidth));
    if (section == kImageFooterSection) return VQUFeedContentTitleTextCardRow::estimatedHeight();
    return 0.0;
}

bool VQUImageCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long section, long, Row, Card) {
    if (section == kImageSection || section == kImageFooterSection) logInternalRowItemDisplayWithType(rowTypeForSection(section));
    return true;
}

bool VQUImageCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long section, long, Row, Card) {
    const auto& content = contentDataSource();
    // Row class and section must both match, so a row of another kind is left untouched.
    if (auto* footer = dynamic_cast<VQUFeedContentTitleTextCardRow*>(&row); footer && section == kImageFooterSection) {
        footer->setContentTitle(content->contentTitle());
        footer->setContentText(content->contentSubtitle());
    } else if (auto* image = dynamic_cast<VQUImageCardRow*>(&row); image && section == kImageSection) {
        // Tells whether the page has a mast head, not which link was chosen: it is true even when
        // the content's own link is shown.
        const bool hadMastHead = mastHead() != nullptr;
        image->setExternalLink(externalLinkInContext(), hadMastHead);
        // The picture's free corners are rounded; a corner met by a title or a footer stays square.
        const bool moreBelow = content->sponsor() || hasFooter();
        const bool title = hasText_vqf(content->title());
        if (moreBelow && title) {
            // Text above and below meets all four corners, and the zero radius squares them
            // whatever the mask says. Both values are set in each branch, so nothing lingers from
            // an earlier preparation of the row.
            image->setCornersToMask(~0u);
            image->setCornerRadius(0);
        } else {
            // The bits are 1 and 2 for the top corners, 4 and 8 for the bottom ones. With
            // something below only the top is rounded (3), with only a title above only the bottom
            // (12), and with neither all four (15).
            image->setCornersToMask(moreBelow ? 3u : title ? 12u : 15u);
            image->setCornerRadius(2);
        }
    }
    return true;
}

std::optional<bool> VQUImageCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                         Card) {
    // Rows highlight only when a tap would open something, by the same address test as
    // openExternalLink.
    const auto link = externalLinkInContext();
    return link && hasText_vqf(link->actionURLString());
}

bool VQUImageCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                    Card card) {
    // Deselecting comes first, so the row does not stay selected once the link has opened.
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    if (section == kImageSection || section == kImageFooterSection)
        logInternalRowItemTapWithType(rowTypeForSection(section), "externalLinkPage");
    openExternalLink();
    return true;
}

bool VQUImageCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    logInternalRowItemTapWithType("imageCardTitle", "externalLinkPage");
    openExternalLink();
    return true;
}

// The common end of row and title taps. Without a link or an action address it returns before
// logging, so an external tap is recorded only for a link that has somewhere to lead. The row or
// title tap itself has been logged by the caller by then.
void VQUImageCardController::openExternalLink() {
    const auto link = externalLinkInContext();
    if (!link || !hasText_vqf(link->actionURLString())) return;
    logExternalRowItemTap(link, "image");
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
}
