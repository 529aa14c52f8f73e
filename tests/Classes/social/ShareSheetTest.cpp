#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/social/CustomShareSheetViewController.h"
#include "Classes/social/VQSocialShareManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessageComposer.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> rawValues(const std::vector<std::shared_ptr<ShareItem>>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(ShareItem::rawValue(row->shareSheetRow));
    return names;
}

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : {"whatsapp", "line", "fb-messenger-api", "snapchat"})
            platform::URLHandlers::registerScheme(scheme);
        track_ = PeravoTrack::initWithTrackId("1", "Title", "Artist", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
    platform::TestEnvironment env_;
    std::shared_ptr<PeravoItem> track_;
};

TEST_F(ShareSheetTest, RowsFollowTheCountersWithTiesInTheDefaultOrder) {
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(track_)),
              (std::vector<std::string>{"SMS", "Facebook", "WhatsApp", "Email", "Twitter", "Messenger", "LINE", "Snapchat",
                                        "copyLink", "moreApps"}));
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(3, "whatsAppShareCounterKey");
    defaults.setInteger(3, "emailShareCounterKey");
    defaults.setInteger(5, "fbMessengerShareCounterKey");
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(track_)),
              (std::vector<std::string>{"Messenger", "WhatsApp", "Email", "SMS", "Facebook", "Twitter", "LINE", "Snapchat",
                                        "copyLink", "moreApps"}));
}

TEST_F(ShareSheetTest, UnavailableChannelsAndAlbumsLoseTheirRows) {
    auto album = PeravoAlbum::initWithId("2", "Album", "Artist", std::nullopt, std::nullopt);
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(album)).size(), 9u);
    for (const char* scheme : {"whatsapp", "line", "fb-messenger-api", "snapchat"})
        platform::URLHandlers::unregisterScheme(scheme);
    platform::MessageComposer::setCanSendText(false);
    platform::MailComposeViewController::setMailDisabledForTesting(true);
    // The two networks stay whatever their targets say.
    EXPECT_EQ(rawValues(ShareItem::rowsToDisplay(track_)),
              (std::vector<std::string>{"Facebook", "Twitter", "copyLink", "moreApps"}));
}

TEST_F(ShareSheetTest, HeightCountsAtMostSevenRowsAndTheHintShowsOnlyOnOverflow) {
    auto full = CustomShareSheetViewController::initWithShareObject(std::nullopt, track_, std::nullopt, std::nullopt);
    EXPECT_EQ(full->preferredHeight(), 520);
    full->view()->setFrame({{0, 0}, {375, *full->preferredHeight()}});
    full->view()->layoutIfNeeded();
    full->viewWillLayoutSubviews();
    EXPECT_FALSE(full->sheetScrollOveraly()->isHidden());

    for (const char* scheme : {"whatsapp", "line", "fb-messenger-api", "snapchat"})
        platform::URLHandlers::unregisterScheme(scheme);
    platform::MessageComposer::setCanSendText(false);
    platform::MailComposeViewController::setMailDisabledForTesting(true);
    auto small = CustomShareSheetViewController::initWithShareObject(std::nullopt, track_, std::nullopt, std::nullopt);
    EXPECT_EQ(small->preferredHeight(), 370);
    small->view()->setFrame({{0, 0}, {375, *small->preferredHeight()}});
    small->view()->layoutIfNeeded();
    small->viewWillLayoutSubviews();
    EXPECT_TRUE(small->sheetScrollOveraly()->isHidden());
}

TEST_F(ShareSheetTest, TheSystemSheetsChoiceRaisesOnlyCountedRows) {
    std::string chosen;
    VQSocialShareManager::Hooks hooks;
    hooks.presentSystemSheet = [&chosen](const VQSocialShareManager::SharePtr&,
                                         std::function<void(std::optional<std::string>)> done) { done(chosen); };
    VQSocialShareManager::setHooks(hooks);
    auto sheet = CustomShareSheetViewController::initWithShareObject(std::nullopt, track_, std::nullopt, std::nullopt);
    auto pick = [&](const char* activity) {
        // The texts are at hand (the system sheet drops them when it closes): no request.
        VQSocialShareManager::instance()->shareItem(track_, VQSocialShareManager::localShareObjectForText("T"), false, {});
        chosen = activity;
        sheet->runAction(*ShareItem::itemForRow(ShareItem::ShareSheetRow::moreApps));
    };
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    pick("com.facebook.Messenger.ShareExtension");
    EXPECT_EQ(defaults.integerForKey("fbMessengerShareCounterKey"), 0);
    pick("jp.naver.line.Share");
    EXPECT_EQ(defaults.integerForKey("lineShareCounterKey"), 1);
}

TEST_F(ShareSheetTest, RawValuesRoundTrip) {
    for (auto row : ShareItem::allCases()) EXPECT_EQ(ShareItem::rowWithRawValue(ShareItem::rawValue(row)), row);
    EXPECT_FALSE(ShareItem::rowWithRawValue("line"));
    EXPECT_EQ(ShareItem::itemForRow(ShareItem::ShareSheetRow::line)->titleText, "Line");
}

} // namespace
