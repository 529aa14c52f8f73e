#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Bundle.h"
#include "platform/system/Locale.h"

#include <gtest/gtest.h>

namespace {

class VQULocalizedStringTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Locale::setCurrent("en_US"); }
    platform::TestEnvironment env;

    std::size_t lookups() const { return platform::Bundle::mainBundle()->localizedStringLookupCount(); }
};

} // namespace

TEST_F(VQULocalizedStringTest, EachKeyIsLookedUpOncePerProcess) {
    // Tests that ran before in this process may have read the key already.
    auto before = lookups();
    EXPECT_EQ(VQULocalizedString::generalOKButtonTitleStringKey(), "OK");
    const auto afterFirst = lookups();
    EXPECT_LE(afterFirst, before + 1);
    EXPECT_EQ(VQULocalizedString::generalOKButtonTitleStringKey(), "OK");
    EXPECT_EQ(lookups(), afterFirst);
}

TEST_F(VQULocalizedStringTest, PropertiesWhoseKeysDifferFromTheirNames) {
    // Two keys differing only by a trailing space.
    EXPECT_EQ(VQULocalizedString::playerMenuItemPlayViaPreview(), "Play Preview");
    EXPECT_EQ(VQULocalizedString::playerMenuItemPlayViaPreview_(), "Play a Preview");
    EXPECT_EQ(VQULocalizedString::playlistCollectionCardSubtitle_other(), "%d playlists");
    // A "-" in the key is "_" in the name.
    EXPECT_EQ(VQULocalizedString::appleMusicICloudMusicLibraryCapabilityRequiredStep2_3(),
              "2. Tap Music, then switch the iCloud Music Library on");
    // A "." in the key is "_" in the name.
    EXPECT_EQ(VQULocalizedString::Please_Reconnect_To_Rdio_(), "Please reconnect to Rdio.");
    // A key the table lacks reads as the key itself (the generator lets no listed key lack one).
    EXPECT_EQ(VQULocalizedString::localizedStringForKey("noSuchKeyInTheTable"), "noSuchKeyInTheTable");
}

TEST_F(VQULocalizedStringTest, ATextStaysAsFirstReadWhenTheLanguageChanges) {
    EXPECT_EQ(VQULocalizedString::generalCancelButtonTitleStringKey(), "Cancel");
    platform::Locale::setCurrent("fr_FR"); // no French table: English again, but not even asked
    auto before = lookups();
    EXPECT_EQ(VQULocalizedString::generalCancelButtonTitleStringKey(), "Cancel");
    EXPECT_EQ(lookups(), before);
}
