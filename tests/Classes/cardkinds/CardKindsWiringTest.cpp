/*
 * Opens card pages and checks that the feed history and the track list both present songs through
 * the same track row class, each set up in its own way. The history test swaps in a list source
 * with a fixed query, opens the page and inspects the row on display. The list test loads a
 * lifetime value first, then builds a row through the presenter and watches the event its buy tap
 * records. The list source maker and the event sink are set through static calls, so they are not
 * tied to one card.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryCardController.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryListSource.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/net/VQDDataElement.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Label.h"

namespace card_kinds_wiring_test {

// The history shows the queries a test gives it.
class GivenHistory : public VQUFeedHistoryListSource {
public:
    explicit GivenHistory(std::vector<std::shared_ptr<PeravoQuery>> queries) : queries_(std::move(queries)) {}
    // Reports success from the main queue, never from inside the call, so the caller has returned
    // before its callback runs. The callback is copied into the queued block and does not depend
    // on the caller's copy.
    void reloadDataSourceWithCallbackBlock(Callback callback) override {
        platform::DispatchQueue::main()->async([callback] { callback(true, std::nullopt); });
    }
    long numberOfRowsInSection(long) const override { return long(queries_.size()); }
    // Ignores the section, as the row count does. With one query, row 0 returns it and row 1
    // returns null. Rows count from zero and must not be negative.
    std::shared_ptr<PeravoQuery> dataObjectForRowAtIndexPath(long, long row) const override {
        return row < long(queries_.size()) ? queries_[std::size_t(row)] : nullptr;
    }

private:
    std::vector<std::shared_ptr<PeravoQuery>> queries_;
};

class CardKindsWiringTest : public ServiceCardPage {};

TEST_F(CardKindsWiringTest, FeedHistoryShowsASongSearchInTheTrackRowWithItsDate) {
    auto query = PeravoQuery::initWithDate(platform::Date::now());
    query->setFormat3QueryType(1);
    query->setResults(PeravoItemList::initWithArray({PeravoTrack::initWithTrackId(
        "T1", "Harbour Lights", "The Lanterns", std::nullopt, std::nullopt, std::nullopt, std::nullopt)}));
    // Installed before the page opens, so that the history card is built on this source. The
    // closure shares ownership of the query, which the test reads again for its date.
    VQUFeedHistoryListSource::setMaker([query] { return std::make_shared<GivenHistory>(std::vector{query}); });
    open("feed_cards_page");

    auto history = card<VQUFeedHistoryCardController>("history");
    ASSERT_TRUE(history);
    auto row = std::dynamic_pointer_cast<VQUTrackWithPreviewCardRow>(history->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->style(), 4u);
    EXPECT_EQ(row->titleLabel()->text(), "Harbour Lights");
    // In the history, the line that would name the artists carries the query's formatted date
    // instead, so "The Lanterns" does not appear there.
    EXPECT_EQ(row->artistsLabel()->attributedText().string(), vqf_historyCardDateFormat(query->when()));
    EXPECT_FALSE(row->showBuy());
    ASSERT_TRUE(row->delegate());
    row->delegate()->trackWithPreviewCardRowDidSelectPreview(*row); // a sponsored tap: nothing to crash on without a sponsor
    // Removes the static maker, so later pages do not receive this test's query.
    VQUFeedHistoryListSource::setMaker(nullptr);
}

TEST_F(CardKindsWiringTest, ListTracksUseTheTrackRowAndTheirBuyTapCarriesTheLifetimeValue) {
    // The value is given as the text "7" and comes back as the number 7 in the buy event. It is
    // parsed before the page opens and well before the tap that looks it up.
    auto ltvs = VQDDataElement::dataElementWithName("ltvs");
    ltvs->addElement(VQDDataElement::dataElementWithName("e", platform::Dictionary{{"t", platform::Value("store")},
                                                                                   {"st", platform::Value("itunes")},
                                                                                   {"a", platform::Value("t")},
                                                                                   {"v", platform::Value("7")}}));
    ASSERT_TRUE(LifeTimeValueManager::sharedInstance()->parseLTVElement(*ltvs));
    open("list_cards_page");

    auto list = card<VQUListCardController>("top_tracks");
    ASSERT_TRUE(list);
    auto presenter = list->cardPresenter();
    ASSERT_FALSE(presenter->completePlaylist().empty());
    const auto& first = presenter->completePlaylist().front();
    const VQUCardRowClass* rowClass = presenter->rowClassForItem(first);
    // Compares pointers: the presenter must return the very class object registered under that
    // name, not merely an equivalent one.
    ASSERT_EQ(rowClass, VQUListCardPresenter::rowClassNamed(VQUTrackWithPreviewCardRow::kClassName));
    EXPECT_EQ(presenter->rowHeightForItem(first), 77);

    auto row = std::dynamic_pointer_cast<VQUTrackWithPreviewCardRow>(rowClass->make("r"));
    ASSERT_TRUE(row);
    // The item is the first track but the position passed is 1, so the title reads "Song 1" while
    // the index label reads "2". The number shown is the zero-based position plus one and does not
    // come from the track.
    presenter->prepareRowWithItem(first, *row, 0, 1);
    EXPECT_EQ(row->style(), 2u);
    EXPECT_EQ(row->titleLabel()->text(), "Song 1");
    EXPECT_EQ(row->indexLabel()->text(), "2");
    std::optional<platform::Value> value;
    // Keeps only the value of a "buy" event. Other events, or a buy without a value, leave the
    // optional empty, which tells a missing value apart from a zero one. Nothing is drained after
    // the tap, so the event has to be recorded during the call itself.
    VQUUiEventRecorder::setSink([&value](const VQUUiEvent& e) {
        if (e.uiElement == "buy" && e.extraParams && e.extraParams->count("value")) value = e.extraParams->at("value");
    });
    row->buyButtonTapped();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->doubleValue(), 7);
}

} // namespace card_kinds_wiring_test
