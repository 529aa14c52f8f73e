/*
 * Exercises the properties that free functions attach to a view controller: unset values,
 * separation between controllers, removal, and the two properties with rules of their own. The
 * auto-play flag accepts only a number, and the player view state is worked out from the current
 * player until a value is stored on the page.
 */
#include "Classes/ui/UIViewController+AdditionalProperties.h"

#include "AppShellTestFixture.h"
#include "platform/ui/ViewController.h"

using platform::Value;
using platform::ViewController;

TEST_F(AppShellTest, AdditionalPropertiesStartEmptyAndBelongToTheirController) {
    auto page = std::make_shared<ViewController>();
    auto other = std::make_shared<ViewController>();
    EXPECT_EQ(logGAEventPageIdentity(*page), std::nullopt);
    EXPECT_FALSE(autoPlayPlaylist(*page));
    EXPECT_EQ(quilloTrackIDs(*page), std::nullopt);

    setLogGAEventPageIdentity(*page, "trackPage");
    setLogPageItemID(*page, "T123");
    setQuilloTrackIDs(*page, std::vector<std::string>{"1", "2"});
    setQuillonetConversationState(*page, platform::Dictionary{{"turn", Value(2)}});
    EXPECT_EQ(logGAEventPageIdentity(*page), "trackPage");
    EXPECT_EQ(logPageItemID(*page), "T123");
    EXPECT_EQ(quilloTrackIDs(*page), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(quillonetConversationState(*page)->at("turn").integerValue(), 2);
    EXPECT_EQ(logGAEventPageIdentity(*other), std::nullopt);

    // Storing nullopt takes this one property away; the item ID set on the same page stays.
    setLogGAEventPageIdentity(*page, std::nullopt);
    EXPECT_EQ(logGAEventPageIdentity(*page), std::nullopt);
    EXPECT_EQ(logPageItemID(*page), "T123");
}

TEST_F(AppShellTest, AutoPlayPlaylistIsNoUnlessStoredAsATrueNumber) {
    auto page = std::make_shared<ViewController>();
    // Written under the raw key the getter reads, since the typed setter takes only a bool and
    // could not store a text.
    page->setAttachedValue("autoPlayPlaylist", Value("YES")); // a text is not a number
    EXPECT_FALSE(autoPlayPlaylist(*page));
    page->setAttachedValue("autoPlayPlaylist", Value(1));
    EXPECT_TRUE(autoPlayPlaylist(*page));
    setAutoPlayPlaylist(*page, false);
    EXPECT_FALSE(autoPlayPlaylist(*page));
}

TEST_F(AppShellTest, PlayerViewStateFollowsThePlayerUnlessTheScreenSetsItsOwn) {
    auto page = std::make_shared<ViewController>();
    EXPECT_EQ(quilloPlayerViewState(*page), 0); // no player yet
    auto player = std::make_shared<FakePlayerStatus>();
    PeravoPlayerStatus::setCurrent(player);
    const std::pair<int, int> table[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}};
    for (auto [state, viewState] : table) {
        player->state = state;
        EXPECT_EQ(quilloPlayerViewState(*page), viewState) << "player state " << state;
    }
    // No player state in the table gives 3, and state 1 would give 0, so reading 3 shows that the
    // stored value wins over the player.
    setQuilloPlayerViewState(*page, 3);
    player->state = 1;
    EXPECT_EQ(quilloPlayerViewState(*page), 3);
}
