/*
 * Runs a card of one promotional row, fed by the first premium link of its content. The table asks
 * for the row class, has the row prepared with the link's texts and picture, and reports taps,
 * which are logged and passed to the page's hook. Each step looks the link up again through
 * firstPremiumRow and copes with null, so nothing about the link is stored here.
 */
#include "Classes/cardkinds/sidescrolling/VQUOfferCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/sidescrolling/VQFPremiumRowsContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUBroadcastOfferCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"

namespace {
// The label's current font is the base for the markup. A missing text is set as an empty string,
// which clears what a reused row showed before.
void setOfferHTML(const std::shared_ptr<platform::Label>& label, const std::optional<std::string>& text) {
    if (label) label->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(text.value_or(""), label->font()));
}
} // namespace

void VQUOfferCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another kind yields no controller, so the factory's result can be null.
            if (!std::dynamic_pointer_cast<VQFPremiumRowsContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUOfferCardController>(content);
        });
}

std::shared_ptr<VQFPremiumRowsContentDataSource> VQUOfferCardController::premiumContent() const {
    return std::dynamic_pointer_cast<VQFPremiumRowsContentDataSource>(contentDataSource());
}

// Null when the content is of another kind or its list is empty; callers have to check.
std::shared_ptr<PeravoExternalLink> VQUOfferCardController::firstPremiumRow() const {
    auto content = premiumContent();
    return content && !content->premiumRows().empty() ? content->premiumRows().front() : nullptr;
}

void VQUOfferCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    // The display is logged as the card appears, not when the row is prepared, so preparing the
    // row again adds no entry.
    if (auto link = firstPremiumRow()) logExternalRowItemDisplay(link, "card");
}

const VQUCardRowClass* VQUOfferCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                  const VQFCardRowIdentifierPtr&,
                                                                                  const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUBroadcastOfferCardRow>();
}

void VQUOfferCardController::applyOfferSeparator(VQUCardRowSeparatorConfiguration& separator) {
    separator.separatorStyle = 1;
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    // Added on top of the default inset: a default of 15 on the right would become 75, ending the
    // line earlier on that side.
    separator.separatorInset.right += 60;
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
}

bool VQUOfferCardController::cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&,
                                                                           VQUCardRowSeparatorConfiguration& separator, Card) {
    applyOfferSeparator(separator);
    return true;
}

bool VQUOfferCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                    VQUCardRowSeparatorConfiguration& separator, long, long row,
                                                                    Row, Card) {
    // The conditional produces a temporary optional, and binding it to a const reference keeps it
    // alive until the function returns.
    const auto& title = contentDataSource() ? contentDataSource()->title() : std::nullopt;
    // The first row of an untitled card is declined and its configuration left untouched. With a
    // title, or for a later row, the offer style applies.
    if (row == 0 && (!title || title->empty())) return false;
    applyOfferSeparator(separator);
    return true;
}

bool VQUOfferCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* offer = dynamic_cast<VQUBroadcastOfferCardRow*>(&row);
    // A row of another class is left as it is, yet still reported as handled.
    if (!offer) return true;
    const auto link = firstPremiumRow();
    setOfferHTML(offer->titleLabel(), link ? link->title() : std::nullopt);
    setOfferHTML(offer->subtitleLabel(), link ? link->subtitle() : std::nullopt);
    // Without a link the image URL is set to nothing, so the row drops its earlier address. The
    // view's width is cut to a whole number.
    if (offer->imageView())
        offer->imageView()->setImageURL(link ? link->imageURL() : std::nullopt, long(offer->imageViewSize().width));
    return true;
}

bool VQUOfferCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                    Card card) {
    // Comes before the link check, so a row with nothing to open does not stay selected either.
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    const auto link = firstPremiumRow();
    // A link without an action URL is neither logged nor opened.
    if (!link || !link->actionURLString()) return true;
    logExternalRowItemTap(link, "card");
    // The hook may be unset; the tap has been logged by then and nothing opens.
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
    return true;
}
