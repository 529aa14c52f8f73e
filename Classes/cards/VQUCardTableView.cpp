/*
 * Presents a data source's cards in an internal table view: each card is one table section, and
 * its title, content and sponsor rows form one run of table rows. Counting the sections builds the
 * card containers, counting a section's rows fills its container, and the header, footer and
 * height callbacks then read from them, so the counts must come first. Containers, row objects and
 * identifiers are reused from one count to the next where they still fit. A card that its source
 * reports as unchanged keeps its rows and their measured heights.
 */
#include "Classes/cards/VQUCardTableView.h"

#include "Classes/cards/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/cards/VQUCardTableCellAppearanceOverride.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include <algorithm>

using namespace platform;

std::shared_ptr<VQUCardTableView> VQUCardTableView::initWithFrame(Rect frame) {
    auto view = std::make_shared<VQUCardTableView>(Passkey{}, frame);
    // setUp calls shared_from_this, which works only once a shared_ptr owns the view, so it cannot
    // run in the constructor.
    view->setUp();
    return view;
}

VQUCardTableView::VQUCardTableView(Passkey, Rect frame) : View(frame) { defaultAppearanceDescriptor(); }

// The table view may be held elsewhere and outlive this view, so its ways back are cut. This
// relies on setUp having made tableView_, which is why views are made through initWithFrame.
VQUCardTableView::~VQUCardTableView() {
    tableView_->setDelegate({});
    tableView_->setDataSource({});
    tableView_->setTouchDownHandler({});
}

// One object serves all cards, in all table views, whose source gives no descriptor, so it must
// not be adapted for a single card.
const VQUCardAppearanceDescriptorPtr& VQUCardTableView::defaultAppearanceDescriptor() {
    static const VQUCardAppearanceDescriptorPtr descriptor = std::make_shared<VQUCardAppearanceDescriptor>();
    return descriptor;
}

void VQUCardTableView::setUp() {
    tableView_ = std::make_shared<VQUCardTableViewInternalTableView>(bounds(), TableViewStyle::Plain);
    tableView_->setBackgroundColor(VQUIAppearanceFactory::defaultVCBackgroundColor());
    tableView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    tableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    tableView_->setSeparatorColor(Color::clearColor());
    tableView_->setCanCancelContentTouches(true);
    auto self = std::static_pointer_cast<VQUCardTableView>(shared_from_this());
    tableView_->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    // Registered before the first reload, because viewForHeaderInSection dequeues its views by
    // this identifier.
    tableView_->registerHeaderFooterViewFactory(kSpacingHeaderFooterIdentifier, [] {
        return std::make_shared<TableViewHeaderFooterView>(kSpacingHeaderFooterIdentifier);
    });
    // This view owns the table view, which keeps the handler; a strong capture would close a cycle
    // and neither would be freed.
    std::weak_ptr<VQUCardTableView> weak = self;
    tableView_->setTouchDownHandler([weak] {
        auto view = weak.lock();
        if (!view) return;
        // The delegate is looked up at each touch, so one that is set or replaced later is the one
        // told.
        if (auto delegate = view->delegate()) delegate->cardTableViewDidDetectTouchDown(*view);
    });
    addSubview(tableView_);
}

void VQUCardTableView::layoutSubviews() { tableView_->setFrame(bounds()); }

void VQUCardTableView::reloadCardTableView() { tableView_->reloadData(); }

// Counting the cards: containers with their identifiers, descriptors and clients. A card that
// was counted before (the same data source at the same place) keeps its container, whose rows the
// count of its rows fills anew.
long VQUCardTableView::numberOfSectionsInTableView(TableView&) {
    tableViewIsLoading_ = true;
    auto source = dataSource();
    if (!source) return 0;
    // A negative count is taken as no cards, which keeps the casts to size_t below in range.
    const long n = std::max(0L, source->numberOfCardsInCardTableView(*this));
    titleRowHeights_.beginBuild();
    // Dropped so that the first titled card of this count makes new defaults with the factory's
    // current colours.
    titleConfigurationOfThisCount_.reset();
    cardIdentifiers_.clear();
    cardIdentifiers_.reserve(std::size_t(n));
    for (long i = 0; i < n; ++i) {
        auto identifier = source->cardTableViewCardIdentifierForCardAtIndex(*this, i);
        // currentCard finds a card again through this index. A null identifier is still stored, so
        // that place i means the same card in all the arrays.
        if (identifier) identifier->updateCardIndex(i);
        cardIdentifiers_.push_back(std::move(identifier));
    }
    // Descriptors and data sources are collected in passes of their own, while the containers of
    // the last count are still untouched.
    std::vector<VQUCardAppearanceDescriptorPtr> descriptors;
    descriptors.reserve(std::size_t(n));
    for (const auto& identifier : cardIdentifiers_)
        descriptors.push_back(source->cardTableViewAppearanceDescriptorForCardWithIdentifier(*this, identifier));
    std::vector<std::shared_ptr<VQUCardDataSource>> sources;
    sources.reserve(std::size_t(n));
    for (const auto& identifier : cardIdentifiers_)
        sources.push_back(source->cardTableViewDataSourceForCardWithCardIdentifier(*this, identifier));
    std::vector<VQUCardTableViewInternalCardPtr> cards;
    cards.reserve(std::size_t(n));
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        VQUCardTableViewInternalCardPtr card;
        // Containers are matched by place and a missing source matches nothing. When sources A, B
        // become C, A, B, no place agrees with its former source and all three cards start with
        // new containers.
        if (i < arrayOfCardContainers_.size() && sources[i] && arrayOfCardContainers_[i]->dataSource.lock() == sources[i])
            card = std::move(arrayOfCardContainers_[i]);
        else
            card = std::make_shared<VQUCardTableViewInternalCard>();
        // The source is asked only about a card whose rows were fully counted last time. The flag
        // must be read before the next line clears it.
        card->keepsRows = card->countedAndUnchanged && source->cardTableViewCardShowsAsBefore(*this, cardIdentifiers_[i]);
        // Set again at the end of numberOfRowsInSection, so a card whose rows are not counted
        // after this cannot keep them next time.
        card->countedAndUnchanged = false;
        card->cardIdentifier = cardIdentifiers_[i];
        card->appearanceDescriptor = descriptors[i] ? std::move(descriptors[i]) : defaultAppearanceDescriptor();
        card->dataSource = sources[i];
        // A reused container must not keep its old delegate when the table has none now; otherwise
        // the loop below fills it in.
        card->delegate.reset();
        cards.push_back(std::move(card));
    }
    // In place before the delegate is asked, so that its callback can already look up cards by
    // identifier. Their rows are not counted anew until numberOfRowsInSection runs.
    arrayOfCardContainers_ = std::move(cards);
    if (auto del = delegate())
        for (const auto& card : arrayOfCardContainers_)
            card->delegate = del->cardTableViewDelegateForCardWithCardIdentifier(*this, card->cardIdentifier);
    return n;
}

// Counting one card's rows: its sections, and the title and sponsorship its delegate fills.
long VQUCardTableView::numberOfRowsInSection(TableView&, long section) {
    auto card = internalCardContainerWithIndex(section);
    if (!card) return 0;
    // The rows, separators, title and sponsorship of the last count stand, and neither the source
    // nor the card's delegate is called.
    if (card->keepsRows) {
        card->countedAndUnchanged = true;
        return card->numberOfRows();
    }
    auto cardDelegate = card->delegate.lock();
    long rows = 0;
    // The old sections are passed in as the previous ones and replaced only after the call
    // returns, since the new sections take their row objects from them.
    card->arrayOfSections =
        arrayOfInternalCardSectionsInTable(*this, card->dataSource.lock(), cardDelegate, card->cardIdentifier, &rows,
                                           &card->hasCardTitleSection, &card->hasCardSponsorSection, &card->arrayOfSections);
    // Cleared first, so a card that has lost its title or sponsorship keeps no old configuration.
    card->titleConfiguration = nullptr;
    card->sponsorshipConfiguration = nullptr;
    if (card->hasCardTitleSection && cardDelegate && cardDelegate->respondsToConfigureCardTitle()) {
        // A copy of one default per count: the defaults' colours come from the appearance factory.
        if (!titleConfigurationOfThisCount_) titleConfigurationOfThisCount_ = std::make_shared<VQUCardTitleConfiguration>();
        // Each card gets its own copy because its delegate writes into it; changes to the shared
        // default would reach the titles that follow.
        card->titleConfiguration = std::make_shared<VQUCardTitleConfiguration>(*titleConfigurationOfThisCount_);
        cardDelegate->base_cardTableViewConfigureCardTitle(*this, *card->titleConfiguration, card->cardIdentifier);
    }
    if (card->hasCardSponsorSection && cardDelegate && cardDelegate->respondsToConfigureCardSponsorship()) {
        card->sponsorshipConfiguration = std::make_shared<VQUCardSponsorshipConfiguration>();
        cardDelegate->base_cardTableViewConfigureCardSponsorship(*this, *card->sponsorshipConfiguration, card->cardIdentifier);
    }
    card->countedAndUnchanged = true;
    return rows;
}

namespace {

// The row object a previous count of the card put at this place, filled anew; a new one when there
// was none of that type. The appearance override stays: a shown cell of the row may hold it, and
// the title and sponsor cells set it whenever they are configured.
VQUCardTableViewInternalCardRowPtr rowAtPlace(const std::vector<VQUCardTableViewInternalCardSection>* previous,
                                              std::size_t section, std::size_t index, unsigned long type) {
    using Row = VQUCardTableViewInternalCardRow;
    VQUCardTableViewInternalCardRowPtr row;
    if (previous && section < previous->size() && index < (*previous)[section].arrayOfCardRows.size())
        row = (*previous)[section].arrayOfCardRows[index];
    // Two owners are expected, the previous section and this local pointer. A third means that
    // someone else holds the row, and it must not be refilled under them.
    if (!row || row->cardRowType != type || row.use_count() > 2) {
        row = std::make_shared<Row>();
        row->cellAppearanceOverride = std::make_shared<VQUCardTableCellAppearanceOverride>();
    } else {
        // Both are taken out before the reset and put back after it. The rest, such as the
        // measured height, returns to its default, and identifyRow later decides whether the
        // identifier still fits.
        auto appearance = std::move(row->cellAppearanceOverride);
        auto identifier = std::move(row->rowIdentifier);
        *row = Row{};
        row->cellAppearanceOverride = std::move(appearance);
        row->rowIdentifier = std::move(identifier);
    }
    row->cardRowType = type;
    return row;
}

// The row's identifier of these types: the one it had when the types are the same (no one changes
// an identifier once made), else a new one.
void identifyRow(VQUCardTableViewInternalCardRow& row, std::optional<long> sectionType, std::optional<long> rowType) {
    const auto& had = row.rowIdentifier;
    // Absent types compare equal, so rows without types keep their identifiers as well.
    if (!had || had->sectionType() != sectionType || had->rowType() != rowType)
        row.rowIdentifier = VQFCardRowIdentifier::initWithSectionType(sectionType, rowType);
}

} // namespace

// Builds the sections in display order, title, content, sponsor, and then runs through all rows
// once more to set their positions, which depend on the final total. The three output pointers and
// previous may be null; without previous all rows are made new.
std::vector<VQUCardTableViewInternalCardSection> VQUCardTableView::arrayOfInternalCardSectionsInTable(
    VQUCardTableView& table, const std::shared_ptr<VQUCardDataSource>& source,
    const std::shared_ptr<VQUCardBaseDelegate>& cardDelegate, const VQFCardIdentifierPtr& cardIdentifier, long* numberOfRows,
    bool* hasCardTitleSection, bool* hasCardSponsorSection, const std::vector<VQUCardTableViewInternalCardSection>* previous) {
    using Row = VQUCardTableViewInternalCardRow;
    // No source, or a source that gives no number, means one section, while an explicit 0 means
    // none. Without a source that one section has no rows.
    const long k = source ? source->cardTableViewNumberOfSectionsInCardWithIdentifier(table, cardIdentifier).value_or(1) : 1;
    const bool title = source && source->cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(table, cardIdentifier);
    const bool sponsor = source && source->cardTableViewShouldShowSponsorSectionForCardWithIdentifier(table, cardIdentifier);
    if (hasCardTitleSection) *hasCardTitleSection = title;
    if (hasCardSponsorSection) *hasCardSponsorSection = sponsor;
    std::optional<std::vector<long>> sectionTypes;
    if (source) sectionTypes = source->cardTableViewSectionTypesInCardWithIdentifier(table, cardIdentifier);

    // Places in the previous sections: the title section first when there was one.
    const bool hadTitle = previous && !previous->empty() && previous->front().isTitleSection();
    // If the last count had a title and two content sections, content section 1 lies at place 2
    // there, whether or not the card still has a title.
    const std::size_t firstCardSection = hadTitle ? 1 : 0;
    auto singleRow = [&](unsigned long type, std::size_t place) {
        VQUCardTableViewInternalCardSection section;
        auto row = rowAtPlace(previous, place, 0, type);
        // Title and sponsor rows belong to no content section, so they carry no identifier and the
        // section index -1, and a reused row loses whatever it had.
        row->rowIdentifier = nullptr;
        row->sectionIndex = -1;
        row->rowIndex = 0;
        section.arrayOfCardRows.push_back(std::move(row));
        return section;
    };

    std::vector<VQUCardTableViewInternalCardSection> sections;
    sections.reserve(std::size_t(std::max(0L, k)) + 2);
    long total = 0;
    if (title) {
        sections.push_back(singleRow(Row::Title, 0));
        ++total;
    }
    for (long l = 0; l < k; ++l) {
        VQUCardTableViewInternalCardSection section;
        // A list of types shorter than the number of sections leaves the remaining sections
        // without a type; row types below are treated alike.
        if (sectionTypes && l < long(sectionTypes->size())) section.sectionType = (*sectionTypes)[std::size_t(l)];
        const long n = source ? source->cardTableViewNumberOfRowsInSection(table, l, section.sectionType, cardIdentifier) : 0;
        std::optional<std::vector<long>> rowTypes;
        // Row types are asked for only when the source gave section types.
        if (source && sectionTypes)
            rowTypes = source->cardTableViewRowTypesInSection(table, l, section.sectionType, cardIdentifier);
        section.arrayOfCardRows.reserve(std::size_t(std::max(0L, n)));
        for (long i = 0; i < n; ++i) {
            // Objects are matched by place, not by content: after an insertion each one serves
            // whichever row now stands there.
            auto row = rowAtPlace(previous, firstCardSection + std::size_t(l), std::size_t(i), Row::Content);
            row->sectionIndex = l;
            row->rowIndex = i;
            std::optional<long> rowType;
            if (rowTypes && i < long(rowTypes->size())) rowType = (*rowTypes)[std::size_t(i)];
            identifyRow(*row, section.sectionType, rowType);
            // Follows identifyRow, because the delegate is given the row's identifier.
            if (cardDelegate)
                cardDelegate->base_cardTableViewConfigureCardRowSeparator(table, row->separatorConfiguration, l, i,
                                                                          row->rowIdentifier, cardIdentifier);
            section.arrayOfCardRows.push_back(std::move(row));
        }
        // A negative row count adds no rows above and must not lower the total either.
        total += std::max(0L, n);
        sections.push_back(std::move(section));
    }
    if (sponsor) {
        // The old sponsor section, if there was one, was the last. If another kind of section was
        // last, its row type differs and rowAtPlace makes a new row.
        sections.push_back(singleRow(Row::Sponsor, previous && !previous->empty() ? previous->size() - 1 : 0));
        if (cardDelegate)
            cardDelegate->base_cardTableViewConfigureSponsorCardRowSeparator(
                table, sections.back().arrayOfCardRows.front()->separatorConfiguration, cardIdentifier);
        ++total;
    }
    // Positions run through the whole card and not through each section: a title, three content
    // rows and a sponsor give top, three middle and bottom. The test for a total of 1 comes first,
    // or a lone row would count as top.
    long j = 0;
    for (auto& section : sections)
        for (auto& row : section.arrayOfCardRows) {
            if (total == 1)
                row->cardCellPosition = VQUCardCellPositionSingle;
            else if (j == 0)
                row->cardCellPosition = VQUCardCellPositionTop;
            else if (j == total - 1)
                row->cardCellPosition = VQUCardCellPositionBottom;
            else
                row->cardCellPosition = VQUCardCellPositionMiddle;
            ++j;
        }
    if (numberOfRows) *numberOfRows = total;
    return sections;
}

VQUCardTableViewInternalCardPtr VQUCardTableView::internalCardContainerWithIndex(long section) const {
    // A negative section is refused before the cast would turn it into a huge index.
    if (section < 0 || section >= long(arrayOfCardContainers_.size())) return nullptr;
    return arrayOfCardContainers_[std::size_t(section)];
}

VQUCardTableViewInternalCardPtr VQUCardTableView::currentCard(const VQFCardIdentifierPtr& cardIdentifier) const {
    if (!cardIdentifier) return nullptr;
    auto card = internalCardContainerWithIndex(cardIdentifier->cardIndex());
    // An identifier of a card that is gone may still carry an index in range.
    if (!card || card->cardIdentifier != cardIdentifier) return nullptr;
    return card;
}

VQUCardTableViewInternalCardRowPtr
VQUCardTableView::cardRowFromCardContentIndexPath(const IndexPath& indexPath, const VQFCardIdentifierPtr& cardIdentifier) const {
    // The card comes from the identifier, so the path's section is one within the card; in rowAt
    // the path's section picks the card itself.
    auto card = currentCard(cardIdentifier);
    return card ? card->cardRowAt(indexPath.section, indexPath.row) : nullptr;
}

bool VQUCardTableView::rowAt(const IndexPath& indexPath, VQUCardTableViewInternalCardPtr& card,
                             VQUCardTableViewInternalCardRowPtr& row) const {
    // Both outputs are always written. An unknown section leaves both null, while a row not found
    // in a known card leaves only row null.
    card = internalCardContainerWithIndex(indexPath.section);
    row = card ? card->cardRowFromGlobalTableRowIndex(indexPath.row) : nullptr;
    return row != nullptr;
}

// Gaps: a header above every card (none for a card of no sections), a footer under the last.
std::optional<double> VQUCardTableView::heightForHeaderInSection(TableView&, long section) {
    auto card = internalCardContainerWithIndex(section);
    if (!card) return 0.0;
    // Only an explicit 0 removes the gap; a source that gives no number does not compare equal to
    // 0.
    if (auto source = card->dataSource.lock())
        if (source->cardTableViewNumberOfSectionsInCardWithIdentifier(*this, card->cardIdentifier) == 0) return 0.0;
    auto del = delegate();
    if (!del) return interCardGap_;
    std::optional<double> gap = del->cardTableViewGapAboveCard(*this, card->cardIdentifier, cardIdentifiers_);
    // No answer and -1 both stand for the table's own gap, while 0 is a real answer and closes the
    // gap.
    if (!gap || *gap == -1) return interCardGap_;
    return *gap;
}

std::optional<double> VQUCardTableView::heightForFooterInSection(TableView&, long section) {
    // With three cards only section 2 gets the bottom gap.
    return section == long(arrayOfCardContainers_.size()) - 1 ? bottomGap_ : 0.0;
}

ViewPtr VQUCardTableView::viewForHeaderInSection(TableView& table, long) {
    auto view = table.dequeueReusableHeaderFooterViewWithIdentifier(kSpacingHeaderFooterIdentifier);
    // A reused view already has its background, so it is set up only once.
    if (view && !view->backgroundView()) {
        // Clear, so the gap shows the table's background.
        auto background = std::make_shared<View>(view->bounds());
        background->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        background->setBackgroundColor(Color::clearColor());
        view->setBackgroundView(background);
        // Only a gap: pinned over the rows that scroll under it, it lets their touches through.
        view->setUserInteractionEnabled(false);
    }
    return view;
}

ViewPtr VQUCardTableView::viewForFooterInSection(TableView& table, long section) {
    // Headers and footers are the same clear spacer; only their heights differ.
    return viewForHeaderInSection(table, section);
}

std::optional<double> VQUCardTableView::heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    return tableViewHeightForRowWithSectionIndex(indexPath.section, indexPath.row);
}

double VQUCardTableView::tableViewHeightForRowWithSectionIndex(long section, long rowIndex) {
    // Asked for every row of every card: no shares of the card or row are taken.
    if (section < 0 || section >= long(arrayOfCardContainers_.size())) return 0;
    // This reference and the row pointer below are borrowed from arrayOfCardContainers_ and hold
    // only until it is rebuilt.
    const VQUCardTableViewInternalCard& card = *arrayOfCardContainers_[std::size_t(section)];
    VQUCardTableViewInternalCardRow* row = card.cardRowAtTableRow(rowIndex);
    if (!row) return 0;
    const double width = tableView_->bounds().width();
    // A stored height counts only for a card that kept its rows in this count, and only at the
    // width it was measured for: going from 320 to 375 measures again. A card whose rows were
    // counted anew is measured at each request.
    if (card.keepsRows && card.countedAndUnchanged && row->height >= 0 && row->heightForWidth == width) return row->height;
    row->height = heightForRowInCardTableView(*this, card.cardIdentifier, card.appearanceDescriptor, *row, width,
                                              card.dataSource.lock(), card.delegate.lock(), card.titleConfiguration);
    // Stored with its width even when the card did not keep its rows, so that a later count that
    // keeps them can use the height.
    row->heightForWidth = width;
    return row->height;
}
