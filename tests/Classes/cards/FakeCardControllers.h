/*
 * Registers one maker under two controller class names, so that asking the registry for either
 * yields a LoggingCard. Each card is its own data source and delegate, and its log lines carry its
 * name and serial. A FakePageOwner can be given the same log, which puts page updates and card
 * messages in one sequence. Cards hold the log by plain pointer and the maker holds its
 * FakeCardKinds by address, so that object must stay in place while either is in use.
 */
#pragma once

// Card controllers for page tests: text and image cards answer from a fake card kind that
// writes every life message into one log, one row per card.

#include "Classes/cards/FakeCards.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageController.h"
#include "support/TextBytes.h"

#include <memory>
#include <string>
#include <vector>

namespace fakecards {

class LoggingCard : public VQUCardController {
public:
    // The log is borrowed and may be null, in which case the card works but writes nothing.
    LoggingCard(std::shared_ptr<VQFCardContentDataSource> content, Log* log, int serial)
        : VQUCardController(std::move(content)), log_(log), serial_(serial) {}

    // The serial tells a controller that was kept from one made anew for the same card: "news#1"
    // and "news#4" are two objects. A card without a name gives "-#2" and the like.
    std::string tag() const { return contentDataSource()->cardName().value_or("-") + "#" + std::to_string(serial_); }
    void write(const std::string& what) {
        if (log_) log_->push_back(tag() + " " + what);
    }
    // The suffix records the base class's mark at the moment of the call. A plain "start" means
    // the card wasn't yet marked as started, while a plain "stop" means it was already marked as
    // stopped, so the log also shows the order of mark and message.
    void startCard() override { write("start" + std::string(isStarted() ? " (already)" : "")); }
    void stopCard() override { write("stop" + std::string(isStopped() ? "" : " (not marked)")); }
    void cardWillAppear() override {
        // The base runs first, so anything it does comes before the "appear" line.
        VQUCardController::cardWillAppear();
        write("appear");
    }
    void cardDidDisappear() override { write("disappear"); }
    // A card titled "hidden" refuses to be presented; one with no title is accepted.
    bool canBePresented() override { return contentDataSource()->title().value_or("") != "hidden"; }
    // Needs a card owned by a shared_ptr, as the maker provides; on any other object
    // shared_from_this throws. The delegate below is a plain pointer and keeps nothing alive.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return rows;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override {
        return &cardRowClass<FakeRow>();
    }
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override {
        return 44;
    }

    // Given for every section alike. Tests may change it before the table asks again.
    long rows = 1;

private:
    Log* log_;
    int serial_;
};

// Installs the fake kinds for text and image cards; every controller made gets the next serial.
struct FakeCardKinds {
    Log log;
    int made = 0;
    // Weak, so the list doesn't keep controllers alive and a test can see whether one was
    // released. Entries follow creation order: the card with serial n is at n - 1.
    std::vector<std::weak_ptr<LoggingCard>> cards;

    void install() {
        // Both names share this lambda, and with it one log and one counter. The counter rises
        // before use, so the first card is number 1.
        auto maker = [this](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            auto card = std::make_shared<LoggingCard>(content, &log, ++made);
            cards.push_back(card);
            return card;
        };
        VQUCardControllerRegistry::registerClass("VQUTextCardController", maker);
        VQUCardControllerRegistry::registerClass("VQUImageCardController", maker);
    }
};

// A page owner that answers no view controllers and logs the page's updates.
struct FakePageOwner : VQUCardPageControllerDelegate {
    // Page updates go unlogged until this is set, for example to the log of FakeCardKinds.
    Log* log = nullptr;
    std::shared_ptr<platform::ViewController> cardPageControllerOwnerViewController(VQUCardPageController&) override {
        return nullptr;
    }
    std::shared_ptr<platform::NavigationController> cardPageControllerOwnerNavigationController(VQUCardPageController&) override {
        return nullptr;
    }
    void cardPageControllerWillUpdatePage(VQUCardPageController&) override {
        if (log) log->push_back("page will update");
    }
    void cardPageControllerDidUpdatePage(VQUCardPageController&) override {
        if (log) log->push_back("page did update");
    }
};

// Page XML of the given card elements.
inline platform::Data pageXML(const std::string& cards) {
    // The page element comes before the cards, and the cards are pasted in as they stand, in the
    // order given.
    return testsupport::bytes("<corvane><page type=\"generic\" layout_id=\"L1\"/>" + cards + "</corvane>");
}

// An empty name leaves the attribute out instead of writing an empty one. Values aren't escaped,
// so they must not contain quotes, ampersands or angle brackets.
inline std::string card(const std::string& type, const std::string& name, const std::string& title = "T") {
    return "<card type=\"" + type + "\"" + (name.empty() ? "" : " name=\"" + name + "\"") + " title=\"" + title + "\"/>";
}

} // namespace fakecards
