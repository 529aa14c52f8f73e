/*
 * Compares the device's default facts with the system's own answer, overrides them, and resets
 * them.
 */
#include "platform/system/Device.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

using platform::Device;

TEST(Device, MachineIdentifierComesFromUnameAndFactsResetAfterTests) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_EQ(Device::machineIdentifier(), std::string(name.machine));
    EXPECT_EQ(Device::model(), "iPhone");
    EXPECT_EQ(Device::userInterfaceIdiom(), platform::UserInterfaceIdiom::Phone);

    Device::setModel("iPad");
    // Setting no value makes the identifier unknown; it does not fall back to the one from uname.
    Device::setMachineIdentifier(std::nullopt);
    Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    Device::setSystemVersion("16.4");
    // current() gathers the separate overrides into one set of facts.
    auto facts = Device::current();
    EXPECT_EQ(facts.model, "iPad");
    EXPECT_FALSE(facts.machineIdentifier);
    EXPECT_EQ(facts.idiom, platform::UserInterfaceIdiom::Pad);
    EXPECT_EQ(facts.systemVersion, "16.4");

    // The facts are shared by the process, so overrides left here would reach later tests.
    Device::resetForTesting();
    EXPECT_EQ(Device::model(), "iPhone");
    EXPECT_EQ(Device::machineIdentifier(), std::string(name.machine));
}
