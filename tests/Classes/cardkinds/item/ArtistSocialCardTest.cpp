/*
 * Tests the social card, which puts a Facebook and a Twitter channel behind two tabs in its title
 * row. The first test parses channels with fixed post times and checks which tab opens and whether
 * the card is presented. The page tests open cards whose post times are set back from the test
 * clock, then read the visible rows, press the tab buttons and select posts. Switching a tab
 * refills rows that are already on screen, so the title row fetched before a switch is read again
 * after it. Browser requests end up in a list kept by the fixture.
 */
#include "Classes/cardkinds/item/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUArtistSocialCardController.h"
#include "Classes/cardkinds/item/VQUArtistSocialFeedTitleCardRow.h"
#include "Classes/cardkinds/item/VQUArtistSocialPostCardRow.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Seconds between the epoch of the service's "time" values and the platform's reference date.
constexpr double kSocialUnixToReference = 978307200;

// A social channel element with posts at the given Unix times, newest first.
std::string socialChannelXML(const std::string& type, const std::vector<double>& times, const std::string& url = "") {
    // Without an address the url attribute is left out altogether, so the channel has none rather
    // than an empty one.
    std::string xml = "<artistSocialChannel type=\"" + type + "\" title=\"@" + type + "_handle\"" +
                      (url.empty() ? "" : " url=\"" + url + "\"") + "><social_posts>";
    // The uid counts from 0 and the text from 1: the first facebook time gives uid "facebook0" and
    // text "facebook post 1". Times are cut to whole seconds so that they are written without a
    // decimal part.
    for (std::size_t i = 0; i < times.size(); ++i)
        xml += "<social_post type=\"" + type + "\" uid=\"" + type + std::to_string(i) + "\" text=\"" + type + " post " +
               std::to_string(i + 1) + "\" time=\"" + std::to_string(static_cast<long long>(times[i])) + "\"/>";
    return xml + "</social_posts></artistSocialChannel>";
}

// The extra objects go in front of the channels, inside the same data_objects element. This is how
// a sponsor is added to a card.
std::string socialCardXML(const std::string& name, const std::string& channels, const std::string& extra = "") {
    return "<card type=\"social_feed\" name=\"" + name + "\" title=\"Online\"><data_objects>" + extra +
           "<data_object name=\"artistSocialChannels\"><artistSocialChannels>" + channels +
           "</artistSocialChannels></data_object></data_objects></card>";
}

std::string socialPageXML(const std::string& cards) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><page type=\"generic\" page_title=\"Social\"/>" + cards +
           "</corvane>";
}

TEST(ArtistSocialCardTest, TheMoreRecentChannelOpensAndThreePostsShowTheCard) {
    // The channel with the newest post opens, so 500 against 450 gives Facebook, and a tie goes to
    // Facebook too, as does a card without posts. For the card to be presented, three posts have
    // to be in one channel: "two each" has four in total and is still held back.
    struct Case {
        const char* name;
        std::vector<double> facebook, twitter;
        std::int32_t tab;
        bool presented;
    } cases[] = {
        {"facebook newer", {500, 400, 300, 200, 100}, {450, 50}, VQUArtistSocialCardController::TabFacebook, true},
        {"same time", {500, 400, 300}, {500, 450, 400}, VQUArtistSocialCardController::TabFacebook, true},
        {"twitter newer", {100}, {500, 400, 300}, VQUArtistSocialCardController::TabTwitter, true},
        {"twitter only", {}, {500, 400}, VQUArtistSocialCardController::TabTwitter, false},
        {"two each", {500, 400}, {300, 200}, VQUArtistSocialCardController::TabFacebook, false},
        {"no posts", {}, {}, VQUArtistSocialCardController::TabFacebook, false},
    };
    // All cases go into one page, each as a card named after its case, and the same name is used
    // to fetch it again.
    std::string cards;
    for (const auto& c : cases)
        cards += socialCardXML(c.name, socialChannelXML("facebook", c.facebook) + socialChannelXML("twitter", c.twitter));
    // Other networks are not channels of the card.
    cards += socialCardXML("other network", socialChannelXML("elsewhere", {500, 400, 300}));
    const auto parsed = parsedCardContents(socialPageXML(cards));
    for (const auto& c : cases) {
        auto feed = std::make_shared<VQUArtistSocialCardController>(parsed.card<VQFSocialFeedCardContentDataSource>(c.name));
        EXPECT_EQ(feed->activeTab(), c.tab) << c.name;
        EXPECT_EQ(feed->canBePresented(), c.presented) << c.name;
        // A channel without posts still exists as a channel, so both are expected even in the "no
        // posts" case.
        EXPECT_TRUE(feed->facebookChannel() && feed->twitterChannel()) << c.name;
    }
    auto other =
        std::make_shared<VQUArtistSocialCardController>(parsed.card<VQFSocialFeedCardContentDataSource>("other network"));
    // Three posts would be enough to present the card, so it is the network type that keeps it
    // back here.
    EXPECT_FALSE(other->facebookChannel() || other->twitterChannel());
    EXPECT_FALSE(other->canBePresented());
}

// Page fixture that replaces the browser with a plain view controller and notes each request, and
// that offers short readers for the rows of the "social" card.
class SocialCardPage : public ServiceCardPage {
protected:
    SocialCardPage() {
        VQUItemCardHooks hooks;
        hooks.makeBrowser = [this](const std::string& url, const std::string& title) {
            // Title and address are kept in one string, so a single comparison checks both.
            browsers_.push_back(title + " " + url);
            return std::make_shared<platform::ViewController>();
        };
        VQUItemCardHooks::install(hooks);
    }
    // Three Facebook posts (two hours, a day and fifteen days old) and two older Twitter posts;
    // a card whose only posting channel is Facebook, with a sponsor.
    void openSocialPage() {
        // The clock counts from the platform's reference date and the posts from the service's
        // epoch, so the offset is added to get the present time on the posts' scale. A post at now
        // - 7200 is then two hours old whenever the test runs.
        const double now = env_.clock().now().timeIntervalSinceReferenceDate() + kSocialUnixToReference;
        const std::string sponsor = "<data_object name=\"sponsor\"><external_link title=\"By Loudhouse\" "
                                    "url=\"https://loudhouse.example.net/\"/></data_object>";
        // Facebook's newest post is 7200 seconds old and Twitter's 90000, so the "social" card
        // opens on the Facebook tab. The page tests rely on that start.
        open("artist_cards_page",
             socialPageXML(socialCardXML("social",
                                         socialChannelXML("facebook", {now - 7200, now - 86400, now - 15 * 86400},
                                                          "https://social.example.net/fb") +
                                             socialChannelXML("twitter", {now - 90000, now - 100000}),
                                         sponsor) +
                           socialCardXML("facebook_only", socialChannelXML("facebook", {now - 60, now - 120, now - 180}) +
                                                              socialChannelXML("twitter", {}))));
    }
    std::shared_ptr<VQUArtistSocialCardController> social() { return card<VQUArtistSocialCardController>("social"); }
    template <typename Row>
    std::shared_ptr<Row> row(long index) {
        // Gives null when the row is not on screen or has another class. Index 0 is the title row
        // and posts begin at index 1.
        return std::dynamic_pointer_cast<Row>(social()->visibleCardRowForIndexPath({0, index}));
    }
    // The index has to be that of a visible post row, because the result of the cast is used at
    // once. The same goes for the age below.
    std::string post(long index) { return row<VQUArtistSocialPostCardRow>(index)->titleLabel()->text(); }
    std::string age(long index) { return row<VQUArtistSocialPostCardRow>(index)->subtitleLabel()->text(); }
    VQUCardTableView& table() { return *page_->pageController()->cardTableView(); }
    // Returns how far the right inset goes beyond the default, so 0 means that the card left it
    // unchanged. The expectations inside also require that the card configures this row's
    // separator at all.
    double separatorRightInset(const std::shared_ptr<VQUArtistSocialCardController>& feed, long rowIndex) {
        VQUCardRowSeparatorConfiguration separator;
        EXPECT_TRUE(
            feed->cardTableViewConfigureCardRowSeparator(table(), separator, 0, rowIndex, nullptr, feed->cardIdentifier()));
        EXPECT_EQ(separator.separatorStyle, 1u);
        return separator.separatorInset.right - VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets().right;
    }

    std::vector<std::string> browsers_;
};

// Checks the card as it first appears, with Facebook active: the title row's layout, the posts
// with their ages, the display log and the separators.
TEST_F(SocialCardPage, TitleRowTabsPostRowsAndSeparators) {
    openSocialPage();
    auto feed = social();
    ASSERT_TRUE(feed);
    // The table's own title section is turned off because the card's row 0 carries the title,
    // together with the tabs.
    EXPECT_FALSE(feed->cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(table(), feed->cardIdentifier()));
    auto title = row<VQUArtistSocialFeedTitleCardRow>(0);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleLabel()->text(), "Online");
    EXPECT_EQ(title->subtitleLabel()->text(), "@facebook_handle");
    // Both tabs at the right edge, 44 wide, 1 apart, over the whole row; Facebook selected.
    const double width = title->bounds().width(), height = title->bounds().height();
    // The button's parent is the row itself and not a view inside it, so its frame can be compared
    // with the row's bounds.
    EXPECT_EQ(title->facebookBtn()->superview().get(), static_cast<platform::View*>(title.get()));
    EXPECT_EQ(title->facebookBtn()->frame(), (platform::Rect{width - 89, 0, 44, height}));
    EXPECT_EQ(title->twitterBtn()->frame(), (platform::Rect{width - 44, 0, 44, height}));
    EXPECT_EQ(title->labels()->frame().x(), 12);
    // The labels take what is left after a margin of 12 on the left, another 12 before the buttons
    // and the 89 of the buttons: width - 113.
    EXPECT_EQ(title->labels()->frame().width(), width - 12 - 12 - 89);
    EXPECT_EQ(title->facebookBtn()->backgroundColor(), VQUIAppearanceFactory::cardSystemColorSocialCardFacebookTabBackground());
    EXPECT_EQ(title->twitterBtn()->backgroundColor(), VQUIAppearanceFactory::cardSystemColorSocialCardUnselectedTabBackground());

    // Posts with their age; two weeks and more show none.
    EXPECT_EQ(post(1), "facebook post 1");
    EXPECT_EQ(age(1), "2 hours ago");
    EXPECT_EQ(post(3), "facebook post 3");
    // This post is 15 days old, one day past the limit. Its text is still shown and just the age
    // is empty.
    EXPECT_EQ(age(3), "");
    EXPECT_EQ(row<VQUArtistSocialPostCardRow>(1)->imageViewSize(), (platform::Size{11, 11}));
    EXPECT_EQ(row<VQUArtistSocialPostCardRow>(1)->horizontalSpacing(), (std::vector<unsigned long>{21, 18, 9}));
    for (const char* shown : {"display artistFacebook -", "display artistTwitter -", "display facebookFeed -"})
        EXPECT_TRUE(logged(shown)) << shown;

    // Row 1's separator clears the tab buttons: 89 under two, 44 under one; others the default.
    EXPECT_EQ(separatorRightInset(feed, 1), 89);
    EXPECT_EQ(separatorRightInset(feed, 2), 0);
    // This card's Twitter channel has no posts, so the separator has a single button to clear.
    EXPECT_EQ(separatorRightInset(card<VQUArtistSocialCardController>("facebook_only"), 1), 44);
    VQUCardRowSeparatorConfiguration untouched;
    // For the title row the card returns false and so claims no separator settings of its own.
    EXPECT_FALSE(feed->cardTableViewConfigureCardRowSeparator(table(), untouched, 0, 0, nullptr, feed->cardIdentifier()));
}

// Goes from Facebook to Twitter and back on one page. Facebook has three posts and Twitter two, so
// the last row runs out of content on the way and gets it back.
TEST_F(SocialCardPage, TabSwitchesRefillTheRowsAndRowsPastThePostsStayEmpty) {
    openSocialPage();
    auto feed = social();
    ASSERT_TRUE(feed);
    auto title = row<VQUArtistSocialFeedTitleCardRow>(0);
    ASSERT_TRUE(title);
    // The active tab again: nothing happens.
    auto before = events_.size();
    title->facebookBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(events_.size(), before);

    // Twitter: one tap log (no sponsor click), the visible rows refilled with its two posts.
    title->twitterBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(feed->activeTab(), VQUArtistSocialCardController::TabTwitter);
    EXPECT_TRUE(logged("tap artistTwitter -"));
    EXPECT_FALSE(logged("tap bumper -"));
    EXPECT_EQ(title->subtitleLabel()->text(), "@twitter_handle");
    EXPECT_EQ(title->twitterBtn()->backgroundColor(), VQUIAppearanceFactory::cardSystemColorSocialCardTwitterTabBackground());
    EXPECT_EQ(post(1), "twitter post 1");
    EXPECT_EQ(post(2), "twitter post 2");
    EXPECT_TRUE(logged("display twitterFeed -"));
    // Row 3 is past Twitter's posts: empty, not highlighted, its tap opens nothing.
    EXPECT_EQ(post(3), "");
    EXPECT_EQ(age(3), "");
    EXPECT_EQ(feed->cardTableViewShouldHighlightCardRowInSection(table(), 0, 3, nullptr, feed->cardIdentifier()), false);
    EXPECT_EQ(feed->cardTableViewShouldHighlightCardRowInSection(table(), 0, 0, nullptr, feed->cardIdentifier()), false);
    // Row 2 is highlighted although Twitter has no address. What decides is whether the row has a
    // post, not whether a tap opens something.
    EXPECT_EQ(feed->cardTableViewShouldHighlightCardRowInSection(table(), 0, 2, nullptr, feed->cardIdentifier()), true);
    // Taken before both selections, so one comparison covers the empty row and the post without an
    // address.
    const auto depth = navigation_->viewControllers().size();
    feed->cardTableViewDidSelectCardRowInSection(table(), 0, 3, nullptr, feed->cardIdentifier());
    // Twitter has no address: its posts only deselect.
    feed->cardTableViewDidSelectCardRowInSection(table(), 0, 1, nullptr, feed->cardIdentifier());
    EXPECT_EQ(navigation_->viewControllers().size(), depth);
    EXPECT_TRUE(browsers_.empty());

    // Back to Facebook: a post opens the channel's page in the browser.
    title->facebookBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(post(3), "facebook post 3");
    feed->cardTableViewDidSelectCardRowInSection(table(), 0, 2, nullptr, feed->cardIdentifier());
    // The browser gets the network's name as its title and the channel's address, whichever post
    // was selected. This is also the first request in the whole test.
    EXPECT_EQ(browsers_, std::vector<std::string>{"Facebook https://social.example.net/fb"});
    EXPECT_EQ(navigation_->viewControllers().size(), depth + 1);
    EXPECT_TRUE(logged("tap facebookFeed webView"));
}

} // namespace
