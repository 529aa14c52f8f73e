/*
 * Checks the device's two identifiers and the announcements sent when locale or time zone changes.
 * All of this is process-wide state, so each test ends by resetting what it changed.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/Device.h"
#include "platform/system/Locale.h"
#include "platform/system/TimeZone.h"

#include <gtest/gtest.h>

#include <regex>

using platform::Device;

TEST(DeviceIdentifiers, StableUntilChangedAndZeroWhenTrackingIsOff) {
    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12 digits; regex_match requires the whole
    // text to fit.
    std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    auto vendor = Device::identifierForVendor();
    auto advertising = Device::advertisingIdentifier();
    ASSERT_TRUE(vendor && advertising);
    EXPECT_TRUE(std::regex_match(*vendor, uuid));
    EXPECT_NE(*vendor, *advertising);
    EXPECT_EQ(Device::identifierForVendor(), vendor);
    EXPECT_TRUE(Device::isAdvertisingTrackingEnabled());

    Device::setAdvertisingTrackingEnabled(false);
    EXPECT_EQ(Device::advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
    // No identifier at all differs from the all-zero one, and it takes precedence even while
    // tracking is off.
    Device::setAdvertisingIdentifier(std::nullopt);
    EXPECT_FALSE(Device::advertisingIdentifier());
    // The text is taken as given; it need not have the form of a UUID.
    Device::setIdentifierForVendor("ABC");
    EXPECT_EQ(Device::identifierForVendor(), "ABC");

    Device::resetForTesting();
    // The reset brings back the first identifiers rather than making new ones. The advertising one
    // also shows that tracking is on again, or it would read as zeros.
    EXPECT_EQ(Device::identifierForVendor(), vendor);
    EXPECT_EQ(Device::advertisingIdentifier(), advertising);
}

TEST(DeviceIdentifiers, LocaleAndTimeZoneChangesAreAnnounced) {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::vector<std::string> heard;
    auto a = center.addObserver(platform::NSCurrentLocaleDidChangeNotification, nullptr,
                                [&](const platform::Notification& n) { heard.push_back(n.name); });
    auto b = center.addObserver(platform::NSSystemTimeZoneDidChangeNotification, nullptr,
                                [&](const platform::Notification& n) { heard.push_back(n.name); });
    platform::Locale::setCurrent("de_DE");
    platform::TimeZone::setLocal("Europe/Berlin");
    // Both observers go before the resets, so nothing the resets might announce can be added to
    // the list.
    center.removeObserver(a);
    center.removeObserver(b);
    platform::Locale::resetForTesting();
    platform::TimeZone::resetForTesting();
    // Nothing is drained before this check: the observers were called before the setters returned,
    // in the order of the changes.
    EXPECT_EQ(heard, (std::vector<std::string>{"NSCurrentLocaleDidChangeNotification", "NSSystemTimeZoneDidChangeNotification"}));
}
