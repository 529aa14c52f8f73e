/*
 * Shows the auto-share preferences screen in a real window and works its switch and text field as
 * a user would. The fixture installs a fake second network and a logging hook that gathers the
 * names of tapped elements; a test then sets the network's state or the stored text, calls show(),
 * and looks up the rows by section. State goes in before show(), so the rows are checked as they
 * are first built.
 */
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/settings/PreferencesRowView.h"
#include "Classes/settings/PreferencesSwitchRowView.h"
#include "Classes/settings/PreferencesTextRowView.h"
#include "Classes/social/PreferencesAutoShareSettingsViewController.h"
#include "Classes/social/VQSocialShareManager.h"
#include "Classes/ui/VQUPageLogging.h"
#include "tests/support/SocialFakes.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using AutoShareScreen = PreferencesAutoShareSettingsViewController;

class AutoShareSettingsTest : public ::testing::Test {
protected:
    AutoShareSettingsTest() {
        VQSocialNetworkManager::Targets targets;
        // The lambda keeps its own shared pointer, so the installed targets can hand out the fake
        // without reaching back into the fixture.
        targets.secondNetwork = [network = second_] { return network; };
        VQSocialNetworkManager::installTargets(std::move(targets));
        VQUPageLogging logging;
        logging.logUiEvent = [this](const VQUPageLogging::UiEvent& event) {
            if (event.impression == "tap") taps_.push_back(event.uiElement);
        };
        VQUPageLogging::install(logging);
    }
    // The logging hook holds this fixture's address, so it has to be taken out before taps_ is
    // destroyed.
    ~AutoShareSettingsTest() override { VQUPageLogging::resetForTesting(); }
    void show() {
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->setRootViewController(platform::NavigationController::withRootViewController(screen_));
        window_->makeKeyAndVisible();
        // Queued main loop work runs first and the layout pass comes after it, so that cells exist
        // when rowIn() asks for them.
        env_.drain();
        window_->layoutIfNeeded();
    }
    template <typename Row>
    std::shared_ptr<Row> rowIn(long section) {
        auto cell = screen_->tableView()->cellForRowAtIndexPath({section, 0});
        // The row is found by its tag inside the cell. A missing cell, a missing tag or a row of
        // another type all give null, which the tests stop on with ASSERT_TRUE.
        return cell ? std::dynamic_pointer_cast<Row>(cell->contentView()->viewWithTag(kPreferencesRowTag)) : nullptr;
    }
    bool leftImageIs(const PreferencesRowView& row, const char* name) {
        auto image = std::dynamic_pointer_cast<platform::ImageView>(row.leftView());
        // An empty image view fails before the comparison, so a name that loads nothing cannot
        // match by both sides being null.
        return image && image->image() && image->image() == platform::Image::imageNamed(name);
    }

    // Declared first, the environment is built before the other members and destroyed after them.
    platform::TestEnvironment env_;
    std::shared_ptr<testsupport::FakeSocialNetwork> second_ = std::make_shared<testsupport::FakeSocialNetwork>(2);
    std::shared_ptr<AutoShareScreen> screen_ = std::make_shared<AutoShareScreen>();
    std::shared_ptr<platform::Window> window_;
    std::vector<std::string> taps_;
};

} // namespace

TEST_F(AutoShareSettingsTest, WithoutAnAuthorisedAccountTheSwitchIsOffAndDisabled) {
    second_->authorizedForShare = false;
    // The flag is on by intent: the switch must still show off, which proves that the missing
    // authorisation outweighs the flag.
    second_->setAutoshareEnabled(true);
    show();
    auto row = rowIn<PreferencesSwitchRowView>(0);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->rowSwitch()->isEnabled());
    EXPECT_FALSE(row->rowSwitch()->isOn());
    EXPECT_TRUE(leftImageIs(*row, "ios7_icon-profile-tw-off"));
}

TEST_F(AutoShareSettingsTest, TheSwitchShowsAndSetsTheTargetsFlag) {
    second_->setAutoshareEnabled(true);
    show();
    auto row = rowIn<PreferencesSwitchRowView>(0);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->rowSwitch()->isEnabled());
    EXPECT_TRUE(row->rowSwitch()->isOn());
    EXPECT_TRUE(leftImageIs(*row, "ios7_icon-profile-tw-on"));
    // The switch starts on, so the first tap clears the flag and logs the disconnect name, and the
    // second sets it again and logs the connect name.
    EXPECT_TRUE(row->rowSwitch()->tap());
    EXPECT_FALSE(second_->autoshareEnabled());
    EXPECT_TRUE(row->rowSwitch()->tap());
    EXPECT_TRUE(second_->autoshareEnabled());
    EXPECT_EQ(taps_, (std::vector<std::string>{"disconnectTwitterAutoShare", "connectTwitterAutoShare"}));
}

TEST_F(AutoShareSettingsTest, ClearingTheShareTextStoresAnEmptyText) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // Stored before show(), so the field has a text to start from and clearing it is a real
    // change.
    defaults.setObject(platform::Value("Now playing"), VQSocialShareManager::kDefaultShareTextKey);
    show();
    auto row = rowIn<PreferencesTextRowView>(1);
    ASSERT_TRUE(row);
    const auto& field = row->textField();
    EXPECT_EQ(field->text(), "Now playing");
    // The field has to be editing first, since giving up first responder is what ends the edit and
    // leads to the text being stored.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setText("");
    field->resignFirstResponder();
    // The expected value is a present but empty string; a removed key would read back as nullopt
    // and fail.
    EXPECT_EQ(defaults.stringForKey(VQSocialShareManager::kDefaultShareTextKey), std::optional<std::string>(""));

    // Reused cells hold one row each.
    screen_->tableView()->reloadData();
    window_->layoutIfNeeded();
    for (long section : {0L, 1L}) {
        auto cell = screen_->tableView()->cellForRowAtIndexPath({section, 0});
        ASSERT_TRUE(cell);
        long rows = 0;
        // The comparison adds 0 or 1 for each subview. A row left behind when a cell is filled
        // again would make the sum 2.
        for (const auto& view : cell->contentView()->subviews()) rows += view->tag() == kPreferencesRowTag;
        EXPECT_EQ(rows, 1) << section;
    }
}
