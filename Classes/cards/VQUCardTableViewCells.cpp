// The card table's cells (content rows from the card's class, title and sponsor rows from the
// configurations the card filled), row heights, and the queries through which cards reach their
// rows on screen.
#include "Classes/cards/VQUCardTableView.h"

#include "Classes/cards/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUSponsorshipCardRow.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUTagPlacement.h"

#include <algorithm>

using namespace platform;

namespace {

using Row = VQUCardTableViewInternalCardRow;

using Attributes = VQUSegmentedLabelAttributes;
using AttributesPtr = VQUSegmentedLabelAttributesPtr;

// The title row's class attributes, in the card's title font when it names one.
AttributesPtr titleAttributesFor(const VQUCardTitleConfiguration* configuration) {
    // With no card font the shared class object itself is returned. With one, a new object is made
    // that copies the other class values, so one card's font never reaches the class attributes
    // the other cards use.
    AttributesPtr base = VQUTitleSubtitleCardRow::classTitleAttributes();
    if (!configuration || !configuration->titleFont()) return base;
    return std::make_shared<Attributes>(configuration->titleFont(), base->maxNumberOfLines(), base->shrinkToTextHeight(),
                                        base->gapFromPreviousLabel());
}

// The class's subtitle attributes with the card's subtitle line limits.
Attributes subtitleAttributesValueFor(const VQUCardTitleConfiguration* configuration) {
    // A card without a configuration gets 0 for both limits instead of the class's own limits. The
    // result is returned by value so that the height lookup can read it without a heap allocation.
    const AttributesPtr& base = VQUTitleSubtitleCardRow::classSubtitleAttributes();
    const unsigned minLines = configuration ? unsigned(configuration->minSubtitleLines()) : 0;
    const long maxLines = configuration ? long(configuration->maxSubtitleLines()) : 0;
    return Attributes(base->labelFont(), base->labelInsets(), minLines, maxLines, base->shrinkToTextHeight(),
                      base->gapFromPreviousLabel());
}

// The heap copy a title row needs when it is created. It is built from the same values as the
// height measurement, so the cell and its measured height work with the same line limits.
AttributesPtr subtitleAttributesFor(const VQUCardTitleConfiguration* configuration) {
    return std::make_shared<Attributes>(subtitleAttributesValueFor(configuration));
}

// Gives null both when the table has no cell to reuse and when the reused cell is of another type.
// Callers treat the two alike and make a new cell.
std::shared_ptr<VQUCardTableCell> dequeueCardCell(TableView& table, const std::string& identifier) {
    return std::dynamic_pointer_cast<VQUCardTableCell>(table.dequeueReusableCellWithIdentifier(identifier));
}

// The no-colour branch has to write too: the override object stays with the row between calls, so
// skipping it would leave the colour of an earlier configuration in force.
void overrideBackground(VQUCardTableCellAppearanceOverride& appearance, const VQUHexColor& color) {
    if (color.color())
        appearance.setBackgroundColorWithHexString(color.colorHexString(), color.color());
    else
        appearance.setBackgroundColorWithHexString(std::nullopt, nullptr);
}

// The card's own accessory beside the row's: custom view, 7 points, the row's, both centred.
ViewPtr accessoryContainer(const ViewPtr& custom, const ViewPtr& own) {
    // Both frames must already have their sizes, as the layout is computed once here. A custom
    // view of 20 by 10 beside a row accessory of 12 by 16 gives a container of 39 by 16, with the
    // custom view at (0, 3) and the other at (27, 0).
    const Size c = custom->frame().size, o = own->frame().size;
    auto container = std::make_shared<View>(Rect(0, 0, c.width + 7 + o.width, std::max(c.height, o.height)));
    const double height = container->bounds().height();
    custom->setFrame(Rect(0, (height - c.height) * 0.5, c.width, c.height));
    own->setFrame(Rect(c.width + 7, (height - o.height) * 0.5, o.width, o.height));
    container->addSubview(custom);
    container->addSubview(own);
    return container;
}

// Runs once in a cell's life; reused cells do not pass through here again. The row's background
// has to be set before the row is moved into the cell, because the pointer is empty afterwards.
std::shared_ptr<VQUCardTableCell> newCell(const std::string& identifier, std::shared_ptr<VQUCardRow> row) {
    auto cell = VQUCardTableCell::initWithStyle(TableViewCellStyle::Default, identifier);
    cell->setBackgroundColor(Color::clearColor());
    row->setBackgroundColor(Color::clearColor());
    cell->setCardRow(std::move(row));
    return cell;
}

// The cell knows only 0 and 1, so a style of 2 or more reaches it as 1. Colour and inset are
// written even for style 0, so that a reused cell keeps nothing of the row it showed before.
void applySeparator(VQUCardTableCell& cell, const VQUCardRowSeparatorConfiguration& separator) {
    cell.setCardCellSeparatorStyle(separator.separatorStyle != 0 ? 1 : 0);
    cell.setCardCellSeparatorColor(separator.separatorColor);
    cell.setCardCellSeparatorInset(separator.separatorInset);
}

// The title's measured height, measured once for as long as everything it reads stays the same.
double measuredTitleHeight(VQUCardTitleRowHeightCache& cache, const std::optional<std::string>& titleText,
                           const std::optional<std::string>& subtitleText, const VQUCardTitleConfiguration* configuration,
                           double rowWidth) {
    // Starts from the class's title attributes and not from titleAttributesFor, so cards that
    // differ only in title font share one cached height.
    const AttributesPtr& titleAttributes = VQUTitleSubtitleCardRow::classTitleAttributes();
    // Shared only when measured: a known title costs no allocation.
    Attributes subtitleAttributes = subtitleAttributesValueFor(configuration);
    // A borrowed pointer, used only during this call while the configuration keeps the view alive.
    const platform::View* accessory = configuration ? configuration->accessoryView().get() : nullptr;
    VQUCardTitleRowHeightCache::Key key;
    // A missing text and an empty one produce the same key and so share one cached height.
    key.title = titleText.value_or("");
    key.subtitle = subtitleText.value_or("");
    key.titleFont = titleAttributes->labelFont();
    key.subtitleFont = subtitleAttributes.labelFont();
    key.minSubtitleLines = long(subtitleAttributes.minNumberOfLines());
    key.maxSubtitleLines = subtitleAttributes.maxNumberOfLines();
    key.rowWidth = rowWidth;
    // The -1 keeps "no accessory" apart from an accessory whose width is 0.
    key.accessoryWidth = accessory ? accessory->frame().width() : -1;
    // The key has to be complete before this lookup, and the subtitle attributes are moved away
    // only after it. On a hit neither the shared attributes nor the text measurement are needed.
    if (auto known = cache.heightForKey(key)) return *known;
    const double height = VQUImageTitleSubtitleAccessoryViewCardRow::rowHeightWithTitleText(
        titleText, subtitleText, titleAttributes, std::make_shared<Attributes>(std::move(subtitleAttributes)), rowWidth,
        Size{0, 0}, VQUTitleSubtitleCardRow::classHorizontalSpacing(), VQUTitleSubtitleCardRow::classTextElementVerticalPadding(),
        accessory, VQUTitleSubtitleCardRow::classCardRowElementsOrder());
    cache.setHeightForKey(key, height);
    return height;
}

} // namespace

// Turns a table index path into a card and a row, then lets the row's type choose the builder.
// Null is returned when nothing stands behind the path. Only content rows need the table section,
// which becomes part of their card-specific reuse identifier.
TableViewCellPtr VQUCardTableView::cellForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (!rowAt(indexPath, card, row)) return nullptr;
    switch (row->cardRowType) {
    case Row::Title: return titleCell(*card, *row);
    case Row::Sponsor: return sponsorCell(*card, *row);
    default: return contentCell(*card, *row, indexPath.section);
    }
}

// Settles the row class first, then the reuse identifier, then the cell, and lets the card's
// delegate fill the row last. The card's data source and delegate are weak, so each step also has
// a way on when its client is gone.
TableViewCellPtr VQUCardTableView::contentCell(const VQUCardTableViewInternalCard& card, Row& row, long section) {
    auto source = card.dataSource.lock();
    // The class is stored in the row and asked for once. The height calculation fills the same
    // field, so whichever runs first decides for both.
    if (!row.rowClass && source)
        row.rowClass = source->cardTableViewCardRowClassInSection(*this, row.sectionIndex, row.rowIndex, row.rowIdentifier,
                                                                  card.cardIdentifier);
    // A card that names no class still gets a (blank) row rather than no cell.
    const VQUCardRowClass& rowClass = row.rowClass ? *row.rowClass : cardRowClass<VQUCardRow>();
    // The table section is put in front of a card's own identifier: "chart" in section 3 becomes
    // "3_chart". Two cards using the same word therefore never receive each other's cells.
    std::string identifier;
    if (source)
        if (auto specific = source->cardTableViewCardSpecificRowReuseIdentifierInSection(*this, row.sectionIndex, row.rowIndex,
                                                                                         row.rowIdentifier, card.cardIdentifier);
            specific && !specific->empty())
            identifier = std::to_string(section) + "_" + *specific; // private to this card
    // Reached when the source is gone, names no identifier or names an empty one. Rows of the same
    // class then share cells across cards.
    if (identifier.empty()) identifier = rowClass.globalReuseIdentifier();

    auto cell = dequeueCardCell(*tableView_, identifier);
    // Must stay ahead of the creation below, so that only a reused row is reset and a newly made
    // one is not.
    if (cell && cell->cardRow()) cell->cardRow()->prepareForReuse();
    if (!cell) cell = newCell(identifier, rowClass.make(identifier));
    // From here on everything is written on each call, since a reused cell still carries the
    // descriptor, position, tag and separator of its last row.
    cell->setCardAppearanceDescriptor(card.appearanceDescriptor);
    cell->setCardCellPosition(row.cardCellPosition);
    // Cleared before the delegate runs, so that a tag placement the delegate sets for this row is
    // not wiped out again.
    setTagPlacement(*cell->cardRow(), nullptr);
    applySeparator(*cell, row.separatorConfiguration);
    if (auto cardDelegate = card.delegate.lock())
        cardDelegate->base_cardTableViewPrepareCardRow(*this, *cell->cardRow(), row.sectionIndex, row.rowIndex, row.rowIdentifier,
                                                       card.cardIdentifier);
    return cell;
}

// Walks the whole card, not just the visible part, and pairs each row that has a cell in the table
// with its table index path. The other queries by card build on this list.
std::vector<std::pair<IndexPath, VQUCardTableViewInternalCardRowPtr>>
VQUCardTableView::visibleRowsOfCard(const VQUCardTableViewInternalCard& card) const {
    std::vector<std::pair<IndexPath, VQUCardTableViewInternalCardRowPtr>> rows;
    // A card's index is its table section. A card without an identifier gets -1.
    const long section = card.cardIdentifier ? card.cardIdentifier->cardIndex() : -1;
    // Counts on through all card sections and also for rows without a cell, because the table
    // numbers a card's rows in one run. With sections of 1, 3 and 1 rows, the second section holds
    // table rows 1 to 3 and the last row is 4.
    long tableRow = 0;
    for (const auto& cardSection : card.arrayOfSections)
        for (const auto& row : cardSection.arrayOfCardRows) {
            const IndexPath path{section, tableRow++};
            if (std::dynamic_pointer_cast<VQUCardTableCell>(tableView_->cellForRowAtIndexPath(path)))
                rows.emplace_back(path, row);
        }
    return rows;
}

// Goes from card coordinates to the model row, from there to its table row, and then to the cell.
// The result is null for an unknown card, for a row that is not there and for a row the table has
// no cell for.
std::shared_ptr<VQUCardRow> VQUCardTableView::rowForIndexPath(const IndexPath& indexPath,
                                                              const VQFCardIdentifierPtr& cardIdentifier) const {
    auto card = currentCard(cardIdentifier);
    // The identifier may be dereferenced below only because a nil one yields no card and therefore
    // no row here.
    auto row = card ? card->cardRowAt(indexPath.section, indexPath.row) : nullptr;
    if (!row) return nullptr;
    auto cell = std::dynamic_pointer_cast<VQUCardTableCell>(
        tableView_->cellForRowAtIndexPath({cardIdentifier->cardIndex(), card->globalTableRowIndexFromCardRow(*row)}));
    return cell ? cell->cardRow() : nullptr;
}

// Answers in card coordinates, taken from the row objects, and not in the table paths the walk
// produces. The result can be passed straight to rowForIndexPath.
std::vector<IndexPath> VQUCardTableView::visibleRowIndicesForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier) const {
    std::vector<IndexPath> result;
    if (auto card = currentCard(cardIdentifier))
        for (const auto& [path, row] : visibleRowsOfCard(*card)) result.push_back({row->sectionIndex, row->rowIndex});
    return result;
}

// The walk returns paths and rows but no cells, so the table is asked for each cell a second time.
std::vector<TableViewCellPtr>
VQUCardTableView::visibleRowCellsForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier) const {
    std::vector<TableViewCellPtr> result;
    if (auto card = currentCard(cardIdentifier))
        for (const auto& [path, row] : visibleRowsOfCard(*card)) result.push_back(tableView_->cellForRowAtIndexPath(path));
    return result;
}

// Looks at the table's visible rows alone. A card of which only the gap above it is on screen does
// not count as visible.
bool VQUCardTableView::isCardVisible(const VQFCardIdentifierPtr& cardIdentifier) const {
    // Also protects the dereference in the loop, as a nil identifier has no current card.
    if (!currentCard(cardIdentifier)) return false;
    for (const IndexPath& path : tableView_->indexPathsForVisibleRows())
        if (path.section == cardIdentifier->cardIndex()) return true;
    return false;
}

// Reaches only the cells present at this moment; a row of the card that gets its cell later is not
// highlighted by this call.
void VQUCardTableView::highlightCardForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated) {
    for (const auto& cell : visibleRowCellsForCardIdentifier(cardIdentifier)) cell->setHighlighted(true, animated);
}

void VQUCardTableView::unhighlightCardForCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated) {
    // The fade-out always starts from the highlighted look.
    for (const auto& cell : visibleRowCellsForCardIdentifier(cardIdentifier)) {
        cell->setHighlighted(true, false);
        cell->setHighlighted(false, animated);
    }
}

// Does nothing for a card or row that is not there. Otherwise the row is scrolled to the middle of
// the table with animation.
void VQUCardTableView::scrollToCardRowAtIndexPath(const IndexPath& indexPath, const VQFCardIdentifierPtr& cardIdentifier) {
    auto card = currentCard(cardIdentifier);
    auto row = card ? card->cardRowAt(indexPath.section, indexPath.row) : nullptr;
    if (!row) return;
    tableView_->scrollToRowAtIndexPath({cardIdentifier->cardIndex(), card->globalTableRowIndexFromCardRow(*row)},
                                       TableViewScrollPosition::Middle, true);
}

TableViewCellPtr VQUCardTableView::titleCell(const VQUCardTableViewInternalCard& card, VQUCardTableViewInternalCardRow& row) {
    // The identifier is the same for every card, so the cell may last have shown another card's
    // title. This path does not call prepareForReuse; the assignments below do the overwriting.
    const std::string identifier = cardRowClass<VQUTitleSubtitleCardRow>().globalReuseIdentifier();
    const VQUCardTitleConfiguration* configuration = card.titleConfiguration.get();
    auto cell = dequeueCardCell(*tableView_, identifier);
    if (!cell) {
        cell = newCell(identifier, VQUImageTitleSubtitleAccessoryViewCardRow::createWithAttributes<VQUTitleSubtitleCardRow>(
                                       identifier, titleAttributesFor(configuration), subtitleAttributesFor(configuration)));
    }
    // The cast is unchecked. It relies on every cell stored under this identifier holding a row of
    // this class, as the one made above does.
    auto title = std::static_pointer_cast<VQUTitleSubtitleCardRow>(cell->cardRow());
    cell->setCardCellSeparatorStyle(0);
    // Dereferenced without a test, so a title row must come with an override object. The sponsor
    // row has the same precondition.
    auto& appearance = *row.cellAppearanceOverride;
    if (configuration) {
        overrideBackground(appearance, configuration->backgroundColor());
        title->setTitleAttributes(titleAttributesFor(configuration));
        // Without a card font the text is built on the label's font as it stands after the
        // attributes were set, so the two lines may not change places.
        const FontPtr titleFont = configuration->titleFont() ? configuration->titleFont() : title->titleLabel()->font();
        title->titleLabel()->setAttributedText(
            vq_attributedStringFromSimpleHTMLWithBaseFont(configuration->titleText(), titleFont));
        title->subtitleLabel()->setAttributedText(
            vq_attributedStringFromSimpleHTMLWithBaseFont(configuration->subtitleText(), title->subtitleLabel()->font()));
        // View and type are both cleared before the new type is set. Otherwise a container left
        // from the last use could be read below as the row's own accessory and be wrapped again.
        title->setAccessoryView(nullptr);
        title->setAccessoryType(0);
        const unsigned long type = configuration->accessoryType();
        // Types 1 to 3 pass through and any other value, such as 7, becomes 0.
        title->setAccessoryType(type >= 1 && type <= 3 ? type : 0);
        const ViewPtr own = title->accessoryView();
        const ViewPtr& custom = configuration->accessoryView();
        // With both views present they share a container; a custom view alone is used directly;
        // the row's own view alone stays as the type set it.
        if (own && custom) {
            // Takes the view off the row before it goes into the container. The local pointer
            // keeps it alive in between.
            title->setAccessoryView(nullptr);
            title->setAccessoryView(accessoryContainer(custom, own));
        } else if (custom) {
            title->setAccessoryView(custom);
        }
        if (const auto& color = configuration->titleColor().color()) title->titleLabel()->setTextColor(color);
        if (const auto& color = configuration->subtitleColor().color()) title->subtitleLabel()->setTextColor(color);
    } else {
        // A card without a title configuration still gets its cell, emptied of texts, accessory
        // and background override.
        appearance.setBackgroundColorWithHexString(std::nullopt, nullptr);
        title->titleLabel()->setText("");
        title->subtitleLabel()->setText("");
        title->setAccessoryType(0);
        title->setAccessoryView(nullptr);
    }
    cell->setCardAppearanceDescriptor(card.appearanceDescriptor, row.cellAppearanceOverride);
    // Fixed to the top, whatever position the row stores. The height calculation makes the same
    // choice, and the two have to agree.
    cell->setCardCellPosition(VQUCardCellPositionTop);
    return cell;
}

// Like the title cell, this one is shared by all cards through a class-wide identifier, so both
// branches below write background, text and image anew.
TableViewCellPtr VQUCardTableView::sponsorCell(const VQUCardTableViewInternalCard& card, VQUCardTableViewInternalCardRow& row) {
    const std::string identifier = cardRowClass<VQUSponsorshipCardRow>().globalReuseIdentifier();
    auto cell = dequeueCardCell(*tableView_, identifier);
    if (!cell) cell = newCell(identifier, VQUCardRow::create<VQUSponsorshipCardRow>(identifier));
    auto sponsor = std::static_pointer_cast<VQUSponsorshipCardRow>(cell->cardRow());
    applySeparator(*cell, row.separatorConfiguration);
    auto& appearance = *row.cellAppearanceOverride;
    if (const VQUCardSponsorshipConfiguration* configuration = card.sponsorshipConfiguration.get()) {
        overrideBackground(appearance, configuration->backgroundColor());
        const auto& label = sponsor->sponsorTextLabel();
        // Colour, font and image height each fall back to a default instead of being skipped,
        // which also removes the values of a card shown earlier in the same cell.
        label->setTextColor(configuration->sponsorTitleColor() ? configuration->sponsorTitleColor()
                                                               : VQUIAppearanceFactory::cardSystemColorCardSponsorTitle());
        label->setFont(configuration->sponsorTitleFont() ? configuration->sponsorTitleFont()
                                                         : VQUIAppearanceFactory::cardSystemFontCardTitle());
        sponsor->setSponsorImageMaxHeight(configuration->sponsorImageMaxHeight() > 0 ? configuration->sponsorImageMaxHeight()
                                                                                     : VQUSponsorshipCardRow::imageMaxHeight());
        // Has to follow the font assignment, because the text is built on the font the label has
        // at this point.
        label->setAttributedText(vq_attributedStringFromSimpleHTMLWithBaseFont(configuration->sponsorTitleText(), label->font()));
        // An image already at hand wins, and the URL is then not passed on at all.
        if (configuration->sponsorImage())
            sponsor->setSponsorImage(configuration->sponsorImage());
        else
            sponsor->setSponsorImageURL(configuration->sponsorImageURL());
    } else {
        appearance.setBackgroundColorWithHexString(std::nullopt, nullptr);
        sponsor->setSponsorText("");
        sponsor->setSponsorImage(nullptr);
        sponsor->setSponsorImageURL(std::string());
    }
    cell->setCardAppearanceDescriptor(card.appearanceDescriptor, row.cellAppearanceOverride);
    // Fixed to the bottom, matching the position used for the sponsor row's height.
    cell->setCardCellPosition(VQUCardCellPositionBottom);
    return cell;
}

// Finds the content height by row type, then has the cell class turn it into the full height for
// the position, separator and descriptor. The table serves as the argument for client calls and as
// the owner of the title height cache.
double VQUCardTableView::heightForRowInCardTableView(VQUCardTableView& table, const VQFCardIdentifierPtr& cardIdentifier,
                                                     const VQUCardAppearanceDescriptorPtr& descriptorPtr,
                                                     VQUCardTableViewInternalCardRow& row, double tableCellWidth,
                                                     const std::shared_ptr<VQUCardDataSource>& source,
                                                     const std::shared_ptr<VQUCardBaseDelegate>& cardDelegate,
                                                     const std::shared_ptr<VQUCardTitleConfiguration>& titleConfiguration) {
    const VQUCardAppearanceDescriptor& descriptor = descriptorPtr ? *descriptorPtr : *defaultAppearanceDescriptor();
    unsigned long position = row.cardCellPosition;
    double content = 0;
    switch (row.cardRowType) {
    case VQUCardTableViewInternalCardRow::Content:
        // A row whose class is still unknown after this keeps a content height of 0 and takes no
        // room, although contentCell would give it a blank row.
        if (!row.rowClass && source)
            row.rowClass = source->cardTableViewCardRowClassInSection(table, row.sectionIndex, row.rowIndex, row.rowIdentifier,
                                                                      cardIdentifier);
        // Classes with this flag are measured by the card's delegate, at the width left for the
        // row inside the cell. Without a delegate or an answer the height is 44. Other classes
        // give their own estimate and the delegate is not asked.
        if (row.rowClass && row.rowClass->rowHeightNeedsToBeDeterminedInDisplayTime) {
            content = 44.0;
            if (cardDelegate)
                content = cardDelegate
                              ->base_cardTableViewHeightForRowInSection(
                                  table, row.sectionIndex, row.rowIndex, row.rowIdentifier,
                                  VQUCardTableCell::requiredCardRowWidthWithCellWidth(tableCellWidth, descriptor), cardIdentifier)
                              .value_or(44.0);
        } else if (row.rowClass) {
            content = row.rowClass->estimatedHeightNow();
        }
        break;
    // A measured title is never lower than the class's estimate: with an estimate of 44, a
    // measured 30 becomes 44 and a measured 60 stays. A header height set to 30 stays 30, since
    // the minimum applies only to measured titles.
    case VQUCardTableViewInternalCardRow::Title: {
        position = VQUCardCellPositionTop;
        // The title the card gave when its rows were counted, which its cell shows.
        std::shared_ptr<VQUCardTitleConfiguration> asked;
        // The delegate is asked only when the caller passed no configuration. The new object is
        // declared outside this block because the reference below may refer to it until the case
        // ends.
        if (!titleConfiguration && cardDelegate && cardDelegate->respondsToConfigureCardTitle()) {
            asked = std::make_shared<VQUCardTitleConfiguration>();
            cardDelegate->base_cardTableViewConfigureCardTitle(table, *asked, cardIdentifier);
        }
        const std::shared_ptr<VQUCardTitleConfiguration>& configuration = titleConfiguration ? titleConfiguration : asked;
        std::optional<std::string> titleText, subtitleText;
        if (configuration) {
            titleText = configuration->titleText();
            subtitleText = configuration->subtitleText();
        }
        // The title font does not take part here, although the cell uses it. A set header height
        // stands without measuring.
        if (configuration && configuration->headerHeight() != 0)
            content = double(configuration->headerHeight());
        else
            content =
                std::max(measuredTitleHeight(table.titleRowHeights_, titleText, subtitleText, configuration.get(),
                                             VQUCardTableCell::requiredCardRowWidthWithCellWidth(tableCellWidth, descriptor)),
                         VQUTitleSubtitleCardRow::estimatedHeight());
        break;
    }
    case VQUCardTableViewInternalCardRow::Sponsor:
        position = VQUCardCellPositionBottom;
        content = VQUSponsorshipCardRow::estimatedHeight();
        break;
    default: break;
    }
    // Returns before position and separator are considered, so a row without content has a height
    // of exactly 0.
    if (content == 0) return 0;
    return VQUCardTableCell::requiredHeightForContentWithHeight(
        content, position, row.separatorConfiguration.separatorStyle == 1 ? 1 : 0, descriptor);
}
