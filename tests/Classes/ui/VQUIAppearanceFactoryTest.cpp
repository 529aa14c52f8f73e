/*
 * Checks the appearance factory's fonts, colours, texts and sizes against tables and literal
 * values, together with the rules behind them: what is cached, under which key, and what depends
 * on the device. The factory remembers things between calls, so a test that switches device goes
 * through the fixture, which clears that memory. Colours are mostly compared as eight hex digits,
 * and pointer equality is used to tell a kept object from a newly made one.
 */
#include "Classes/ui/VQUIAppearanceFactory.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceRoleTable.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/ui/NavigationBar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct VQUIAppearanceFactoryTest : ::testing::Test {
    platform::TestEnvironment env;
    // Sets the device first and then clears both the remembered device type and the factory's own
    // state. Without the two resets, answers worked out for the previous device would still be
    // returned.
    void useDevice(const char* model, const char* identifier, platform::UserInterfaceIdiom idiom) {
        platform::Device::setModel(model);
        platform::Device::setMachineIdentifier(std::string(identifier));
        platform::Device::setUserInterfaceIdiom(idiom);
        resetDeviceTypeForTesting();
        VQUIAppearanceFactory::resetForTesting();
    }
};

std::string hexOf(const platform::Color& color) {
    platform::Color::RGBA c = color.rgba();
    char text[16];
    // Adding 0.5 rounds to the nearest byte, where a plain conversion would cut off. For example
    // 0.2 gives 51 and prints as "33", even if the product falls slightly below 51.
    auto byte = [](double v) { return unsigned(v * 255 + 0.5); };
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha));
    return text;
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TEST_F(VQUIAppearanceFactoryTest, EveryTableRoleHasItsValue) {
    using namespace appearance_roles;
    for (const FontRole& role : kFontRoles) {
        platform::FontPtr font = role.role();
        ASSERT_TRUE(font) << role.name;
        EXPECT_EQ(font->fontName(), role.face) << role.name;
        EXPECT_EQ(font->pointSize(), role.size) << role.name;
        // Compares pointers, not values: a second call has to return the very same font.
        EXPECT_EQ(role.role(), font) << role.name << " is cached";
    }
    for (const ColorRole& role : kColorRoles) {
        platform::ColorPtr color = role.role();
        ASSERT_TRUE(color) << role.name;
        std::string hex = lower(role.hex);
        // Six digits mean a fully opaque colour. hexOf always prints the alpha, so "cccccc" has to
        // become "ccccccff" before the two can match.
        if (hex.size() == 6) hex += "ff";
        EXPECT_EQ(hexOf(*color), hex) << role.name;
        EXPECT_EQ(role.role(), color) << role.name << " is cached";
    }
    for (const TextRole& role : kTextRoles) EXPECT_EQ(role.role(), role.text) << role.name;
    // These roles have no value in the table, so here they only have to return something.
    for (const auto& [name, role] : kOtherFontRoles) EXPECT_TRUE(role()) << name;
    for (const auto& [name, role] : kOtherColorRoles) EXPECT_TRUE(role()) << name;
    // Ties the tables to a fixed total, so adding or removing a role in any of them means changing
    // this number. Size roles are only counted here.
    EXPECT_EQ(kFontRoles.size() + kOtherFontRoles.size() + kColorRoles.size() + kOtherColorRoles.size() + kTextRoles.size() +
                  kSizeRoleNames.size(),
              156u);
}

TEST_F(VQUIAppearanceFactoryTest, FontCacheKeysJoinFaceAndSizeText) {
    auto cache = VQUIAppearanceFactory::sharedCaches().fonts;
    platform::FontPtr first = VQUIAppearanceFactory::fontWithName("HelveticaNeue-Light", 12, "12");
    // The key is the face followed directly by the size text: "HelveticaNeue-Light" and "12".
    EXPECT_TRUE(cache->fontCacheDictionary().count("HelveticaNeue-Light12"));
    // The size text, not the point size, decides: the first font stays.
    EXPECT_EQ(VQUIAppearanceFactory::fontWithName("HelveticaNeue-Light", 30, "12"), first);
    EXPECT_EQ(first->pointSize(), 12);
    // An unknown face gives nothing and stores nothing.
    EXPECT_EQ(VQUIAppearanceFactory::fontWithName("NoSuchFace", 12, "12"), nullptr);
    // Three lookups leave one entry, as the second was a hit and the third failed.
    EXPECT_EQ(cache->fontCacheDictionary().size(), 1u);
}

TEST_F(VQUIAppearanceFactoryTest, ColourCacheKeysAreTheExactText) {
    auto cache = VQUIAppearanceFactory::sharedCaches().colors;
    // The text isn't normalised before the lookup, so two spellings of one colour give two objects
    // with equal values and two entries.
    platform::ColorPtr lowerCase = cache->colorWithRGBAHex("cccccc");
    platform::ColorPtr upperCase = cache->colorWithRGBAHex("CCCCCC");
    EXPECT_NE(lowerCase, upperCase);
    EXPECT_TRUE(isEqualToColor(*lowerCase, *upperCase));
    EXPECT_EQ(cache->colorCacheDictionary().size(), 2u);
    // A leading "#" is not accepted: the result is null and the count stays at 2.
    EXPECT_EQ(cache->colorWithRGBAHex("#cccccc"), nullptr);
    EXPECT_EQ(cache->colorCacheDictionary().size(), 2u);
    // The class caches are other caches.
    EXPECT_NE(appearanceColorCache()->colorWithRGBAHex("cccccc"), lowerCase);
}

TEST_F(VQUIAppearanceFactoryTest, BlurSupportRule) {
    // The type is 1 in the iPad rows and 0 in the others. Phones are supported at 4.1 but not at
    // 3.1, and 12.3 shows that the major number is compared as a number, since as text "12" would
    // sort before "4". For iPads the minor number matters too: 2.5 and 3.4 pass while 2.4 and 3.2
    // don't. Models without a readable number are unsupported.
    struct Case {
        const char* model;
        unsigned long type;
        bool supported;
    } cases[] = {
        {"iPhone_4.1", 0, true},      {"iPhone_3.1", 0, false}, {"iPad_2.4", 1, false},   {"iPad_2.5", 1, true},
        {"iPad_3.2", 1, false},       {"iPad_3.4", 1, true},    {"iPad_1.1", 1, false},   {"iPad_5.1", 1, true},
        {"iPhone_UNKNOWN", 0, false}, {"UNKNOWN", 0, false},    {"iPhone_12.3", 0, true}, {"iPod_x.1", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQUIAppearanceFactory::isBlurringSupportedForDevice(c.model, c.type), c.supported) << c.model;
}

TEST_F(VQUIAppearanceFactoryTest, BlurSupportFollowsTheDeviceAndIsRemembered) {
    useDevice("iPhone", "iPhone4,1", platform::UserInterfaceIdiom::Phone);
    // The machine identifier "iPhone4,1" is turned into the underscore and dot form that the blur
    // rule reads.
    EXPECT_EQ(deviceTypeAndModelString_vqf(), "iPhone_4.1");
    EXPECT_TRUE(VQUIAppearanceFactory::isBlurringSupported());
    // The bar tint follows blur support: 2e2e2e with it, and 3b3b3b after the switch to the older
    // phone below.
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::navigationBarTintColor()), "2e2e2eff");
    // Changes the device without the fixture's resets, to show that the first answer is kept until
    // the factory is reset.
    platform::Device::setMachineIdentifier(std::string("iPhone3,1"));
    EXPECT_TRUE(VQUIAppearanceFactory::isBlurringSupported()); // remembered
    VQUIAppearanceFactory::resetForTesting();
    EXPECT_FALSE(VQUIAppearanceFactory::isBlurringSupported());
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::navigationBarTintColor()), "3b3b3bff");
}

TEST_F(VQUIAppearanceFactoryTest, AlertSizesFollowTheIdiom) {
    useDevice("iPad", "iPad3,4", platform::UserInterfaceIdiom::Pad);
    EXPECT_EQ(VQUIAppearanceFactory::spotifyAlertSize(), (platform::Size{540, 612}));
    // On the iPad both alerts share one size; on the phone their heights differ, 365 against 335.
    EXPECT_EQ(VQUIAppearanceFactory::addToPlaylistAlertSize(), (platform::Size{540, 612}));
    useDevice("iPhone", "iPhone9,1", platform::UserInterfaceIdiom::Phone);
    EXPECT_EQ(VQUIAppearanceFactory::spotifyAlertSize(), (platform::Size{270, 365}));
    EXPECT_EQ(VQUIAppearanceFactory::addToPlaylistAlertSize(), (platform::Size{270, 335}));
    EXPECT_EQ(VQUIAppearanceFactory::permissionPreScreenAlertSize(), (platform::Size{300, 269}));
    // This is 612 / 335, the iPad height over the phone height of the playlist alert, so changing
    // either size changes it.
    EXPECT_DOUBLE_EQ(VQUIAppearanceFactory::addToPlaylistAlertPadPhoneHeightRatio(), 1.826865671641791);
    EXPECT_EQ(VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets(), (platform::EdgeInsets{0, 8, 0, 8}));
    EXPECT_EQ(VQUIAppearanceFactory::navigationBarStyle(), 1);
    // The 64 is made up of the 20 of the status bar and 44 for the navigation bar.
    EXPECT_EQ(VQUIAppearanceFactory::defaultTopLayoutGuideLengthWithNavigationBarAndStatusBar(), 64.0);
    EXPECT_EQ(VQUIAppearanceFactory::defaultTopLayoutGuideLengthWithStatusBar(), 20.0);
    EXPECT_EQ(VQUIAppearanceFactory::imageForBlackNavigationBarBackButtonWithControlState(0), nullptr);
}

TEST_F(VQUIAppearanceFactoryTest, RolesGivenInWords) {
    // Parsed on every call: new objects.
    EXPECT_NE(VQUIAppearanceFactory::globalTintColor(), VQUIAppearanceFactory::globalTintColor());
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::globalTintColor()), "f89f1eff");
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::defaultVCBackgroundColor()), "0e0e0fff");
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::navigationBarOpaqueTintColor()), "3a3a3aff");
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::globalDimmedTintColor()), "ff0000ff");
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::micRequestBlockScreenTitleColor()), "ffffffff");
    // Made once and kept.
    EXPECT_EQ(VQUIAppearanceFactory::cardSystemColorCardContent(), VQUIAppearanceFactory::cardSystemColorCardContent());
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::cardSystemColorCardContent()), "8a8a8aff");
    platform::Color::RGBA feed = VQUIAppearanceFactory::cardSystemColorFeedHeaderBackground()->rgba();
    // Compared as a double because hex digits only show steps of 1/255. This value is 63/255, and
    // the green below is 45/255.
    EXPECT_DOUBLE_EQ(feed.red, 0.24705882352941178);
    EXPECT_DOUBLE_EQ(feed.alpha, 0.9);
    EXPECT_DOUBLE_EQ(VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque()->rgba().green, 0.17647058823529413);
    EXPECT_DOUBLE_EQ(VQUIAppearanceFactory::cardSystemColorCardInnerCollectionCellBackgroundColor()->rgba().blue, 0.2);
    platform::FontPtr sponsor = VQUIAppearanceFactory::cardSystemFontCardSponsorTitle();
    EXPECT_EQ(sponsor, VQUIAppearanceFactory::cardSystemFontCardSponsorTitle());
    EXPECT_EQ(sponsor->description(), "HelveticaNeue 12");
    // Must stay ahead of the font lookups that follow, because one that goes through the cache
    // would leave an entry there.
    EXPECT_TRUE(VQUIAppearanceFactory::sharedCaches().fonts->fontCacheDictionary().empty()); // not through the cache
    EXPECT_EQ(VQUIAppearanceFactory::cardSystemFontCardContent(), VQUIAppearanceFactory::cardSystemFontListRowTitle());
    // Through the colour cache by the text roles.
    EXPECT_EQ(VQUIAppearanceFactory::cardSystemColorCardTitle(),
              VQUIAppearanceFactory::sharedCaches().colors->colorWithRGBAHex("cccccc"));
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::cardSystemColorCardBackgroundTranslucent()), "222222ff");
    EXPECT_EQ(hexOf(*VQUIAppearanceFactory::cardSystemColorCardSubtitle()), "999999ff");
}

TEST_F(VQUIAppearanceFactoryTest, DarkNavigationBarStyle) {
    useDevice("iPhone", "iPhone9,1", platform::UserInterfaceIdiom::Phone);
    auto bar = std::make_shared<platform::NavigationBar>();
    // Starts from the opposite setting, so the later translucency check proves that the style
    // changed it.
    bar->setTranslucent(false);
    VQUIAppearanceFactory::applyStyleToNavigationBarDefaultDark(*bar);
    EXPECT_EQ(bar->barStyle(), platform::BarStyle::Black);
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_EQ(hexOf(*bar->barTintColor()), "2e2e2eff");
    EXPECT_EQ(hexOf(*bar->titleTextAttributes().foregroundColor), "ffffffff");
    // The style sets only the title's colour and leaves the font unset.
    EXPECT_FALSE(bar->titleTextAttributes().font);
    // Styling the appearance prototype styles every later bar.
    VQUIAppearanceFactory::applyStyleToNavigationBarDefaultDark(*platform::NavigationBar::appearance());
    // The bar has to be created after the prototype was styled, as it takes its look from there.
    EXPECT_EQ(std::make_shared<platform::NavigationBar>()->barStyle(), platform::BarStyle::Black);
}
