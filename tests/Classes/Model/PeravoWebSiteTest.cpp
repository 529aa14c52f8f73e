/*
 * Checks the ways a PeravoWebSite comes into being: from an attribute dictionary, from a running
 * XML parser and from a tree of data elements. Stations get an address composed from their values,
 * while plain sites keep the one they are given. The readers differ in what they trim, require and
 * fall back on, so several tests set one against another. The remaining tests cover the IDs
 * derived from old promotion addresses, the archive keys, and merging one item into another.
 */
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/net/VQDDataElement.h"

#include "ItemKindFixtures.h"

#include <gtest/gtest.h>

using namespace itemfixtures;

namespace {

// Stops before the equals sign, so that each expected address spells out its own ID, the empty one
// included.
const std::string kPrefix = "http://www.varnello.net/?st";

// The fixed "tok" is the search token passed in by the caller; it is separate from the token
// attribute of the element, which becomes the site token.
std::shared_ptr<Outer<PeravoWebSite>> parseStations(std::string_view xml) {
    return parse<PeravoWebSite>(xml, "station", [](const platform::XMLAttributes& a, platform::XMLParser& p) {
        return PeravoWebSite::initWithStationAttributes(a.dictionary(), "tok", &p);
    });
}

} // namespace

// Values are form-encoded one by one before they are joined: a space turns into a plus sign and
// "Rock & Roll" into "Rock+%26+Roll". An ID of "a&evil=1" therefore remains a single value,
// "a%26evil%3D1". The ID may come from station_id or from st, which is trimmed, and without either
// the address still starts with an empty st value.
TEST(PeravoWebSite, StationAddressEncodesItsValues) {
    struct Case {
        platform::Dictionary attributes;
        std::string url;
    } cases[] = {
        {{{"station_id", "123"}, {"title", "Morning Mix"}}, kPrefix + "=123&title=Morning+Mix"},
        {{{"st", " 123 "}, {"title", "Morning Mix"}}, kPrefix + "=123&title=Morning+Mix"},
        {{{"station_id", "1"}, {"title", "Rock & Roll"}, {"subtitle", "a=b#c"}, {"site_image_url", "http://i/x.png?s=1"}},
         kPrefix + "=1&title=Rock+%26+Roll&subtitle=a%3Db%23c&image_url=http%3A%2F%2Fi%2Fx.png%3Fs%3D1"},
        {{{"station_id", "a&evil=1"}}, kPrefix + "=a%26evil%3D1"},
        {{{"title", "T"}}, kPrefix + "=&title=T"},
    };
    for (const auto& c : cases) {
        auto station = PeravoWebSite::initWithStationAttributes(c.attributes, std::nullopt, nullptr);
        EXPECT_EQ(station->url(), c.url);
        EXPECT_TRUE(station->isStation());
    }
    // With both attributes present image_url wins; site_image_url is the fallback, and the address
    // sends it under the name image_url.
    auto images = PeravoWebSite::initWithStationAttributes({{"image_url", "a"}, {"site_image_url", "b"}}, std::nullopt, nullptr);
    EXPECT_EQ(images->siteImageUrl(), "a");
    auto bare = PeravoWebSite::initWithStationID("4 2");
    // Parameters without a value are left out, so a station made from an ID alone has nothing
    // after it.
    EXPECT_EQ(bare->url(), kPrefix + "=4+2");
    EXPECT_TRUE(bare->isStation());
    EXPECT_FALSE(bare->title());
}

TEST(PeravoWebSite, StationElementReadsItsLinks) {
    auto outer = parseStations(R"(<r><station station_id="5" token="k"><external_link section="1" url="http://x/"/>
        <other/><external_link section="2"/></station><after/></r>)");
    ASSERT_EQ(outer->items.size(), 1u);
    // The station reads its children itself, so neither the links nor the unknown other element
    // reach the outer list, and after shows that the outer reader resumes.
    EXPECT_EQ(outer->seen, (std::vector<std::string>{"r", "after"}));
    const auto& station = *outer->items[0];
    ASSERT_TRUE(station.externalLinks());
    // The second link has no address and still counts.
    EXPECT_EQ(station.externalLinks()->size(), 2u);
    EXPECT_EQ(station.siteToken(), "k");
    EXPECT_EQ(station.searchToken(), "tok");
    EXPECT_EQ(station.itemType(), 15u);
    // The logger string uses the site_ prefix for stations too.
    EXPECT_EQ(station.GALoggerItemString(), "site_5");
}

// The hint must match exactly when it comes from a dictionary: a leading space in " external"
// turns all three flags off. The iTunes variant of the external hint sets two flags, the internal
// one a single flag.
TEST(PeravoWebSite, SiteBrowserHints) {
    struct Case {
        const char* hint;
        bool external, externalItms, internalItms;
    } cases[] = {{"external_itunes", true, true, false},
                 {"external", true, false, false},
                 {"internal_itunes", false, false, true},
                 {" external", false, false, false},
                 {"", false, false, false}};
    for (const auto& c : cases) {
        auto site = PeravoWebSite::initWithAttributes({{"url_browser", c.hint}, {"url", "http://example.org/"}}, std::nullopt);
        EXPECT_EQ(site->useExternalBrowser(), c.external) << c.hint;
        EXPECT_EQ(site->isExternalItmsLink(), c.externalItms) << c.hint;
        EXPECT_EQ(site->isInternalItmsLink(), c.internalItms) << c.hint;
        EXPECT_FALSE(site->isStation());
    }
    // The tree reader trims the hint, so " external " works here although the dictionary reader
    // rejects such spaces.
    auto tree = PeravoWebSite::initWithSiteSyncDataElement(
        *VQDDataElement::dataElementWithName(
            "site", platform::Dictionary{{"site_id", "s"}, {"url_browser", " external "}, {"page_title", "P"}}),
        std::nullopt);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->useExternalBrowser());
    EXPECT_EQ(tree->pageTitle(), "P");
    // The tree reader returns null for an element without attributes, while the dictionary reader
    // below makes an object even from nothing.
    EXPECT_FALSE(PeravoWebSite::initWithSiteSyncDataElement(*VQDDataElement::dataElementWithName("site"), std::nullopt));
    EXPECT_FALSE(PeravoWebSite::initWithAttributes({}, std::nullopt)->isStation());
}

TEST(PeravoWebSite, StationTreeElement) {
    // Both IDs are given to show that station_id decides and st is ignored.
    auto element = VQDDataElement::dataElementWithName(
        "station", platform::Dictionary{{"station_id", "7"}, {"st", "8"}, {"site_image_url", "s"}, {"title", "T"}});
    auto links = VQDDataElement::dataElementWithName("external_links");
    links->addElement(
        VQDDataElement::dataElementWithName("external_link", platform::Dictionary{{"section", "1"}, {"url", "http://x/"}}));
    element->addElement(links);
    auto station = PeravoWebSite::initWithStationSyncDataElement(*element, "t", true);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->siteId(), "7");
    EXPECT_FALSE(station->siteImageUrl()); // only "image_url" counts here
    EXPECT_EQ(station->url(), kPrefix + "=7&title=T");
    EXPECT_EQ(station->externalLinks()->size(), 1u);
    // The last argument decides whether the links are read; with false they are absent, not an
    // empty list.
    EXPECT_FALSE(PeravoWebSite::initWithStationSyncDataElement(*element, "t", false)->externalLinks());
    // An st value alone is not enough for the tree reader, unlike the dictionary reader, which
    // builds an address from it.
    EXPECT_FALSE(PeravoWebSite::initWithStationSyncDataElement(
        *VQDDataElement::dataElementWithName("station", platform::Dictionary{{"st", "8"}}), std::nullopt, true));
}

TEST(PeravoWebSite, LegacyPromotionAddresses) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> id;
    } cases[] = {
        {"http://static.varnello.com/events/orvandel/presale.html", "ovpresale"},
        {"http://static.varnello.com/events/orvandel/other.html", "ov"},
        {"http://images.varnello.com/events/thevoice/firstlook.html?x", "voicefl"},
        {"http://images.varnello.com/events/thevoice/", "voice"},
        {"http://dialgrove.fm/ext/NFL/6.html", "dgnfl6"},
        {"http://www.dialgrove.fm/ext/NCAA/1.php", "dgncaa1"},
        {"http://dialgrove.fm/ext/NCAA/1.php", std::nullopt},
        {"https://static.varnello.com/events/sb2013/", std::nullopt},
        {"http://images.varnello.com/corpus/ad/ChipotleSF/", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PeravoWebSite::siteIDForLegacySiteURL(c.url), c.id) << c.url.value_or("none");
    auto site = PeravoWebSite::initWithAttributes({{"site_id", "old"}, {"url", "http://static.varnello.com/events/sb2013/x"}},
                                                  std::nullopt);
    // The result tells whether the ID was replaced; on false the old one is left as it was.
    EXPECT_TRUE(site->replaceSiteIDIfLegacySiteURL());
    EXPECT_EQ(site->siteId(), "sb2013");
    auto plain = PeravoWebSite::initWithAttributes({{"site_id", "old"}, {"url", "http://example.org/"}}, std::nullopt);
    EXPECT_FALSE(plain->replaceSiteIDIfLegacySiteURL());
    EXPECT_EQ(plain->siteId(), "old");
}

TEST(PeravoWebSite, ArchiveAndMerge) {
    auto site = PeravoWebSite::initWithAttributes({{"site_id", "s"}, {"title", "T"}, {"url_browser", "external_itunes"}}, "tok");
    platform::Data archive;
    auto copy = roundTrip(site, &archive);
    ASSERT_TRUE(copy);
    auto root = rootEntry(archive);
    EXPECT_EQ(root.className, "PeravoWebSite");
    // Fields that were never set, such as subtitle and pageTitle, still get their keys, whereas
    // externalLinks is written when there are links and left out here.
    EXPECT_EQ(root.keys,
              (std::set<std::string>{"siteId", "title", "subtitle", "pageTitle", "siteToken", "siteImageUrl", "url",
                                     "useExternalBrowser", "isExternalItmsLink", "isInternalItmsLink", "searchToken"}));
    EXPECT_FALSE(copy->externalLinks());
    EXPECT_TRUE(copy->isExternalItmsLink());
    EXPECT_EQ(copy->searchToken(), "tok");

    auto station = parseStations(R"(<station station_id="5"><external_link section="1" url="http://x/"/></station>)")->items[0];
    copy = roundTrip(station, &archive);
    EXPECT_TRUE(rootEntry(archive).keys.count("externalLinks"));
    EXPECT_EQ(copy->externalLinks()->size(), 1u);

    site->mergeWithItem(*station);
    EXPECT_EQ(site->siteId(), "5");
    // Merging also takes over what the other item lacks: the title "T" and the external browser
    // flag are gone afterwards, not kept as defaults.
    EXPECT_FALSE(site->title());
    EXPECT_FALSE(site->useExternalBrowser());
    EXPECT_TRUE(site->isStation());
    EXPECT_EQ(site->externalLinks()->size(), 1u);
    EXPECT_EQ(site->searchToken(), "tok");
}
