#include "library/VQFoundation/UIDevice+VQF.h"
#include "library/VQFoundation/VQFApplicationFacts.h"
#include "library/VQFoundation/VQFRevision.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"
#include "platform/system/Device.h"

#include <gtest/gtest.h>

namespace {

class ApplicationFactsTest : public ::testing::Test {
protected:
    void setVersion(const char* version, const char* build, platform::Value suffix) {
        auto bundle = platform::Bundle::mainBundle();
        bundle->setInfoValue("CFBundleShortVersionString", version);
        bundle->setInfoValue("CFBundleVersion", build);
        bundle->setInfoValue("VQF_PACKAGING_SUFFIX", std::move(suffix));
    }

    platform::TestEnvironment env_;
};

} // namespace

TEST_F(ApplicationFactsTest, FreeEditionIsThePackagingSuffixB) {
    struct Case {
        platform::Value suffix;
        bool free;
    };
    const Case cases[] = {{platform::Value("b"), true}, {platform::Value("p"), false}, {platform::Value(), false}};
    for (const auto& c : cases) {
        setVersion("12.4.1", "1203", c.suffix);
        resetApplicationFactsForTesting();
        EXPECT_EQ(isFreeEditionBuild(), c.free) << c.suffix.description();
    }
    // Worked out once: a later change is not seen.
    setVersion("12.4.1", "1203", "p");
    EXPECT_TRUE(isFreeEditionBuild() == false);
    setVersion("12.4.1", "1203", "b");
    EXPECT_FALSE(isFreeEditionBuild());
}

TEST_F(ApplicationFactsTest, RevisionFromTheBundle) {
    setVersion("12.4.1", "1203", "b");
    auto revision = VQFRevision::revisionFromAppBundle();
    EXPECT_EQ(revision.major(), 12);
    EXPECT_EQ(revision.minor(), 4);
    EXPECT_EQ(revision.fix(), 1);
    EXPECT_EQ(revision.build(), "1203");
    EXPECT_EQ(revision.packagingSuffix(), "b");
    EXPECT_EQ(revision.stringRepresentationWithBuild(false, true, false), "12.4.1");
    EXPECT_EQ(revision.stringRepresentationWithBuild(false, true, true), "12.4.1b");
    EXPECT_EQ(revision.stringRepresentationWithBuild(true, false, false), "12.4 (1203)");
    setVersion("3", "7", platform::Value());
    EXPECT_EQ(VQFRevision::revisionFromAppBundle().stringRepresentationWithBuild(false, true, true), "3.0.0");
}

TEST_F(ApplicationFactsTest, RevisionTypeAndURLSchemeSuffix) {
    auto bundle = platform::Bundle::mainBundle();
    EXPECT_EQ(VQFRevision::revisionFromAppBundle().facebookURLSchemeSuffix(), std::nullopt); // none configured
    bundle->setInfoValue(VQFRevision::kFacebookURLSchemeSuffixKey, "free");
    EXPECT_EQ(VQFRevision::revisionFromAppBundle().facebookURLSchemeSuffix(), "free");
    bundle->setInfoValue(VQFRevision::kFacebookURLSchemeSuffixKey, "");
    EXPECT_EQ(VQFRevision::revisionFromAppBundle().facebookURLSchemeSuffix(), std::nullopt);

#ifdef NDEBUG
    EXPECT_FALSE(VQFRevision::revisionFromAppBundle().isTypeDevelopment());
#else
    EXPECT_TRUE(VQFRevision::revisionFromAppBundle().isTypeDevelopment());
#endif
    EXPECT_TRUE(VQFRevision(1, 0, 0, "1", std::nullopt, VQFRevision::Type::Development).isTypeDevelopment());
}

TEST_F(ApplicationFactsTest, DirectoriesUnderTheDataRoot) {
    auto root = env_.dataRoot().string();
    EXPECT_EQ(libraryDirectoryPath(), root + "/Library");
    EXPECT_EQ(cachesDirectoryPath(), root + "/Library/Caches");
    EXPECT_EQ(libraryDirectoryURL(), "file://" + root + "/Library/");
    EXPECT_EQ(cachesDirectoryURL(), "file://" + root + "/Library/Caches/");
}

TEST_F(ApplicationFactsTest, DeviceTypeAndModel) {
    struct Case {
        const char* model;
        std::optional<std::string> machine;
        const char* text;
    };
    const Case cases[] = {
        {"iPhone", std::string("iPhone9,1"), "iPhone_9.1"}, {"iPod touch", std::string("iPod7,1"), "iPodtouch_7.1"},
        {"iPad", std::string("iPad13,16"), "iPad_,.6"}, // fixed positions, as the User-Agent has them
        {"iPhone", std::string("ab"), "iPhone_UNKNOWN"},    {"iPhone", std::nullopt, "iPhone_UNKNOWN"},
    };
    for (const auto& c : cases) {
        platform::Device::setModel(c.model);
        platform::Device::setMachineIdentifier(c.machine);
        EXPECT_EQ(deviceTypeAndModelString_vqf(), c.text);
    }

    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    EXPECT_EQ(deviceType_vqf(), 1u);
    EXPECT_TRUE(userInterfaceIdiomPad());
    EXPECT_FALSE(userInterfaceIdiomIPhoneIPod());
    platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
    EXPECT_EQ(deviceType_vqf(), 1u); // kept for the life of the process
    resetDeviceTypeForTesting();
    EXPECT_EQ(deviceType_vqf(), 0u);
    EXPECT_TRUE(userInterfaceIdiomIPhoneIPod());
    EXPECT_FALSE(isIPad());
    platform::Device::setModel("iPad");
    EXPECT_TRUE(isIPad()); // tablet hardware, whatever the idiom
}
