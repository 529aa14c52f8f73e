/*
 * Checks that the shared filter and place lists start from built-in content, take over what a
 * server document holds, and tell of the change through the notification center. The first two
 * tests feed in documents made in memory by reply(); the last one drives the filter refresh
 * through application notifications against a local server that answers with an error. The posts
 * arrive on a later turn, so a test drains the environment before it expects a counter to have
 * moved.
 */
#include "Classes/map/VQDMapFilters.h"
#include "Classes/map/VQDMapPlaces.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"
#include "support/TestClockWaiter.h"

#include <gtest/gtest.h>

namespace {

using platform::Dictionary;

class MapPlacesAndFiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing this is the token that TearDown hands to removeObserver, so one call there
        // drops both observers. Left registered, these blocks would count into a fixture that no
        // longer exists.
        center.addObserver(
            kVQDMapFiltersChangedNotification, nullptr, [this](const platform::Notification&) { ++filterPosts; }, nullptr, this);
        center.addObserver(
            kVQDMapPlacesChangedNotification, nullptr, [this](const platform::Notification&) { ++placePosts; }, nullptr, this);
    }
    // The override is cleared after each test, including those that never set it, so that the
    // refresh test's host does not carry over to the next one.
    void TearDown() override {
        center.removeObserver(this);
        (void)VQServerHosts::setServiceOverride(std::nullopt);
    }
    // Each inner vector becomes its own list element under one root. Two inner vectors give two
    // sibling lists, and an empty one gives a list element without children rather than no
    // element.
    static std::shared_ptr<VQDDataDocument> reply(const std::string& listName, const std::string& itemName,
                                                  const std::vector<std::vector<Dictionary>>& lists) {
        auto root = VQDDataElement::dataElementWithName("peravo");
        for (const auto& items : lists) {
            auto list = VQDDataElement::dataElementWithName(listName);
            for (const auto& attributes : items) list->addElement(VQDDataElement::dataElementWithName(itemName, attributes));
            root->addElement(list);
        }
        return VQDDataDocument::documentWithRootElement(root);
    }
    static std::vector<std::string> names(const VQDMapFilters& filters) {
        std::vector<std::string> out;
        for (const auto& f : filters.mapFilters()) out.push_back(f->name());
        return out;
    }

    platform::TestEnvironment env;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    int filterPosts = 0;
    int placePosts = 0;
};

TEST_F(MapPlacesAndFiltersTest, FiltersStartBuiltInAndTakeTheServersList) {
    auto filters = VQDMapFilters::sharedVQDMapFilters();
    EXPECT_EQ(names(*filters), (std::vector<std::string>{"all", "urban", "rock", "country", "latin"}));

    // Four entries go in and three come out. "jazz" has no name and is dropped, "rock" stays
    // although its image address is empty, and the server's "Everything" does not replace the
    // title of the built-in "all" filter.
    filters->updateFiltersFromDataDocument(
        *reply("filters", "filter",
               {{{{"type", "all"}, {"name", "Everything"}},
                 {{"type", "rock"}, {"name", "Rock"}, {"image_url", ""}},
                 {{"type", "jazz"}},
                 {{"type", "hiphop"}, {"name", "Hip-hop"}, {"image_url", "http://i/h.png"}}}}));
    EXPECT_EQ(filterPosts, 0); // posted on a later turn
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(filterPosts, 1);
    auto list = filters->mapFilters();
    ASSERT_EQ(names(*filters), (std::vector<std::string>{"all", "rock", "hiphop"}));
    EXPECT_EQ(list[0], VQDMapFilter::allFilter());
    EXPECT_EQ(list[0]->localizedName(), "All");
    // An empty image address reads back as no address at all.
    EXPECT_FALSE(list[1]->imageURLString());
    EXPECT_EQ(list[2]->imageURLString(), "http://i/h.png");

    // A second, empty "filters" leaves only "all" and still tells.
    filters->updateFiltersFromDataDocument(*reply("filters", "filter", {{{{"type", "pop"}, {"name", "Pop"}}}, {}}));
    ASSERT_TRUE(env.drain());
    // "pop" from the first list is gone too, so the lists are not merged: the later one decides.
    EXPECT_EQ(names(*filters), (std::vector<std::string>{"all"}));
    EXPECT_EQ(filterPosts, 2);

    // Nothing valid at all: the list empties, nothing is posted.
    filters->updateFiltersFromDataDocument(*reply("filters", "filter", {{{{"name", "No type"}}}}));
    ASSERT_TRUE(env.drain());
    EXPECT_TRUE(filters->mapFilters().empty());
    EXPECT_EQ(filterPosts, 2);
}

TEST_F(MapPlacesAndFiltersTest, PlacesStartFromTheBundleAndReadTheServersRules) {
    auto places = VQDMapPlaces::sharedVQDMapPlaces();
    // An assertion that stops the test, since the next line indexes the first place.
    ASSERT_FALSE(places->mapPlaces().empty());
    EXPECT_EQ(places->mapPlaces()[0]->key(), "london");

    // "b" lacks a country and is dropped, which leaves "a" and "c". The other two carry a missing
    // type, an unknown type and two unusable spans.
    places->updatePlacesFromDataDocument(*reply(
        "places", "place",
        {{{{"key", "a"}, {"name", "A"}, {"country", "X"}, {"lat", "1"}, {"lon", "2"}, {"lat_span", "0"}, {"lon_span", "3"}},
          {{"key", "b"}, {"name", "B"}, {"lat", "1"}, {"lon", "2"}, {"lat_span", "1"}, {"lon_span", "1"}},
          {{"key", "c"},
           {"name", "C"},
           {"country", "Y"},
           {"lat", "1"},
           {"lon", "2"},
           {"lat_span", "x"},
           {"lon_span", "1"},
           {"type", "town"}}}}));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(placePosts, 1);
    auto list = places->mapPlaces();
    ASSERT_EQ(list.size(), 2u);
    // The latitude span of "0" became 1.0, while the usable longitude span of 3 was kept. The
    // unreadable "x" of "c" ends up at 1.0 in the same way.
    EXPECT_EQ(list[0]->region(), (platform::CoordinateRegion{{1, 2}, {1.0, 3}}));
    EXPECT_EQ(VQDMapPlace::stringFromType(list[0]->type()), "city");
    EXPECT_EQ(list[1]->key(), "c");
    EXPECT_EQ(list[1]->region().span.latitudeDelta, 1.0);
    // A missing type counts as a city, as "a" shows, but an unknown word such as "town" gives no
    // type.
    EXPECT_EQ(VQDMapPlace::stringFromType(list[1]->type()), "(none)");
    EXPECT_EQ(VQDMapPlace::stringFromType(3), "Unknown type 3");
}

TEST_F(MapPlacesAndFiltersTest, RefreshFetchesOnceAtATimeAndAFailureKeepsTheList) {
    testsupport::LoopbackServer server;
    // A 500 reply makes the fetch end without a list to apply.
    server.respond("/v2/", 500, "no");
    ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
    auto filters = VQDMapFilters::sharedVQDMapFilters();
    // Both triggers are posted before the clock moves, so they compete for the same fetch. The
    // request count of one further down shows that only one went out.
    center.post(kVQLApplicationDidLaunchNotification);
    center.post(kVQLApplicationWillEnterForegroundNotification);
    env.advance(1.5);
    EXPECT_TRUE(filters->isFetching()); // the second trigger found the first fetch running
    ASSERT_TRUE(testsupport::testClockWaiter(env)([&] { return !filters->isFetching(); }, 40));
    // Draining after the fetch gives a late post its chance to arrive; without it the zero at the
    // end would prove little.
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(server.requestCount("/v2/"), 1u);
    EXPECT_EQ(server.requests()[0].query, "method=getMapFilters");
    // Five is the size of the built-in list, so the failed refresh removed nothing.
    EXPECT_EQ(names(*filters).size(), 5u);
    EXPECT_EQ(filterPosts, 0);
}

} // namespace
