/*
 * Builds feed social cards from small XML pages and calls their controller directly, as a card
 * table would, to check rows, heights, pictures, taps and separators. The page is parsed on a
 * dispatch queue while the test waits, so the controller starts with finished content. The fixture
 * replaces the event sink and the link hook with lambdas that append to two vectors. Tests then
 * compare those vectors in order, so the sequence of taps matters as much as their targets.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/feed/VQUFeedCardKinds.h"
#include "Classes/cardkinds/feed/VQUFeedSocialCardController.h"
#include "Classes/cardkinds/item/VQUSingleArtistCardRow.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// The feed social card of the page's first card.
std::shared_ptr<VQUFeedSocialCardController> cardOf(const std::string& xml) {
    // Registration comes before the parse, so that the feed card types are known when the page's
    // contents are built.
    VQUFeedCardKinds::registerKinds();
    auto page = VQFPageContentDataSource::initWithXMLData(testsupport::bytes(xml));
    auto queue = platform::DispatchQueue::create("test.feed.social");
    // The handler runs on the queue and the promise hands its result back. Capturing by reference
    // works because this function blocks in get() until the handler has set the value. The handler
    // must run exactly once: no call would hang the test, and a second set_value would throw.
    std::promise<bool> done;
    page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); }, queue);
    EXPECT_TRUE(done.get_future().get());
    // The check above does not stop the function after a failed parse. A page with no cards then
    // ends in an exception from at(0).
    return std::make_shared<VQUFeedSocialCardController>(page->cardSpecifiers().at(0)->contentDataSource);
}

// A card whose one channel has these posts.
std::shared_ptr<VQUFeedSocialCardController> socialCard(std::string_view posts, const std::string& attributes = "") {
    // Attributes and posts are pasted in as raw XML, so callers must pass well-formed, escaped
    // text. The card link, the channel address and the channel picture all differ, which lets a
    // test tell from the result which one was used.
    const std::string xml = "<page><card type=\"feed_social_card\" " + attributes +
                            " content_title=\"Follow\" content_subtitle=\"News\"><data_objects>"
                            "<data_object name=\"link\"><external_link url=\"https://card\"/></data_object>"
                            "<data_object name=\"channels\"><artistSocialChannels>"
                            "<artistSocialChannel type=\"twitter\" url=\"https://channel\" image=\"http://127.0.0.1:9/c.png\">"
                            "<social_posts>" +
                            std::string(posts) + "</social_posts></artistSocialChannel></artistSocialChannels></data_object>" +
                            "</data_objects></card></page>";
    return cardOf(xml);
}

// GoogleTest makes a new fixture for each test, so both vectors start empty. The members are built
// before the constructor body runs, so the lambdas installed there refer to live vectors.
class FeedSocialCard : public ::testing::Test {
protected:
    FeedSocialCard() {
        // An event becomes its impression, a space and its UI element. A missing half becomes an
        // empty string but the space stays, so an event with neither is recorded as a single
        // space.
        VQUUiEventRecorder::setSink(
            [this](const VQUUiEvent& e) { events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("")); });
        VQUCardPageHooks hooks;
        // Records the address in place of opening it and returns true to report the link as
        // handled.
        hooks.openExternalLink = [this](const std::shared_ptr<PeravoExternalLink>& link,
                                        const std::map<std::string, VQFPageObject>&) {
            opened_.push_back(link->actionURLString().value_or(""));
            return true;
        };
        VQUCardPageHooks::install(hooks);
    }
    platform::TestEnvironment env_;
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    std::vector<std::string> events_;
    std::vector<std::string> opened_;
};

} // namespace

TEST_F(FeedSocialCard, PostsThenAFooterEachOpeningItsAddress) {
    auto card = socialCard(
        R"(<social_post type="twitter" uid="p1" text="one" time="2" url="https://post1" image="http://127.0.0.1:9/p.png"/>
                             <social_post type="twitter" uid="p2" text="two" time="1"/>)");
    ASSERT_TRUE(card->canBePresented());
    // Two posts and one footer make three rows, so the footer is row 2 here. Its index moves with
    // the number of posts.
    EXPECT_EQ(card->cardTableViewNumberOfRowsInSection(*table_, 0, std::nullopt, nullptr), 3);
    EXPECT_EQ(card->cardTableViewHeightForRowInSection(*table_, 0, 1, nullptr, 320, nullptr), 112.0);
    EXPECT_EQ(card->cardTableViewHeightForRowInSection(*table_, 0, 2, nullptr, 320, nullptr), 50.0);
    EXPECT_EQ(card->cardTableViewCardRowClassInSection(*table_, 0, 2, nullptr, nullptr)->name,
              std::string(VQUFeedContentTitleTextCardRow::kClassName));

    // A post with its own picture shows it square; one without shows the channel's, rounded.
    auto own = VQUCardRow::create<VQUSingleArtistCardRow>("post");
    // The same row object is prepared for post 0 and then for post 1. The second call must replace
    // both the shape and the picture address left by the first, as happens when a table reuses
    // rows.
    card->cardTableViewPrepareCardRow(*table_, *own, 0, 0, nullptr, nullptr);
    EXPECT_EQ(own->artistImageViewShape(), VQUSingleArtistCardRow::ImageShapeSquare);
    EXPECT_EQ(own->artistImageView()->imageURL(), "http://127.0.0.1:9/p.png");
    EXPECT_EQ(own->descriptionText(), "one");
    card->cardTableViewPrepareCardRow(*table_, *own, 0, 1, nullptr, nullptr);
    EXPECT_EQ(own->artistImageViewShape(), VQUSingleArtistCardRow::ImageShapeCircle);
    EXPECT_EQ(own->artistImageView()->imageURL(), "http://127.0.0.1:9/c.png");

    auto footer = VQUCardRow::create<VQUFeedContentTitleTextCardRow>("footer");
    card->cardTableViewPrepareCardRow(*table_, *footer, 0, 2, nullptr, nullptr);
    EXPECT_EQ(footer->titleLabel()->text(), "Follow");
    EXPECT_EQ(footer->subtitleLabel()->text(), "News");

    // A post without its own address opens the channel's; the footer opens the card's link.
    for (long row : {0L, 1L, 2L}) card->cardTableViewDidSelectCardRowInSection(*table_, 0, row, nullptr, nullptr);
    // Row 1 has no address of its own, so its entry is the channel's. The order of the entries is
    // the order of the taps.
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://post1", "https://channel", "https://card"}));
    // Three taps give four events: each post logs one, while the footer logs its own element and
    // then the card's.
    EXPECT_EQ(events_,
              (std::vector<std::string>{"tap feedSocialBody", "tap feedSocialBody", "tap feedSocialFooter", "tap card"}));
}

TEST_F(FeedSocialCard, WithoutChannelsIsNotPresentedAndWithoutPostsShowsOnlyTheFooter) {
    EXPECT_FALSE(cardOf(R"(<page><card type="feed_social_card" name="empty"/></page>)")->canBePresented());

    // The channel is there but its post list is empty. That is enough to present the card, and the
    // row count falls to 0 + 1 for the footer.
    auto bare = socialCard("");
    EXPECT_TRUE(bare->canBePresented());
    EXPECT_EQ(bare->cardTableViewNumberOfRowsInSection(*table_, 0, std::nullopt, nullptr), 1);

    // The first row's separator is the framework's when the card has no title.
    VQUCardRowSeparatorConfiguration separator;
    EXPECT_FALSE(bare->cardTableViewConfigureCardRowSeparator(*table_, separator, 0, 0, nullptr, nullptr));
    auto titled = socialCard("", "title=\"T\"");
    // True means that the controller has configured the separator itself. The title is the one
    // difference between the two cards, so it decides the result.
    EXPECT_TRUE(titled->cardTableViewConfigureCardRowSeparator(*table_, separator, 0, 0, nullptr, nullptr));
    EXPECT_EQ(separator.separatorStyle, 1u);
}
