/*
 * Checks that a regional variant is put at the front of the preferred languages when the first
 * language and the region call for it, first on plain lists and then through the stored list that
 * a launch rewrites.
 */
#include "Classes/app/PeravoPreferredLanguages.h"

#include "AppShellTestFixture.h"
#include "platform/system/PreferredLanguages.h"

using Languages = std::vector<std::string>;

TEST(PeravoPreferredLanguages, RegionalVariantGoesFirst) {
    struct Case {
        Languages languages;
        const char* region;
        Languages expected;
    };
    // The variant is moved rather than repeated: en-US, en-GB in ZA becomes en-GB, en-US. English
    // stays as it is in US and IE, and an empty list stays empty.
    const Case cases[] = {
        {{"en-US", "fr-FR"}, "GB", {"en-GB", "en-US", "fr-FR"}},
        {{"en"}, "AU", {"en-GB", "en"}},
        {{"en-IN"}, "IN", {"en-GB", "en-IN"}},
        {{"en-US", "en-GB"}, "ZA", {"en-GB", "en-US"}},
        {{"en-GB", "de"}, "NZ", {"en-GB", "de"}},
        {{"en-US"}, "US", {"en-US"}},
        {{"en-US"}, "IE", {"en-US"}},
        {{"fr-CA", "en-CA"}, "CA", {"fr-CA", "en-CA"}}, // only the first language decides
        {{"pt-BR", "en"}, "PT", {"pt-PT", "pt-BR", "en"}},
        {{"pt-BR"}, "BR", {"pt-BR"}},
        {{}, "GB", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PeravoPreferredLanguages::rewritten(c.languages, c.region), c.expected) << c.region;
}

TEST_F(AppShellTest, LaunchRewriteStoresTheListForTheLocaleRegion) {
    platform::Locale::setCurrent("en_AU");
    PeravoPreferredLanguages::applyAtLaunch();
    EXPECT_EQ(platform::PreferredLanguages::list(), (Languages{"en-GB", "en-AU"}));
    PeravoPreferredLanguages::applyAtLaunch(); // stable on the next launch
    EXPECT_EQ(platform::PreferredLanguages::list(), (Languages{"en-GB", "en-AU"}));
}
