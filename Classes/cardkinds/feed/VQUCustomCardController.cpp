/*
 * Shows one server link as a card row in one of two layouts and opens the link on a tap. The
 * constructor picks the layout from the card type; row class, height and separators branch on that
 * choice, while filling goes by the actual class of the row, so these have to stay in step. The
 * link and the variant are read from the content at each call. Highlight and tap share
 * hasAction(), so a row that leads nowhere does not light up either.
 */
#include "Classes/cardkinds/feed/VQUCustomCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/feed/VQFCustomCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUCustomRightImageCardRow.h"
#include "Classes/cardkinds/feed/VQUCustomTopImageCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"

namespace {
bool customHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Absent text is written as empty text, which clears what a reused row showed. A null label is
// skipped.
void setCustomHTML(const std::shared_ptr<platform::Label>& label, const std::optional<std::string>& text) {
    if (label) label->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(text.value_or(""), label->font()));
}
} // namespace

VQUCustomCardController::VQUCustomCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {
    // Card type 4 gives 1, the picture at the right; another type, or null content, gives 0. The
    // choice is made once and does not follow later changes of the content.
    customCardType_ = contentDataSource() && contentDataSource()->cardType() == 4 ? 1 : 0;
}

void VQUCustomCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            if (!std::dynamic_pointer_cast<VQFCustomCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUCustomCardController>(content);
        });
}

bool VQUCustomCardController::isCenteredNoLineVariant() const {
    auto content = std::dynamic_pointer_cast<VQFCustomCardContentDataSource>(contentDataSource());
    // The match is exact. A missing variant is "" and counts as not centred, and so does content
    // decoded from an archive, which does not keep the variant.
    return content && content->typeVariant() == "centered_no_line";
}

std::shared_ptr<PeravoExternalLink> VQUCustomCardController::externalLink() const {
    auto content = std::dynamic_pointer_cast<VQFCustomCardContentDataSource>(contentDataSource());
    return content ? content->externalLink() : nullptr;
}

bool VQUCustomCardController::hasAction() const {
    const auto link = externalLink();
    // A link without an action URL, or with an empty one, still shows its picture and texts but
    // counts as having no action.
    return link && customHasText(link->actionURLString());
}

const VQUCardRowClass* VQUCustomCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                   const VQFCardRowIdentifierPtr&,
                                                                                   const VQFCardIdentifierPtr&) {
    if (row != 0) return nullptr;
    return customCardType_ == 1 ? &cardRowClass<VQUCustomRightImageCardRow>() : &cardRowClass<VQUCustomTopImageCardRow>();
}

std::optional<double> VQUCustomCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long row, Row,
                                                                                  double rowWidth, Card) {
    if (row != 0) return 0.0;
    if (customCardType_ == 1) {
        const auto link = externalLink();
        // The third text is passed as none, in step with the empty contentLabel set in
        // cardTableViewPrepareCardRow. If one changes without the other, the height no longer fits
        // the row.
        return VQUCustomRightImageCardRow::rowHeightWithContentTitle(
            link ? link->title() : std::nullopt, link ? link->subtitle() : std::nullopt, std::nullopt, rowWidth);
    }
    return isCenteredNoLineVariant() ? 160.0 : 157.0;
}

std::optional<bool> VQUCustomCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                          Card) {
    return hasAction();
}

bool VQUCustomCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    const auto link = externalLink();
    const auto imageURL = link ? link->imageURL() : std::nullopt;
    const auto title = link ? link->title() : std::nullopt;
    const auto subtitle = link ? link->subtitle() : std::nullopt;
    if (auto* top = dynamic_cast<VQUCustomTopImageCardRow*>(&row)) {
        top->setImageURL(imageURL);
        // A reused row may come from a centred card: the mode is set for this card each time.
        const bool centred = isCenteredNoLineVariant();
        top->setImageContentModeToFit(centred);
        setCustomHTML(top->titleLabel(), title);
        setCustomHTML(top->subtitleLabel(), subtitle);
        const auto alignment = centred ? platform::TextAlignment::Center : platform::TextAlignment::Natural;
        top->titleLabel()->setTextAlignment(alignment);
        top->subtitleLabel()->setTextAlignment(alignment);
    } else if (auto* right = dynamic_cast<VQUCustomRightImageCardRow*>(&row)) {
        right->setImageURL(imageURL);
        setCustomHTML(right->titleLabel(), title);
        setCustomHTML(right->subtitleLabel(), subtitle);
        right->contentLabel()->setText("");
        // The 0 is set explicitly, so a row reused from a sponsored card loses its rounding.
        right->setImageRoundedCorners(contentDataSource()->sponsor() ? 2 : 0);
    }
    return true;
}

bool VQUCustomCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                     Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    // The row is deselected in any case; without an action the tap is neither logged nor passed
    // on.
    if (!hasAction()) return true;
    const auto link = externalLink();
    logExternalRowItemTap(link, "card");
    // The hook can be empty, so it is tested before the call. The tap has been logged by then.
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
    return true;
}

void VQUCustomCardController::applySeparator(VQUCardRowSeparatorConfiguration& separator) const {
    separator.separatorStyle = 1;
    separator.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    // Widens the fresh default inset by the picture's side, so the line stops short of the picture
    // at the right.
    if (customCardType_ == 1) separator.separatorInset.right += VQUCustomRightImageCardRow::kImageSide;
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
}

bool VQUCustomCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                     VQUCardRowSeparatorConfiguration& separator, long, long row,
                                                                     Row, Card) {
    // With a card title any row gets a line. Without one, row 0 gets none in either layout: type 1
    // with row 1 gives true, type 0 with row 1 gives false.
    if (customHasText(contentDataSource()->title()) || (customCardType_ == 1 && row != 0)) {
        applySeparator(separator);
        return true;
    }
    return false;
}

bool VQUCustomCardController::cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&,
                                                                            VQUCardRowSeparatorConfiguration& separator, Card) {
    // The variant drops the sponsor line only with the picture on top; the layout with the picture
    // at the right keeps it.
    if (customCardType_ == 0 && isCenteredNoLineVariant()) return false;
    applySeparator(separator);
    return true;
}
