/*
 * Builds advertisement elements in memory and checks the package parsed from them: how ads are
 * sorted into lists by type, which errors spoil a package, and what a spec reads from its
 * attributes. The helpers adEl() and ad() assemble the element tree, and ids() flattens a result
 * to identifiers for comparison. The last test also sends a package through the archiver and back,
 * to see that lists and specs come out as they went in.
 */
#include "Classes/ads/VQLAdPackage.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Element = std::shared_ptr<VQDDataElement>;

Element adEl(const std::string& name, platform::Dictionary attributes = {}, std::vector<Element> children = {}) {
    return VQDDataElement::dataElementWithName(name, attributes.empty() ? std::nullopt : std::optional(attributes), std::nullopt,
                                               children.empty() ? std::nullopt : std::optional(children));
}

Element ad(const std::string& id, const std::string& format = "5", platform::Dictionary more = {}) {
    more["ad_id"] = id;
    more["format"] = format;
    return adEl("advertisement", more);
}

std::vector<std::string> ids(const std::optional<VQLAdPackage::Specs>& specs) {
    std::vector<std::string> out;
    if (specs)
        for (const auto& s : *specs) out.push_back(s->identifier());
    return out;
}

} // namespace

TEST(VQLAdPackageTest, GroupsFillTheirTypeListsInReplyOrder) {
    platform::TestEnvironment env;
    auto doc = VQDDataDocument::documentWithRootElement(adEl("root"));
    auto empty = VQLAdPackage::initWithDataDocument(*doc);
    EXPECT_FALSE(empty->badParse());
    EXPECT_EQ(empty->countOfAdsForType(VQLAdSpec::NotFound), 0u);

    // t1 comes first in the reply but last in the joined list, because lists are joined by type
    // number: banner 0, interstitial 1, tile 2. Within a type the reply's order holds. The unknown
    // type "sidebar" is skipped along with x1, and a banner group without ads adds nothing;
    // neither makes the package bad.
    auto package = VQLAdPackage::packageWithAdvertisementsDataElements({
        adEl("advertisements", {{"type", "tile"}}, {ad("t1")}),
        adEl("advertisements", {{"type", "interstitial"}}, {ad("i1"), ad("i2"), ad("i3")}),
        adEl("advertisements", {{"type", "banner"}, {"position", "bottom"}}, {ad("b1"), ad("b2", "4", {{"src", "<b>x</b>"}})}),
        adEl("advertisements", {{"type", "sidebar"}}, {ad("x1")}),
        adEl("advertisements", {{"type", "banner"}}),
    });
    ASSERT_FALSE(package->badParse());
    EXPECT_EQ(package->countOfAdsForType(1), 3u);
    EXPECT_EQ(package->countOfAdsForType(7), 0u);
    EXPECT_EQ(ids(package->adsForType(VQLAdSpec::NotFound)), (std::vector<std::string>{"b1", "b2", "i1", "i2", "i3", "t1"}));
    auto b1 = package->adsForType(0)->front();
    EXPECT_EQ(b1->position(), 1u);
    EXPECT_EQ(b1->type(), 0u);
    EXPECT_EQ(b1->format(), 0u);
    EXPECT_EQ(package->adsForType(0)->back()->format(), 1u);
    EXPECT_EQ(ids(package->adsForType(5)), std::vector<std::string>{});
}

TEST(VQLAdPackageTest, ABrokenRuleMakesTheWholePackageBad) {
    platform::TestEnvironment env;
    // One package per row: an ad outside a group, a group without a type, an ad without
    // attributes, the format "6", and a format "4" whose src is empty. In the last three a good ad
    // precedes the bad one and is lost with it.
    const std::vector<std::vector<Element>> bad = {
        {adEl("advertisement", {{"type", "banner"}})},
        {adEl("advertisements")},
        {adEl("advertisements", {{"type", "banner"}}, {ad("ok"), adEl("advertisement")})},
        {adEl("advertisements", {{"type", "banner"}}, {ad("ok"), ad("nf", "6")})},
        {adEl("advertisements", {{"type", "banner"}}, {ad("ok"), ad("h", "4", {{"src", ""}})})},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        auto package = VQLAdPackage::packageWithAdvertisementsDataElements(bad[i]);
        EXPECT_TRUE(package->badParse()) << i;
        // NotFound as the count and no list tell a bad package from an empty one, which counts 0.
        EXPECT_EQ(package->countOfAdsForType(0), VQLAdSpec::NotFound) << i;
        EXPECT_FALSE(package->adsForType(0)) << i;
    }
}

TEST(VQLAdPackageTest, SpecReadsDelaysTagsAndSurvivesArchiving) {
    platform::TestEnvironment env;
    auto tags = [](const std::string& kw) {
        return adEl(
            "advertisement_tags", {},
            {adEl("advertisement_tag", {{"name", "kw"}, {"value", kw}}), adEl("advertisement_tag", {{"name", "lonely"}})});
    };
    auto withTags =
        adEl("advertisement", {{"format", "5"}, {"source", "dfpsdk"}, {"delay_mininum", "-5"}, {"delay_maximum", "2.5"}},
             {tags("first"), tags("second")});
    auto package = VQLAdPackage::packageWithAdvertisementsDataElements(
        {adEl("advertisements", {{"type", "premium_row"}, {"position", "top"}}, {withTags, ad("plain")})});
    ASSERT_EQ(package->countOfAdsForType(3), 2u);
    auto spec = package->adsForType(3)->front();
    EXPECT_EQ(spec->minimumDelay(), 0);
    EXPECT_EQ(spec->maximumDelay(), 2.5);
    EXPECT_EQ(spec->source(), VQLAdSpec::DFPSDK);
    // A missing ad_id reads as an empty identifier and does not spoil the package.
    EXPECT_EQ(spec->identifier(), "");
    // The first tags element wins and the second is left out, as is "lonely", a tag without a
    // value.
    const auto& extra = spec->attributes().at(VQLAdSpec::kExtraParametersKey).dictionary();
    EXPECT_EQ(extra, (platform::Dictionary{{"kw", "first"}}));
    EXPECT_FALSE(package->adsForType(3)->back()->attributes().contains(VQLAdSpec::kExtraParametersKey));
    EXPECT_EQ(package->adsForType(3)->back()->maximumDelay(), 0);
    EXPECT_EQ(VQLAdSpec::stringForSource(7), "");
    EXPECT_EQ(VQLAdSpec::stringForType(2), "tile");

    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(package));
    auto object = platform::KeyedUnarchiver::unarchiveObject(data, VQLAdPackage::archivableClasses());
    ASSERT_TRUE(object);
    auto back = std::dynamic_pointer_cast<VQLAdPackage>(*object);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->countOfAdsForType(3), 2u);
    auto again = back->adsForType(3)->back();
    EXPECT_EQ(again->identifier(), "plain");
    EXPECT_EQ(again->type(), 3u);
    EXPECT_EQ(again->position(), 0u);
    // The type stood on the group, yet it is found among the spec's own attributes, also after
    // archiving.
    EXPECT_EQ(again->attributes().at(VQLAdSpec::kTypeKey).string(), "premium_row");
    EXPECT_EQ(back->countOfAdsForType(0), 0u);
}
