/*
 * Checks the advanced and search preferences: how stored values turn into titles, how a picker
 * writes its choice back, and which rows a device shows. Titles and stored values are parallel
 * lists, so a picker row serves as an index into both. The screen tests go through the shared user
 * defaults, reading there what a picker stored and on the row's button what the user sees.
 */
#include "Classes/settings/PreferencesAdvancedViewController.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/settings/PreferencesButtonRowView.h"
#include "Classes/settings/PreferencesSearchSettingsViewController.h"
#include "Classes/ui/VQUPickerSheetView.h"
#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using Advanced = PreferencesAdvancedViewController;

namespace {

// Entry i of strings is the title of entry i of values; shown is the title expected for stored.
struct AdvancedCase {
    const char* stored;
    std::vector<std::string> strings, values;
    const char* shown;
};

} // namespace

// A value outside its list falls back to the first title: 8080 is not an offered port, so it shows
// "Auto", while 443 shows itself.
TEST(PreferencesAdvancedListsTest, StoredValuesShowTheirTitles) {
    const AdvancedCase cases[] = {
        {"15", Advanced::fastSwitchingStrings(), Advanced::fastSwitchingValues(), "15 min"},
        {"999999", Advanced::fastSwitchingStrings(), Advanced::fastSwitchingValues(), "Always"},
        {"auto", Advanced::portStrings(), Advanced::portValues(), "Auto"},
        {"8080", Advanced::portStrings(), Advanced::portValues(), "Auto"},
        {"443", Advanced::portStrings(), Advanced::portValues(), "443"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Advanced::stringForValue(std::string(c.stored), c.strings, c.values), c.shown) << c.stored;
    // With no stored value and no titles to fall back on, the result is an empty string.
    EXPECT_EQ(Advanced::stringForValue(std::nullopt, {}, {}), "");
}

TEST(PreferencesAdvancedListsTest, StoreCountriesMapTheirEnglishNamesToCodes) {
    const auto names = Advanced::iTunesStoreStrings();
    const auto values = Advanced::iTunesStoreValues();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(values.front(), "default");
    ASSERT_EQ(values.size(), names.size()); // every name of the list is a known country
    // Uses a name's position as the index into values, which is why equal sizes are asserted
    // first. The name must be in the list.
    const auto at = [&](const std::string& name) { return values[std::find(names.begin(), names.end(), name) - names.begin()]; };
    EXPECT_EQ(at("Germany"), "DE");
    EXPECT_EQ(at("United Kingdom"), "GB");
}

class PreferencesAdvancedTest : public ::testing::Test {
protected:
    PreferencesAdvancedTest() {
        // The device type is reset after the idiom changes and before the window shows the screen,
        // so the screen is built for a phone.
        platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
        resetDeviceTypeForTesting();
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->setRootViewController(screen_);
        window_->makeKeyAndVisible();
        env_.drain();
        window_->layoutIfNeeded();
    }
    // Null when no sheet is open or its content is not a picker sheet, so tests assert the wheel
    // before using it.
    std::shared_ptr<platform::PickerView> picker() {
        auto sheet = screen_->advancedPickerSheet();
        auto content = sheet ? std::dynamic_pointer_cast<VQUPickerSheetView>(sheet->contentView()) : nullptr;
        return content ? content->pickerView() : nullptr;
    }

    platform::TestEnvironment env_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<Advanced> screen_ = std::make_shared<Advanced>();
};

TEST_F(PreferencesAdvancedTest, OpeningAPickerStoresTheValueItShows) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // 8080 is not an offered port, so the button reads "Auto". Opening the picker then replaces it
    // with "auto", with no row chosen.
    defaults.setObject(platform::Value("8080"), "should_use_port");
    ASSERT_TRUE(screen_->portSettingButton());
    EXPECT_EQ(screen_->portSettingButton()->buttonTitle(), "Auto");
    screen_->handlePortSettingsButton();
    EXPECT_EQ(defaults.stringForKey("should_use_port"), "auto");
    screen_->handleDismissPickerSheet();

    screen_->handleFastAppSwitchingButton();
    auto wheel = picker();
    ASSERT_TRUE(wheel);
    ASSERT_TRUE(wheel->selectRow(9, 0, false));
    // Row 9 holds 999999, titled "Always". The callback is called by hand, standing in for a user
    // who turns the wheel.
    screen_->didSelectRow(*wheel, 9, 0);
    EXPECT_EQ(defaults.stringForKey("background_timeout"), "999999");
    EXPECT_EQ(screen_->fastAppSwitchingButton()->buttonTitle(), "Always");
    screen_->handleDismissPickerSheet();
    EXPECT_FALSE(screen_->advancedPickerSheet());
}

TEST_F(PreferencesAdvancedTest, StoreCountryChangesTheNextUserAgent) {
    screen_->handleItunesStoreButton();
    auto wheel = picker();
    ASSERT_TRUE(wheel);
    const auto names = Advanced::iTunesStoreStrings();
    // A name's position in the list is also its picker row.
    const long germany = std::find(names.begin(), names.end(), "Germany") - names.begin();
    screen_->didSelectRow(*wheel, germany, 0);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey("itms_store_override"), "DE");
    // The string is fetched after the choice, so it must reflect the new country.
    EXPECT_NE(VQDUserAgent::sharedVQDUserAgent().userAgentString().find("ITUNES=DE"), std::string::npos);
    // A row past the values stores nothing.
    screen_->didSelectRow(*wheel, 1000, 0);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey("itms_store_override"), "DE");
}

TEST(PreferencesSearchSettingsTest, PhoneShowsFourSwitchesTabletTwo) {
    platform::TestEnvironment env;
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
    resetDeviceTypeForTesting();
    // One screen serves both checks: rowIDs() follows the device type at the time of the call,
    // going from four rows to 1 and 4.
    PreferencesSearchSettingsViewController screen;
    EXPECT_EQ(screen.rowIDs(), (std::vector<long>{1, 2, 3, 4}));
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    resetDeviceTypeForTesting();
    EXPECT_EQ(screen.rowIDs(), (std::vector<long>{1, 4}));
    // The idiom is shared state, so the phone setting is put back for later tests.
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
    resetDeviceTypeForTesting();
}
