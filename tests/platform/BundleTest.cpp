/*
 * Checks string lookup, resource paths and info values of a bundle against a small resource tree
 * that the fixture writes afresh for each test. Lookups depend on two things: the process-wide
 * current locale, which the string tests set first, and the files under root_. The last test works
 * on the shared main bundle, first with the application's own resources and then pointed at the
 * fixture's tree.
 */
#include "platform/system/Bundle.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Locale.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::Bundle;
using platform::Locale;

namespace {

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("en.lproj/Localizable.strings", "\"hello\" = \"Hello\";\n\"only.en\" = \"English only\";");
        write("fr.lproj/Localizable.strings", "\"hello\" = \"Bonjour\";");
        write("en.lproj/Other.strings", "\"hello\" = \"Hi from Other\";");
        // The entry stops after the equals sign, so this table exists but cannot be parsed.
        write("fr.lproj/Broken.strings", "\"hello\" = ");
        write("picture.png", "png");
    }
    void write(const std::string& relative, const std::string& text) {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a bundle reads it.
        std::ofstream(path) << text;
    }

    platform::TestEnvironment env;
    // Must stay declared after env: members are initialised in order, and this one asks env for
    // its data folder.
    const std::filesystem::path root_ = env.dataRoot() / "bundle";
};

} // namespace

TEST_F(BundleTest, LooksKeysUpInTheCurrentLanguageThenEnglish) {
    Locale::setCurrent("fr_FR");
    // One bundle serves both languages below: the locale is consulted at lookup, so a change made
    // after construction still takes effect.
    Bundle bundle(root_);
    EXPECT_EQ(bundle.localizedString("hello"), "Bonjour");
    EXPECT_EQ(bundle.localizedString("only.en"), "only.en"); // the French table is the one read
    Locale::setCurrent("de_DE");                             // no German table: English
    EXPECT_EQ(bundle.localizedString("hello"), "Hello");
    EXPECT_EQ(bundle.localizedString("hello", "", "Other"), "Hi from Other");
}

TEST_F(BundleTest, MissingKeysGiveTheDefaultValueElseTheKey) {
    Locale::setCurrent("en_US");
    Bundle bundle(root_);
    EXPECT_EQ(bundle.localizedString("absent"), "absent");
    EXPECT_EQ(bundle.localizedString("absent", "Fallback"), "Fallback");
    EXPECT_EQ(bundle.localizedString("hello", "", "NoSuchTable"), "hello");
    Locale::setCurrent("fr_FR");
    EXPECT_EQ(bundle.localizedString("hello", "", "Broken"), "hello"); // malformed table counts as empty
    // Every call on this bundle counts, found or not: two for "absent" and two for "hello".
    EXPECT_EQ(bundle.localizedStringLookupCount(), 4u);
}

TEST_F(BundleTest, FindsResourcesAndKeepsInfoValues) {
    Bundle bundle(root_);
    EXPECT_EQ(bundle.pathForResource("picture", "png"), root_ / "picture.png");
    // The caller names no language folder, yet the search reaches into en.lproj.
    EXPECT_EQ(bundle.pathForResource("Other", "strings"), root_ / "en.lproj/Other.strings");
    EXPECT_TRUE(bundle.pathForResource("missing", "png").empty());

    // The fixture writes no info file, so this version is a built-in value.
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion").string(), "1");
    EXPECT_TRUE(bundle.objectForInfoDictionaryKey("VQF_PACKAGING_SUFFIX").isNull());
    bundle.setInfoValue("VQF_PACKAGING_SUFFIX", "b");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("VQF_PACKAGING_SUFFIX").string(), "b");
    // Setting null removes the value, so the key reads as it did before it was set.
    bundle.setInfoValue("VQF_PACKAGING_SUFFIX", nullptr);
    EXPECT_TRUE(bundle.objectForInfoDictionaryKey("VQF_PACKAGING_SUFFIX").isNull());
}

TEST_F(BundleTest, MainBundleReadsTheApplicationResourcesUnlessPointedElsewhere) {
    Locale::setCurrent("en_US");
    EXPECT_EQ(Bundle::mainBundle()->resourcePath(), std::filesystem::path(VARNELLO_SOURCE_DIR) / "resources");
    EXPECT_EQ(Bundle::mainBundle()->localizedString("generalOKButtonTitleStringKey"), "OK");

    // Set before the path changes, to show that info values do not carry over to the bundle at the
    // new path.
    Bundle::mainBundle()->setInfoValue("VQF_PACKAGING_SUFFIX", "b");
    Bundle::setMainResourcePath(root_);
    EXPECT_EQ(Bundle::mainBundle()->localizedString("hello"), "Hello");
    EXPECT_TRUE(Bundle::mainBundle()->objectForInfoDictionaryKey("VQF_PACKAGING_SUFFIX").isNull());
}
