/*
 * Plays the whole page behind a card table. FakeCards answers for the page: it turns an identifier
 * into an index and uses that index in its parallel vectors to find the card. The FakeCard found
 * there serves as both data source and delegate, answers for its own sections and fills its rows.
 * Tests set plain fields before the table asks, then read the shared log and the counters. Cards
 * point into the page's log, so the page must outlive their use and must not be moved.
 */
#pragma once

// Cards for card table tests and benchmarks: each fake card answers from plain fields and
// writes what the table asks and reports into one shared log.

#include "Classes/cards/VQUCardRow.h"
#include "Classes/cards/VQUCardSponsorshipConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fakecards {

using Log = std::vector<std::string>;

// A row that remembers whether it was prepared for reuse before the card filled it.
class FakeRow : public VQUCardRow {
public:
    static constexpr const char* kClassName = "FakeRow";
    using VQUCardRow::VQUCardRow;
    std::string className() const override { return kClassName; }
    // Clearing the flag is what tells the card that this row was prepared; a row handed out again
    // without passing through here still has it set.
    void prepareForReuse() override {
        ++reuses;
        filled = false;
    }
    int reuses = 0;
    bool filled = false;
    // Written by the latest fill as card name, section and row, such as "A 1.2".
    std::string text;
};

// A row whose height the card gives at display time.
class FakeMeasuredRow : public FakeRow {
public:
    static constexpr const char* kClassName = "FakeMeasuredRow";
    // Static, so the answer belongs to the class and can be had before any row exists.
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    using FakeRow::FakeRow;
};

// One object answers both what the card contains and how its rows are filled and reported. Fields
// are read at each call, so a change takes effect the next time the table asks.
struct FakeCard : VQUCardDataSource, VQUCardBaseDelegate {
    std::string name;
    // Borrowed from the page that added the card. Null turns all logging off.
    Log* log = nullptr;
    std::vector<long> rows{1};            // rows of each card section
    std::optional<long> numberOfSections; // none: not answered (one section of rows[0])
    bool title = false;
    bool sponsor = false;
    std::optional<std::vector<long>> sectionTypes;
    // Shared by all rows of the card. Point it at the class of FakeMeasuredRow, together with
    // measuredHeight, to test heights given at display time.
    const VQUCardRowClass* rowClass = &cardRowClass<FakeRow>();
    // One identifier for every row of the card, whatever its section.
    std::optional<std::string> specificReuseIdentifier;
    unsigned long separatorStyle = 0;
    unsigned long sponsorSeparatorStyle = 0;
    std::string titleText;
    // Makes the card answer for its title with titleText alone; a fillTitle hook has the same
    // effect without this flag.
    bool fillsTitle = false;
    std::optional<double> measuredHeight;
    bool reportRows = false; // log content row display reports
    bool logSelection = true;
    // Stays 0 as long as every FakeRow that comes back has been through prepareForReuse.
    int unpreparedFills = 0; // reused rows filled without prepareForReuse
    // Runs before the card's own bookkeeping, so on a reused row it still sees the text of the
    // previous fill.
    std::function<void(VQUCardRow&, long section, long row)> fill;
    std::function<void(VQUCardTitleConfiguration&)> fillTitle;
    std::function<void(VQUCardSponsorshipConfiguration&)> fillSponsorship;

    void write(const std::string& line) {
        if (log) log->push_back(name + " " + line);
    }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long section, std::optional<long>,
                                            const VQFCardIdentifierPtr&) override {
        // A section past the end has no rows: with rows {2, 3}, section 1 has 3 and section 2 has
        // 0.
        return section < long(rows.size()) ? rows[std::size_t(section)] : 0;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override {
        return rowClass;
    }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override {
        // A set number wins even when it differs from the length of rows, and the sections beyond
        // rows are then empty. Without one, each entry of rows is a section, so {2, 3} answers 2.
        if (numberOfSections) return numberOfSections;
        return long(rows.size());
    }
    std::optional<std::vector<long>> cardTableViewSectionTypesInCardWithIdentifier(VQUCardTableView&,
                                                                                   const VQFCardIdentifierPtr&) override {
        return sectionTypes;
    }
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override {
        return specificReuseIdentifier;
    }
    bool cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        return sponsor;
    }
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        return title;
    }

    void base_cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long section, long rowIndex,
                                          const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) override {
        if (fill) fill(row, section, rowIndex);
        // Rows of other classes are left to the fill hook, with no text and no check.
        if (auto* fake = dynamic_cast<FakeRow*>(&row)) {
            // Example: a row is filled, scrolls away and is handed out again. If it was prepared,
            // the flag is false and nothing is counted; if not, it is still true and the count
            // rises by one. The check must come before the flag is set again.
            if (fake->filled) ++unpreparedFills;
            fake->filled = true;
            fake->text = name + " " + std::to_string(section) + "." + std::to_string(rowIndex);
        }
    }
    bool respondsToConfigureCardTitle() const override { return fillsTitle || fillTitle; }
    void base_cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& configuration,
                                              const VQFCardIdentifierPtr&) override {
        // The plain text goes in first, so the hook can replace it or add to it.
        configuration.setTitleText(titleText);
        if (fillTitle) fillTitle(configuration);
    }
    // Tied to the hook because the configure call below runs it without a check, and calling an
    // empty std::function throws. The table has to ask here first.
    bool respondsToConfigureCardSponsorship() const override { return bool(fillSponsorship); }
    void base_cardTableViewConfigureCardSponsorship(VQUCardTableView&, VQUCardSponsorshipConfiguration& configuration,
                                                    const VQFCardIdentifierPtr&) override {
        fillSponsorship(configuration);
    }
    void base_cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration& separator, long, long,
                                                     const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) override {
        // Only the style is written; the rest of the separator stays as the table passed it.
        separator.separatorStyle = separatorStyle;
    }
    void base_cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration& separator,
                                                            const VQFCardIdentifierPtr&) override {
        // The sponsor row has a style of its own, so a test can tell it apart from the content
        // rows.
        separator.separatorStyle = sponsorSeparatorStyle;
    }
    std::optional<double> base_cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                                  double, const VQFCardIdentifierPtr&) override {
        // The same height for every row, or no answer while the field is empty.
        return measuredHeight;
    }
    void base_cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long section, long row, const VQFCardRowIdentifierPtr&,
                                                       const VQFCardIdentifierPtr&) override {
        // Pairs with "row out" below, so a log can be checked for rows that came in and never
        // left. Numbers are section and row within the card, not positions in the table.
        if (reportRows) write("row in " + std::to_string(section) + "." + std::to_string(row));
    }
    void base_cardTableViewDidEndDisplayingCardRowInSection(VQUCardTableView&, long section, long row,
                                                            const VQFCardRowIdentifierPtr&,
                                                            const VQFCardIdentifierPtr&) override {
        if (reportRows) write("row out " + std::to_string(section) + "." + std::to_string(row));
    }
    void base_cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long section, long row, const VQFCardRowIdentifierPtr&,
                                                     const VQFCardIdentifierPtr&) override {
        // One flag covers this line, the title tap and the deselect notice, so they are silenced
        // together.
        if (logSelection) write("select " + std::to_string(section) + "." + std::to_string(row));
    }
    void base_cardTableViewDidSelectCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        if (logSelection) write("select title");
    }
    void base_cardTableViewWillDeselectCardRowInSection(VQUCardTableView&, long section, long row, const VQFCardRowIdentifierPtr&,
                                                        const VQFCardIdentifierPtr&) override {
        if (logSelection) write("willDeselect " + std::to_string(section) + "." + std::to_string(row));
    }
};

// The page: the cards in order, with their identifiers; logs whole-card reports and counts.
struct FakeCards : VQUCardTableViewDataSource, VQUCardTableViewDelegate {
    Log log;
    // Parallel to identifiers: entry i of each belongs to the same card, so a test that removes or
    // reorders cards must change both in step.
    std::vector<std::shared_ptr<FakeCard>> cards;
    std::vector<VQFCardIdentifierPtr> identifiers;
    std::optional<double> gap; // none: not answered
    // May be shorter than the list of cards; the cards beyond its end have no descriptor.
    std::vector<VQUCardAppearanceDescriptorPtr> descriptors;
    bool logCounts = false;
    bool logCards = true;

    // Returns the card so that a test can set its remaining fields before the table loads.
    std::shared_ptr<FakeCard> add(std::string name, std::vector<long> rows, bool title = false, bool sponsor = false) {
        auto card = std::make_shared<FakeCard>();
        card->name = std::move(name);
        // The address of this page's log, which is why the page must stay where it is once a card
        // has been added.
        card->log = &log;
        card->rows = std::move(rows);
        card->title = title;
        card->sponsor = sponsor;
        cards.push_back(card);
        // The number is the count before the push, so the first card gets 0, the second 1.
        identifiers.push_back(VQFCardIdentifier::initWithCardID(long(identifiers.size())));
        return card;
    }
    // The first match wins. An unknown identifier gives -1, which the callers turn into null or
    // "?".
    long indexOf(const VQFCardIdentifierPtr& identifier) const {
        for (std::size_t i = 0; i < identifiers.size(); ++i)
            if (identifiers[i] == identifier) return long(i);
        return -1;
    }
    std::string nameOf(const VQFCardIdentifierPtr& identifier) const {
        long i = indexOf(identifier);
        // The "?" keeps a report in the log even when its card is no longer in the list.
        return i < 0 ? "?" : cards[std::size_t(i)]->name;
    }

    std::shared_ptr<VQUCardDataSource>
    cardTableViewDataSourceForCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& identifier) override {
        long i = indexOf(identifier);
        return i < 0 ? nullptr : cards[std::size_t(i)];
    }
    VQFCardIdentifierPtr cardTableViewCardIdentifierForCardAtIndex(VQUCardTableView&, long index) override {
        // No range check here: the index must be below the count the page last gave.
        return identifiers[std::size_t(index)];
    }
    long numberOfCardsInCardTableView(VQUCardTableView&) override {
        // One line per question, not per change, so a test can see how often the table asks.
        if (logCounts) log.push_back("count " + std::to_string(cards.size()));
        return long(cards.size());
    }
    VQUCardAppearanceDescriptorPtr
    cardTableViewAppearanceDescriptorForCardWithIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& identifier) override {
        long i = indexOf(identifier);
        return i >= 0 && i < long(descriptors.size()) ? descriptors[std::size_t(i)] : nullptr;
    }
    std::shared_ptr<VQUCardBaseDelegate>
    cardTableViewDelegateForCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& identifier) override {
        // The same object that was given as data source, so both roles share one set of fields.
        long i = indexOf(identifier);
        return i < 0 ? nullptr : cards[std::size_t(i)];
    }
    void cardTableViewDidFinishLoading(VQUCardTableView&) override { log.push_back("finished loading"); }
    void cardTableViewWillDisplayCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& id) override {
        if (logCards) log.push_back(nameOf(id) + " appears");
    }
    void cardTableViewDidEndDisplayingCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& id) override {
        if (logCards) log.push_back(nameOf(id) + " leaves");
    }
    void cardTableViewDidDetectTouchDown(VQUCardTableView&) override { log.push_back("touch down"); }
    std::optional<double> cardTableViewGapAboveCard(VQUCardTableView&, const VQFCardIdentifierPtr& id,
                                                    const std::vector<VQFCardIdentifierPtr>& all) override {
        // No value means the page doesn't answer at all, while -1 is an answer that picks the
        // default. With a gap of 20 and three cards, the second gets 20 and the other two -1; a
        // page with a single card gets -1.
        if (!gap) return std::nullopt;
        // The second card asks for its own gap; the others take the default.
        return all.size() > 1 && all[1] == id ? *gap : -1;
    }
};

} // namespace fakecards
