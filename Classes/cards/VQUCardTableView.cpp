#include "Classes/cards/VQUCardTableView.h"

#include "Classes/ads/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/cards/VQUCardTableCellAppearanceOverride.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include <algorithm>

using namespace platform;

std::shared_ptr<VQUCardTableView> VQUCardTableView::initWithFrame(Rect frame) {
    auto view = std::make_shared<VQUCardTableView>(Passkey{}, frame);
    view->setUp();
    return view;
}

VQUCardTableView::VQUCardTableView(Passkey, Rect frame) : View(frame) { defaultAppearanceDescriptor(); }

VQUCardTableView::~VQUCardTableView() {
    tableView_->setDelegate({});
    tableView_->setDataSource({});
    tableView_->setTouchDownHandler({});
}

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
    tableView_->registerHeaderFooterViewFactory(kSpacingHeaderFooterIdentifier, [] {
        return std::make_shared<TableViewHeaderFooterView>(kSpacingHeaderFooterIdentifier);
    });
    std::weak_ptr<VQUCardTableView> weak = self;
    tableView_->setTouchDownHandler([weak] {
        auto view = weak.lock();
        if (!view) return;
        if (auto delegate = view->delegate()) delegate->cardTableViewDidDetectTouchDown(*view);
    });
    addSubview(tableView_);
}

void VQUCardTableView::layoutSubviews() { tableView_->setFrame(bounds()); }

void VQUCardTableView::reloadCardTableView() { tableView_->reloadData(); }

// Counting the cards: new containers with their identifiers, descriptors and clients.
long VQUCardTableView::numberOfSectionsInTableView(TableView&) {
    tableViewIsLoading_ = true;
    auto source = dataSource();
    if (!source) return 0;
    const long n = std::max(0L, source->numberOfCardsInCardTableView(*this));
    std::vector<VQUCardTableViewInternalCardPtr> cards;
    cards.reserve(std::size_t(n));
    for (long i = 0; i < n; ++i) {
        auto card = std::make_shared<VQUCardTableViewInternalCard>();
        card->cardIdentifier = source->cardTableViewCardIdentifierForCardAtIndex(*this, i);
        if (card->cardIdentifier) card->cardIdentifier->updateCardIndex(i);
        card->appearanceDescriptor = defaultAppearanceDescriptor();
        cards.push_back(std::move(card));
    }
    arrayOfCardContainers_ = std::move(cards);
    cardIdentifiers_.clear();
    cardIdentifiers_.reserve(arrayOfCardContainers_.size());
    for (const auto& card : arrayOfCardContainers_) cardIdentifiers_.push_back(card->cardIdentifier);
    for (const auto& card : arrayOfCardContainers_)
        if (auto descriptor = source->cardTableViewAppearanceDescriptorForCardWithIdentifier(*this, card->cardIdentifier))
            card->appearanceDescriptor = std::move(descriptor);
    for (const auto& card : arrayOfCardContainers_)
        card->dataSource = source->cardTableViewDataSourceForCardWithCardIdentifier(*this, card->cardIdentifier);
    if (auto del = delegate())
        for (const auto& card : arrayOfCardContainers_)
            card->delegate = del->cardTableViewDelegateForCardWithCardIdentifier(*this, card->cardIdentifier);
    return n;
}

// Counting one card's rows: its sections, and the title and sponsorship its delegate fills.
long VQUCardTableView::numberOfRowsInSection(TableView&, long section) {
    auto card = internalCardContainerWithIndex(section);
    if (!card) return 0;
    auto cardDelegate = card->delegate.lock();
    long rows = 0;
    card->arrayOfSections = arrayOfInternalCardSectionsInTable(*this, card->dataSource.lock(), cardDelegate, card->cardIdentifier,
                                                               &rows, &card->hasCardTitleSection, &card->hasCardSponsorSection);
    card->titleConfiguration = nullptr;
    card->sponsorshipConfiguration = nullptr;
    if (card->hasCardTitleSection && cardDelegate && cardDelegate->respondsToConfigureCardTitle()) {
        card->titleConfiguration = std::make_shared<VQUCardTitleConfiguration>();
        cardDelegate->base_cardTableViewConfigureCardTitle(*this, *card->titleConfiguration, card->cardIdentifier);
    }
    if (card->hasCardSponsorSection && cardDelegate && cardDelegate->respondsToConfigureCardSponsorship()) {
        card->sponsorshipConfiguration = std::make_shared<VQUCardSponsorshipConfiguration>();
        cardDelegate->base_cardTableViewConfigureCardSponsorship(*this, *card->sponsorshipConfiguration, card->cardIdentifier);
    }
    return rows;
}

std::vector<VQUCardTableViewInternalCardSection>
VQUCardTableView::arrayOfInternalCardSectionsInTable(VQUCardTableView& table, const std::shared_ptr<VQUCardDataSource>& source,
                                                     const std::shared_ptr<VQUCardBaseDelegate>& cardDelegate,
                                                     const VQFCardIdentifierPtr& cardIdentifier, long* numberOfRows,
                                                     bool* hasCardTitleSection, bool* hasCardSponsorSection) {
    using Row = VQUCardTableViewInternalCardRow;
    const long k = source ? source->cardTableViewNumberOfSectionsInCardWithIdentifier(table, cardIdentifier).value_or(1) : 1;
    const bool title = source && source->cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(table, cardIdentifier);
    const bool sponsor = source && source->cardTableViewShouldShowSponsorSectionForCardWithIdentifier(table, cardIdentifier);
    if (hasCardTitleSection) *hasCardTitleSection = title;
    if (hasCardSponsorSection) *hasCardSponsorSection = sponsor;
    std::optional<std::vector<long>> sectionTypes;
    if (source) sectionTypes = source->cardTableViewSectionTypesInCardWithIdentifier(table, cardIdentifier);

    auto singleRow = [](unsigned long type) {
        VQUCardTableViewInternalCardSection section;
        auto row = std::make_shared<Row>();
        row->sectionIndex = -1;
        row->rowIndex = 0;
        row->cardRowType = type;
        row->cellAppearanceOverride = std::make_shared<VQUCardTableCellAppearanceOverride>();
        section.arrayOfCardRows.push_back(std::move(row));
        return section;
    };

    std::vector<VQUCardTableViewInternalCardSection> sections;
    long total = 0;
    if (title) {
        sections.push_back(singleRow(Row::Title));
        ++total;
    }
    for (long l = 0; l < k; ++l) {
        VQUCardTableViewInternalCardSection section;
        if (sectionTypes && l < long(sectionTypes->size())) section.sectionType = (*sectionTypes)[std::size_t(l)];
        const long n = source ? source->cardTableViewNumberOfRowsInSection(table, l, section.sectionType, cardIdentifier) : 0;
        std::optional<std::vector<long>> rowTypes;
        if (source && sectionTypes)
            rowTypes = source->cardTableViewRowTypesInSection(table, l, section.sectionType, cardIdentifier);
        for (long i = 0; i < n; ++i) {
            auto row = std::make_shared<Row>();
            row->cardRowType = Row::Content;
            row->sectionIndex = l;
            row->rowIndex = i;
            std::optional<long> rowType;
            if (rowTypes && i < long(rowTypes->size())) rowType = (*rowTypes)[std::size_t(i)];
            row->rowIdentifier = VQFCardRowIdentifier::initWithSectionType(section.sectionType, rowType);
            row->cellAppearanceOverride = std::make_shared<VQUCardTableCellAppearanceOverride>();
            if (cardDelegate)
                cardDelegate->base_cardTableViewConfigureCardRowSeparator(table, row->separatorConfiguration, l, i,
                                                                          row->rowIdentifier, cardIdentifier);
            section.arrayOfCardRows.push_back(std::move(row));
        }
        total += std::max(0L, n);
        sections.push_back(std::move(section));
    }
    if (sponsor) {
        sections.push_back(singleRow(Row::Sponsor));
        if (cardDelegate)
            cardDelegate->base_cardTableViewConfigureSponsorCardRowSeparator(
                table, sections.back().arrayOfCardRows.front()->separatorConfiguration, cardIdentifier);
        ++total;
    }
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
    auto card = currentCard(cardIdentifier);
    return card ? card->cardRowAt(indexPath.section, indexPath.row) : nullptr;
}

bool VQUCardTableView::rowAt(const IndexPath& indexPath, VQUCardTableViewInternalCardPtr& card,
                             VQUCardTableViewInternalCardRowPtr& row) const {
    card = internalCardContainerWithIndex(indexPath.section);
    row = card ? card->cardRowFromGlobalTableRowIndex(indexPath.row) : nullptr;
    return row != nullptr;
}

// Gaps: a header above every card (none for a card of no sections), a footer under the last.
std::optional<double> VQUCardTableView::heightForHeaderInSection(TableView&, long section) {
    auto card = internalCardContainerWithIndex(section);
    if (!card) return 0.0;
    if (auto source = card->dataSource.lock())
        if (source->cardTableViewNumberOfSectionsInCardWithIdentifier(*this, card->cardIdentifier) == 0) return 0.0;
    auto del = delegate();
    if (!del) return interCardGap_;
    std::optional<double> gap = del->cardTableViewGapAboveCard(*this, card->cardIdentifier, cardIdentifiers_);
    if (!gap || *gap == -1) return interCardGap_;
    return *gap;
}

std::optional<double> VQUCardTableView::heightForFooterInSection(TableView&, long section) {
    return section == long(arrayOfCardContainers_.size()) - 1 ? bottomGap_ : 0.0;
}

ViewPtr VQUCardTableView::viewForHeaderInSection(TableView& table, long) {
    auto view = table.dequeueReusableHeaderFooterViewWithIdentifier(kSpacingHeaderFooterIdentifier);
    if (view && !view->backgroundView()) {
        // Clear, so the gap shows the table's background.
        auto background = std::make_shared<View>(view->bounds());
        background->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        background->setBackgroundColor(Color::clearColor());
        view->setBackgroundView(background);
    }
    return view;
}

ViewPtr VQUCardTableView::viewForFooterInSection(TableView& table, long section) {
    return viewForHeaderInSection(table, section);
}

std::optional<double> VQUCardTableView::heightForRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    return tableViewHeightForRowWithSectionIndex(indexPath.section, indexPath.row);
}

double VQUCardTableView::tableViewHeightForRowWithSectionIndex(long section, long rowIndex) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (!rowAt({section, rowIndex}, card, row)) return 0;
    return heightForRowInCardTableView(*this, card->cardIdentifier, card->appearanceDescriptor, *row,
                                       tableView_->bounds().width(), card->dataSource.lock(), card->delegate.lock(),
                                       card->titleConfiguration);
}
