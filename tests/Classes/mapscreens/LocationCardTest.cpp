/*
 * Checks the card that tells where a song was identified. With a search and a place name it shows
 * song, artist and place; without a search it shows a message chosen by the location permission,
 * and a tap opens Settings, brings up the permission prompt or does nothing. The tests get their
 * controller from card(), which parses a page with one card, shares the track and perhaps a search
 * on it, and hands over the card's data source. Permission, languages and hooks are set through
 * static calls, so a test sets those it depends on before it makes the card.
 */
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQULocationCardRow.h"
#include "Classes/mapscreens/VQULocationCardController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/LocationManager.h"
#include "platform/system/PreferredLanguages.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using Status = platform::LocationAuthorizationStatus;

class LocationCardTest : public ::testing::Test {
protected:
    // The card on a track page that shares the track and, when given, the search that found it.
    std::shared_ptr<VQULocationCardController> card(std::shared_ptr<PeravoQuery> query) {
        VQULocationCardController::install();
        auto page =
            VQFPageContentDataSource::initWithXMLData(testsupport::bytes("<page><card type=\"location\" name=\"l\"/></page>"));
        // Parsing reports back through a handler on its own queue, and the promise turns that into
        // a blocking wait. The handler captures done by reference, which holds because get() does
        // not return before the value is set.
        std::promise<bool> done;
        page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); },
                                             platform::DispatchQueue::create("test.location"));
        EXPECT_TRUE(done.get_future().get());
        auto track = PeravoTrack::initWithTrackId("T1", "Song", "Artist", {}, {}, {}, {});
        page->setSharedObject(std::static_pointer_cast<platform::Archivable>(track), "track");
        // Without a search the key is left unset rather than set to null; this is how a test asks
        // for the message variants of the card.
        if (query)
            page->setSharedObject(std::static_pointer_cast<platform::Archivable>(query),
                                  VQFCardContentDataSource::kSharedPeravoQueryKey);
        // The fixture keeps the page until the test ends, because the controller is handed only
        // the data source of its card.
        pages_.push_back(page);
        return std::make_shared<VQULocationCardController>(page->cardSpecifiers().at(0)->contentDataSource);
    }
    // The place name may be absent, empty or filled, independently of the coordinates, which are
    // given as latitude and longitude.
    static std::shared_ptr<PeravoQuery> query(std::optional<std::string> place, std::pair<double, double> where = {40.4, -3.7}) {
        auto q = PeravoQuery::initWithDate(platform::Date(0));
        q->setLocation(where);
        q->setLocationString(std::move(place));
        return q;
    }
    // Fills a fresh row the way the table would, so a test can read the texts the controller chose
    // without showing a table.
    std::shared_ptr<VQULocationCardRow> prepared(VQULocationCardController& c) {
        auto row = VQUCardRow::create<VQULocationCardRow>("r");
        c.cardTableViewPrepareCardRow(*table_, *row, 0, 0, nullptr, nullptr);
        return row;
    }

    platform::TestEnvironment env_;
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    std::vector<std::shared_ptr<VQFPageContentDataSource>> pages_;
};

TEST_F(LocationCardTest, AKnownPlaceShowsTheSongArtistAndPlace) {
    auto c = card(query("Madrid"));
    EXPECT_TRUE(c->canBePresented());
    EXPECT_EQ(c->previousPage(), VQULocationCardController::PlaceKnown);
    auto row = prepared(*c);
    EXPECT_EQ(row->title(), "Song");
    EXPECT_EQ(row->subtitle(), "by Artist");
    EXPECT_EQ(row->messageString().string(), "You identified this song here:");
    EXPECT_EQ(row->locationString(), "Madrid");
    // The height comes back as an optional, hence the dereference; a row with a known place has
    // the plain height of 122.
    EXPECT_EQ(*c->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 122);
    c->startCard();
    EXPECT_TRUE(c->shouldHighlightRow());
    c->stopCard();

    // Not opened from a recognition and no place name: the card is left out.
    EXPECT_FALSE(card(query(""))->canBePresented());
}

TEST_F(LocationCardTest, WithoutASearchTheMessageFollowsThePermission) {
    struct Case {
        Status status;
        std::string message;
        bool highlights;
    };
    // A list without English. The next test shows that the reminder is split into two styled runs
    // for en_GB and stays one run for de.
    platform::PreferredLanguages::setList({"fr_FR"});
    // The row highlights just where a tap has something to do: Denied leads to Settings and
    // NotDetermined to the prompt, while with permission granted there is nothing left to ask for.
    for (const auto& k : std::vector<Case>{
             {Status::Denied, "Turn on location access in Settings to see where you identify songs.", true},
             {Status::AuthorizedWhenInUse, "No location was available when you identified this song.", false},
             {Status::NotDetermined, "Tap to enable location, and see on your map where you identify songs.", true}}) {
        platform::LocationManager::setAuthorizationStatus(k.status);
        auto c = card(nullptr);
        EXPECT_TRUE(c->canBePresented());
        c->startCard();
        auto row = prepared(*c);
        EXPECT_EQ(row->messageString().string(), k.message);
        EXPECT_EQ(row->title(), "");
        EXPECT_EQ(c->shouldHighlightRow(), k.highlights);
        // The message row grows with its text, never under 122 points.
        EXPECT_GE(*c->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 122);
        // At 150 points wide the text may wrap onto more lines than at 320. The two
        // longer-reaching messages must grow strictly; for the granted one the 1 taken off lets
        // equal heights pass, as in 122 > 121.
        EXPECT_GT(*c->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 150, nullptr),
                  *c->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr) - (k.highlights ? 0 : 1));
        c->stopCard();
    }
    platform::PreferredLanguages::setList({});
}

TEST_F(LocationCardTest, TheEnglishReminderLinksItsFirstThreeWords) {
    platform::PreferredLanguages::setList({"en_GB"});
    auto english = card(nullptr)->enableLocationReminderMessage();
    // Stops here unless there are two runs, as the lines below index both of them.
    ASSERT_EQ(english.runs().size(), 2u);
    EXPECT_EQ(english.runs()[0].text, "Tap to enable");
    EXPECT_TRUE(english.runs()[0].attributes.foregroundColor);
    EXPECT_TRUE(english.runs()[0].attributes.font);
    EXPECT_FALSE(english.runs()[1].attributes.foregroundColor);
    platform::PreferredLanguages::setList({"de"});
    // The linked words exist only in the English text, so in German the whole message is a single
    // run.
    EXPECT_EQ(card(nullptr)->enableLocationReminderMessage().runs().size(), 1u);
    platform::PreferredLanguages::setList({});
}

TEST_F(LocationCardTest, TapsAskForLocationOrOpenSettings) {
    int settings = 0;
    // The second hook stands in for opening Settings and counts the calls. It captures a local by
    // reference, so the hooks have to be cleared before the test returns.
    VQULocationCardController::setHooks({{}, [&settings] { ++settings; }});
    platform::LocationManager::setAuthorizationStatus(Status::Denied);
    auto denied = card(nullptr);
    denied->startCard();
    denied->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    EXPECT_EQ(settings, 1);
    denied->stopCard();

    platform::LocationManager::setAuthorizationStatus(Status::NotDetermined);
    // The answer is fixed before the tap, since the prompt is answered without a user.
    platform::LocationManager::setPromptAnswer(Status::Denied);
    // The count is kept as a baseline and compared by difference, so prompts made earlier do not
    // matter.
    const int prompts = platform::LocationManager::promptCount();
    auto undetermined = card(nullptr);
    undetermined->startCard();
    undetermined->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    ASSERT_TRUE(env_.drain());
    EXPECT_EQ(platform::LocationManager::promptCount(), prompts + 1);
    // Still one: refusing at the prompt does not go on to open Settings.
    EXPECT_EQ(settings, 1);
    undetermined->stopCard();

    // Granted but no location: the row cannot be tapped.
    platform::LocationManager::setAuthorizationStatus(Status::AuthorizedWhenInUse);
    auto granted = card(nullptr);
    granted->startCard();
    EXPECT_FALSE(granted->shouldHighlightRow());
    // The tap is sent although the row refuses the highlight, so the handler itself has to ignore
    // it.
    granted->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    EXPECT_EQ(settings, 1);
    granted->stopCard();
    VQULocationCardController::setHooks({});
}

} // namespace
