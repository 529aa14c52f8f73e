/*
 * Exercises the custom share sheet: which rows it offers and in what order, its height, the chart
 * header, and what choosing a row sets off. SetUp registers the app schemes and makes a plain
 * track, so a test starts with all ten rows and takes channels away as it needs. Share counters in
 * the user defaults link the parts: choosing a row raises its counter, and the counters order the
 * rows the next time. The composer test follows a choice through the network's sheet to the logged
 * success.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQFGenre.h"
#include "Classes/social/CustomShareSheetShareHeaderInfoCell.h"
#include "Classes/social/CustomShareSheetViewController.h"
#include "Classes/social/VQSocialShareManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/ComposeSheetView.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessageComposer.h"
#include "platform/ui/TwitterComposeViewController.h"
#include "platform/ui/Window.h"
#include "support/LoggedEvents.h"
#include "support/SocialFakes.h"

#include <gtest/gtest.h>

namespace {

// Rows are compared by their raw names, so that a failed expectation prints a readable list
// instead of pointers.
std::vector<std::string> rawValues(const std::vector<std::shared_ptr<ShareItem>>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(ShareItem::rawValue(row->shareSheetRow));
    return names;
}

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four of the rows depend on another app's scheme being registered; without this they
        // would be missing from the full list.
        for (const char* scheme : {"whatsapp", "line", "fb-messenger-api", "snapchat"})
            platform::URLHandlers::registerScheme(scheme);
        track_ = PeravoTrack::initWithTrackId("1", "Title", "Artist", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
    platform::TestEnvironment env_;
    std::shared_ptr<PeravoItem> track_;
};

TEST_F(ShareSheetTest, RowsFollowTheCountersWithTiesInTheDefaultOrder) {
    // With no counter stored all rows tie, so this list is the default order itself.
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(track_)),
              (std::vector<std::string>{"SMS", "Facebook", "WhatsApp", "Email", "Twitter", "Messenger", "LINE", "Snapchat",
                                        "copyLink", "moreApps"}));
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Messenger leads with 5. WhatsApp and Email tie at 3 and keep their default order, and the
    // rows at zero follow in theirs. The copy and more rows stay at the end.
    defaults.setInteger(3, "whatsAppShareCounterKey");
    defaults.setInteger(3, "emailShareCounterKey");
    defaults.setInteger(5, "fbMessengerShareCounterKey");
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(track_)),
              (std::vector<std::string>{"Messenger", "WhatsApp", "Email", "SMS", "Facebook", "Twitter", "LINE", "Snapchat",
                                        "copyLink", "moreApps"}));
}

TEST_F(ShareSheetTest, UnavailableChannelsAndAlbumsLoseTheirRows) {
    auto album = PeravoAlbum::initWithId("2", "Album", "Artist", std::nullopt, std::nullopt);
    // An album gets one row fewer than the ten a track gets with the same channels available.
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(album)).size(), 9u);
    for (const char* scheme : {"whatsapp", "line", "fb-messenger-api", "snapchat"})
        platform::URLHandlers::unregisterScheme(scheme);
    // Four scheme rows, the message row and the mail row drop out, which leaves four of the ten.
    platform::MessageComposer::setCanSendText(false);
    platform::MailComposeViewController::setMailDisabledForTesting(true);
    // The two networks stay whatever their targets say.
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(track_)),
              (std::vector<std::string>{"Facebook", "Twitter", "copyLink", "moreApps"}));
}

TEST_F(ShareSheetTest, HeightCountsAtMostSevenRowsAndTheHintShowsOnlyOnOverflow) {
    auto full = CustomShareSheetViewController::initWithShareObject(std::nullopt, track_, std::nullopt, std::nullopt);
    // Ten rows are counted as seven. Set against the four-row sheet below, 520 - 370 = 150 for
    // three rows makes 50 a row and 170 for the rest: 170 + 7 * 50 = 520.
    EXPECT_EQ(full->preferredHeight(), 520);
    // The view is first given the height it asked for and laid out. The layout hook is then called
    // by hand, so that the hint is decided from the final sizes.
    full->view()->setFrame({{0, 0}, {375, *full->preferredHeight()}});
    full->view()->layoutIfNeeded();
    full->viewWillLayoutSubviews();
    EXPECT_FALSE(full->sheetScrollOveraly()->isHidden());

    for (const char* scheme : {"whatsapp", "line", "fb-messenger-api", "snapchat"})
        platform::URLHandlers::unregisterScheme(scheme);
    platform::MessageComposer::setCanSendText(false);
    platform::MailComposeViewController::setMailDisabledForTesting(true);
    // A new sheet is made after the channels are gone, since this one has to be built from the
    // shorter list.
    auto small = CustomShareSheetViewController::initWithShareObject(std::nullopt, track_, std::nullopt, std::nullopt);
    // Four rows are below the cap, so all of them count: 170 + 4 * 50 = 370. Nothing overflows and
    // the hint stays hidden.
    EXPECT_EQ(small->preferredHeight(), 370);
    small->view()->setFrame({{0, 0}, {375, *small->preferredHeight()}});
    small->view()->layoutIfNeeded();
    small->viewWillLayoutSubviews();
    EXPECT_TRUE(small->sheetScrollOveraly()->isHidden());
}

TEST_F(ShareSheetTest, TheSystemSheetsChoiceRaisesOnlyCountedRows) {
    std::string chosen;
    VQSocialShareManager::Hooks hooks;
    // Replaces the system sheet with one that answers at once. It reads chosen by reference, so
    // each pick decides the answer without installing the hook again.
    hooks.presentSystemSheet = [&chosen](const VQSocialShareManager::SharePtr&,
                                         std::function<void(std::optional<std::string>)> done) { done(chosen); };
    VQSocialShareManager::setHooks(hooks);
    auto sheet = CustomShareSheetViewController::initWithShareObject(std::nullopt, track_, std::nullopt, std::nullopt);
    auto pick = [&](const char* activity) {
        // The texts are at hand (the system sheet drops them when it closes): no request.
        VQSocialShareManager::instance()->shareItem(track_, VQSocialShareManager::localShareObjectForText("T"), false, {});
        // Set before the action runs, because the hook answers during that action.
        chosen = activity;
        sheet->runAction(*ShareItem::itemForRow(ShareItem::ShareSheetRow::moreApps));
    };
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // This identifier raises no counter, so Messenger's stays at 0. The LINE one below is matched
    // to its row and takes that counter from 0 to 1.
    pick("com.facebook.Messenger.ShareExtension");
    EXPECT_EQ(defaults.integerForKey("fbMessengerShareCounterKey"), 0);
    pick("jp.naver.line.Share");
    EXPECT_EQ(defaults.integerForKey("lineShareCounterKey"), 1);
}

TEST_F(ShareSheetTest, AChartIsTitledByTheLastGenreOfTheSharedKey) {
    auto chart = VQFChart::initWithAttributes({{"name", platform::Value("Top")}, {"type", platform::Value("top")}});
    // The type is optional here so that a genre without one can be put among the others.
    auto genre = [](std::optional<std::string> type, std::string name) {
        auto made = std::make_shared<VQFGenre>();
        made->setType(std::move(type));
        made->setName(std::move(name));
        return made;
    };
    // Two genres share the type pop, and the later one, Pop Hits, must win. The untyped genre is
    // there to show that a missing key does not match a missing type.
    chart->setGenres({genre("pop", "Pop"), genre(std::nullopt, "Untyped"), genre("pop", "Pop Hits"), genre("rock", "Rock")});
    // Each case holds the item, the shared genre key and the expected title. An unknown key, no
    // key, and an item that is not a chart all give no title.
    const std::tuple<std::shared_ptr<PeravoItem>, std::optional<std::string>, std::optional<std::string>> cases[] = {
        {chart, "pop", "Pop Hits"},
        {chart, "jazz", std::nullopt},
        {chart, std::nullopt, std::nullopt},
        {track_, "pop", std::nullopt}};
    for (const auto& [item, shared, title] : cases)
        EXPECT_EQ(
            CustomShareSheetViewController::initWithShareObject(std::nullopt, item, shared, std::nullopt)->chartGenreTitle(),
            title);

    // The header: the genre's name over the page's title, or nothing without texts.
    VQShareObject texts;
    // The page title is read from the global section of the share texts.
    texts.sections["global"] = {{"page_header_title", platform::Value("This week")}};
    auto cell = std::make_shared<CustomShareSheetShareHeaderInfoCell>();
    auto& header = *cell;
    header.fill(chart, texts, "Pop Hits");
    EXPECT_EQ(header.titleLabel->text(), "Pop Hits");
    EXPECT_EQ(header.subtitleLabel->text(), "This week");
    // The same cell is filled a second time, so the earlier texts must be cleared and not merely
    // left unset.
    header.fill(chart, std::nullopt, std::nullopt);
    EXPECT_EQ(header.titleLabel->text(), "");
    EXPECT_EQ(header.subtitleLabel->text(), "");
}

TEST_F(ShareSheetTest, TheSecondNetworkComposesItselfAndOnlyAPostCountsAsShared) {
    auto second = std::make_shared<testsupport::FakeSocialNetwork>(VQSocialNetworkTypeTwitter);
    auto targets = VQSocialNetworkManager::targets();
    targets.secondNetwork = [second] { return second; };
    VQSocialNetworkManager::installTargets(targets);
    // The compose sheet is looked up in the key window, so one with a root controller must be up
    // before the row is run.
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    window->setRootViewController(std::make_shared<platform::ViewController>());
    window->makeKeyAndVisible();
    // Recording starts before the first action, so the counts below cover all three runs of the
    // row.
    testsupport::LoggedEvents events;
    VQShareObject texts;
    texts.sections["twitter"] = {{"message", platform::Value("Found it")}, {"url", platform::Value("https://t.example/1")}};
    auto sheet = CustomShareSheetViewController::initWithShareObject(texts, track_, std::nullopt, std::nullopt);
    auto row = ShareItem::itemForRow(ShareItem::ShareSheetRow::twitter);
    // Counted afresh at each call, so the same lambda serves before and after the user's answer.
    auto successes = [&] { return events.named("uiEvent").size(); };

    // Not allowed to post: counted, nothing shown, nothing logged.
    second->authorizeError = testsupport::socialError(3);
    sheet->runAction(*row);
    env_.drain();
    EXPECT_FALSE(platform::TwitterComposeViewController::shownInKeyWindow());
    // The counter goes up with the choice of the row, even though this attempt ends in a refusal.
    EXPECT_EQ(row->count(), 1);
    EXPECT_EQ(successes(), 0u);

    second->authorizeError.reset();
    // Cancel comes first, so the zero checked during the second round also proves that the
    // cancelled round logged nothing.
    for (auto answer :
         {platform::TwitterComposeViewController::Result::Cancelled, platform::TwitterComposeViewController::Result::Done}) {
        // The same row object is used throughout and its count runs on from the refused attempt.
        sheet->runAction(*row);
        env_.drain();
        auto composer = platform::TwitterComposeViewController::shownInKeyWindow();
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->text(), "Found it");
        EXPECT_EQ(composer->url(), "https://t.example/1");
        // With the composer still open nothing may be logged yet, since the user could still
        // cancel.
        EXPECT_EQ(successes(), 0u);
        // The user's answer, by the sheet's Cancel or Post button.
        auto button = std::dynamic_pointer_cast<platform::Control>(composer->view()->viewWithTag(
            answer == platform::TwitterComposeViewController::Result::Done ? platform::ComposeSheetView::kSendButtonTag
                                                                           : platform::ComposeSheetView::kCancelButtonTag));
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        env_.drain();
        EXPECT_FALSE(platform::TwitterComposeViewController::shownInKeyWindow());
    }
    ASSERT_EQ(successes(), 1u);
    EXPECT_EQ(events.named("uiEvent")[0]["uiElement"], "shareSuccess");
    // Three choices were made, one refused, one cancelled and one posted, while only the last was
    // logged as a success.
    EXPECT_EQ(row->count(), 3);
    // The fake's own posting call was never used: the text went out through the composer alone.
    EXPECT_TRUE(second->posted.empty());
}

TEST_F(ShareSheetTest, RawValuesRoundTrip) {
    // Going over all cases means that a row added later is checked too; two rows with the same raw
    // value would fail here.
    for (auto row : ShareItem::allCases()) EXPECT_EQ(ShareItem::rowWithRawValue(ShareItem::rawValue(row)), row);
    // The lookup is exact about case: the raw value is LINE, so the lower-case form finds nothing.
    EXPECT_FALSE(ShareItem::rowWithRawValue("line"));
    EXPECT_EQ(ShareItem::itemForRow(ShareItem::ShareSheetRow::line)->titleText, "Line");
}

} // namespace
