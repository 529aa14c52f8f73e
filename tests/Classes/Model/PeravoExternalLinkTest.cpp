/*
 * Builds links from attribute maps, JSON, a running XML parser and data elements, and checks what
 * each source yields, what an archive keeps and how a collection groups links by section. A link
 * works out its texts and flags on first read and remembers them, so the order of reads and setter
 * calls inside a test is part of what it checks. The archive tests need both the link class and
 * its ad tracking class on the decoder's allow-list. The collection tests also touch process-wide
 * state, namely registered URL schemes, the session and its request manager, which is why they run
 * on a fixture with a test environment.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQDDataElement+PeravoExternalLinks.h"
#include "Classes/Model/VQDPeravoExternalLinks.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQSession.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/URLHandlers.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

// Sends a link through archive bytes and back, as the root object. VQFAdTracking is on the
// allow-list because a link may hold one. A failed decode only records a failure and returns null,
// so callers must assert the copy before they use it.
std::shared_ptr<PeravoExternalLink> roundTrip(const std::shared_ptr<PeravoExternalLink>& link) {
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(link));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, {PeravoExternalLink::kClassName, VQFAdTracking::kClassName});
    EXPECT_TRUE(decoded.ok());
    return decoded ? std::dynamic_pointer_cast<PeravoExternalLink>(*decoded) : nullptr;
}

// Collects the links of "external_link" elements; each link reads its own subtree.
class LinkCollector : public platform::XMLParserDelegate {
public:
    // Passing the parser lets the new link take over the events of its own element. Control must
    // come back here at the link's end tag, otherwise later siblings would never reach this
    // delegate.
    void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
        if (name == "external_link")
            links.push_back(PeravoExternalLink::initWithAttributes(attributes.dictionary(), &parser));
        else
            names.push_back(name);
    }
    std::vector<std::shared_ptr<PeravoExternalLink>> links;
    // Holds the elements this delegate was told about besides the links. A name from inside a link
    // turning up here would mean the link did not consume its subtree.
    std::vector<std::string> names;
};

class ExternalLinkCollection : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object per test, so each collection test gets its own
    // environment, created before the body and destroyed after it.
    platform::TestEnvironment env;
};

// Makes a link the way an element would, with the section as text, so 9 is passed as "9". An empty
// fallback title leaves the key out altogether, which matters to the pruning test, where having a
// fallback decides whether a link stays.
std::shared_ptr<PeravoExternalLink> linkIn(std::uint32_t section, std::string url, std::string fallbackTitle = "") {
    platform::Dictionary attributes{{"section", std::to_string(section)}, {"url", url}};
    if (!fallbackTitle.empty()) attributes["alt_title"] = fallbackTitle;
    return PeravoExternalLink::initWithAttributes(attributes);
}

} // namespace

// One map mixes padded, blank and plain values, so a single link shows which readers trim and
// which do not.
TEST(PeravoExternalLink, AttributesResolveTrimmedTextsAndRoutingFlags) {
    auto link = PeravoExternalLink::initWithAttributes({{"id", " L1 "},
                                                        {"section", "2"},
                                                        {"autoplay", "3"},
                                                        {"image_width", "40"},
                                                        {"title", "  Buy \n"},
                                                        {"url", "   "},
                                                        {"alt_title", "Other"},
                                                        {"alt_image", "http://i/b.png"},
                                                        {"url_browser", "external_itunes"},
                                                        {"alt_url_browser", "API"}});
    // The id keeps its surrounding spaces, unlike the title, which goes from "  Buy \n" to "Buy".
    EXPECT_EQ(link->ID(), " L1 ");
    EXPECT_EQ(link->section(), 2u);
    // The flag is not limited to "1": here "3" also reads as true.
    EXPECT_TRUE(link->autoplayPreview());
    EXPECT_EQ(link->image_width(), 40u);
    EXPECT_EQ(link->title(), "Buy");
    // The url is three spaces; trimming leaves nothing, and that is reported as no value rather
    // than as an empty string.
    EXPECT_EQ(link->actionURLString(), std::nullopt);
    EXPECT_EQ(link->fallbackTitle(), "Other");
    EXPECT_EQ(link->fallbackImageURL(), "http://i/b.png");
    // The single hint "external_itunes" turns on two flags, external browser and external store
    // link.
    EXPECT_TRUE(link->useExternalBrowser());
    EXPECT_TRUE(link->isExternalITMSLink());
    EXPECT_FALSE(link->isAPIHit());
    EXPECT_FALSE(link->fallbackIsAPIHit()); // hints compare case-sensitively
    // A link built from attributes has type 0, which has no name of its own, so the text function
    // answers with a message that contains the number.
    EXPECT_EQ(link->presentationType(), 0u);
    EXPECT_EQ(PeravoExternalLink::stringFromPresentationType(link->presentationType()), "Unrecognized representation type 0");
    EXPECT_FALSE(link->displayPixels()); // element links have no pixels

    // A flag once read never looks at the hint again.
    link->setPrimaryURLBrowser("api");
    EXPECT_FALSE(link->isAPIHit());
    // A blank reading is not remembered; a set value wins.
    link->setActionURLString("http://x/");
    EXPECT_EQ(link->actionURLString(), "http://x/");
}

// The element's attributes are kept whole: the map comes back as given, with values that are not
// texts too, and a map set later is what the texts are then read from.
TEST(PeravoExternalLink, KeepsTheElementsAttributesWhole) {
    // The padded title and the empty "extra" are there to show that trimming happens on reading
    // and never alters the stored map.
    const platform::Dictionary texts{{"title", " T "}, {"url", "http://a/"}, {"extra", ""}, {"image", "http://i/x.png"}};
    const platform::Dictionary mixed{{"title", "M"}, {"section", 3}};
    for (const auto& attributes : {texts, mixed, platform::Dictionary{}}) {
        auto link = PeravoExternalLink::initWithAttributes(attributes);
        EXPECT_EQ(link->attributeDict(), attributes);
        // Only the first map has a padded title, so its expected value is written out as "T". The
        // other two are compared with what attributeText finds in the map, which also covers a map
        // without a title.
        EXPECT_EQ(link->title(), attributes == texts ? std::optional<std::string>("T") : attributeText(attributes, "title"));
    }
    auto link = PeravoExternalLink::initWithAttributes(texts);
    EXPECT_EQ(link->imageURL(), "http://i/x.png");
    EXPECT_EQ(link->title(), "T");
    link->setAttributeDict(platform::Dictionary{{"subtitle", "S"}});
    EXPECT_EQ(link->subtitle(), "S");
    // The url was not read on this link before the map was replaced, so it is looked up in the new
    // map, which has none. Reading it earlier would have made the old address stick, as it does
    // for the title below.
    EXPECT_EQ(link->actionURLString(), std::nullopt);
    EXPECT_EQ(link->title(), "T"); // read before: remembered
}

// The tested hints that begin with "external" all count as external, but the store and API flags
// want the whole word: "externalfoo" is not a store link, and "twitter_api" is not a plain API
// hit.
TEST(PeravoExternalLink, RoutingHintsTable) {
    struct Case {
        const char* hint;
        bool external, externalStore, internalStore, api, twitter;
    } cases[] = {
        {"external", true, false, false, false, false},    {"external_itunes", true, true, false, false, false},
        {"externalfoo", true, false, false, false, false}, {"internal_itunes", false, false, true, false, false},
        {"api", false, false, false, true, false},         {"twitter_api", false, false, false, false, true},
        {"", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The same hint goes in as primary and as fallback, so one row checks both sets of flags.
        // The Twitter flag is checked on the primary side only.
        auto link = PeravoExternalLink::initWithAttributes({{"url_browser", c.hint}, {"alt_url_browser", c.hint}});
        // Adds the hint to any failure message, since all rows share the same expectation lines.
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(link->useExternalBrowser(), c.external);
        EXPECT_EQ(link->isExternalITMSLink(), c.externalStore);
        EXPECT_EQ(link->isInternalITMSLink(), c.internalStore);
        EXPECT_EQ(link->isAPIHit(), c.api);
        EXPECT_EQ(link->isTwitterAPIHit(), c.twitter);
        EXPECT_EQ(link->fallbackUseExternalBrowser(), c.external);
        EXPECT_EQ(link->fallbackIsExternalITMSLink(), c.externalStore);
        EXPECT_EQ(link->fallbackIsInternalITMSLink(), c.internalStore);
        EXPECT_EQ(link->fallbackIsAPIHit(), c.api);
    }
}

// The first entry of rowData fills the primary texts, the second fills the fallback ones, and the
// third is not used. Section, image and presentation type come from the top level.
TEST(PeravoExternalLink, JSONRowsAndPixels) {
    auto link = PeravoExternalLink::initWithJSONData(bytes(R"({"revision":1,"section":3,"autoplay":1,
        "image":" http://i/a.png ","image_height":20,"presentation_type":"audio_option",
        "rowData":[{"title":"T","url":"http://a/","url_browser":"api","display_pixels":["","http://p/1"],
                    "tap_pixels":["http://p/2",7]},
                   {"title":"F","url":"http://b/","bg_color":"#fff","display_pixels":[""]},
                   {"title":"ignored"}]})"));
    EXPECT_EQ(link->section(), 3u);
    EXPECT_TRUE(link->autoplayPreview());
    EXPECT_EQ(link->imageURL(), "http://i/a.png");
    EXPECT_EQ(link->image_height(), 20u);
    // "audio_option" maps to 2, and "premium_row" further down maps to 1.
    EXPECT_EQ(link->presentationType(), 2u);
    EXPECT_EQ(PeravoExternalLink::stringFromPresentationType(2), "Audio option");
    EXPECT_EQ(link->title(), "T");
    EXPECT_EQ(link->actionURLString(), "http://a/");
    EXPECT_TRUE(link->isAPIHit());
    EXPECT_EQ(link->fallbackTitle(), "F");
    EXPECT_EQ(link->fallbackActionURLString(), "http://b/");
    // The colour appears only in the second row, yet it is read through the plain accessor, not
    // through a fallback one.
    EXPECT_EQ(link->bgColor(), "#fff");
    // The empty string in the list is dropped and the remaining address is kept.
    EXPECT_EQ(link->displayPixels(), std::vector<std::string>{"http://p/1"});
    EXPECT_FALSE(link->tapPixels());             // a number refuses the whole list
    EXPECT_FALSE(link->fallbackDisplayPixels()); // nothing left after removing empties

    auto plain = PeravoExternalLink::initWithJSONData(bytes(R"({"revision":2,"presentation_type":"premium_row"})"));
    EXPECT_EQ(plain->presentationType(), 1u);

    // Revision 0, a top-level array and cut-off JSON each still give a link object, but one with
    // nothing filled in. In the first case section 4 and the title are present in the text and are
    // ignored all the same.
    for (const char* stopped : {R"({"revision":0,"section":4,"image":"x","rowData":[{"title":"T"}]})", "[1]", "{"}) {
        auto early = PeravoExternalLink::initWithJSONData(bytes(stopped));
        EXPECT_EQ(early->section(), 0u);
        EXPECT_FALSE(early->imageURL());
        EXPECT_FALSE(early->title());
    }
    // An object in place of the rowData array loses only the rows; the section read from the top
    // level stays.
    auto noRows = PeravoExternalLink::initWithJSONData(bytes(R"({"revision":1,"section":4,"rowData":{"title":"T"}})"));
    EXPECT_EQ(noRows->section(), 4u);
    EXPECT_FALSE(noRows->title());
}

// The archive holds results rather than raw input, so the padded " T " comes back as "T", and
// flags come back without the hint they were worked out from.
TEST(PeravoExternalLink, ArchiveKeepsResolvedFieldsAndPixelsByRevision) {
    auto link = PeravoExternalLink::initWithJSONData(bytes(R"({"revision":1,"section":2,"image_width":9,
        "rowData":[{"title":" T ","url":"http://a/","url_browser":"external","campaign_name":"C","item_count":"4",
                    "tap_pixels":["http://p/2"]},
                   {"title":"F","subtitle":"S","url":"http://b/","item_count":"5","url_browser":"api",
                    "bg_color":"#000","title_color":"#111"}]})"));
    auto copy = roundTrip(link);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), "PeravoExternalLink");
    EXPECT_EQ(copy->title(), "T");
    EXPECT_EQ(copy->actionURLString(), "http://a/");
    EXPECT_EQ(copy->campaignName(), "C");
    EXPECT_EQ(copy->itemCountString(), "4");
    EXPECT_EQ(copy->fallbackTitle(), "F");
    EXPECT_EQ(copy->fallbackSubtitle(), "S");
    EXPECT_EQ(copy->fallbackActionURLString(), "http://b/");
    EXPECT_EQ(copy->fallbackItemCountString(), "5");
    EXPECT_EQ(copy->bgColor(), "#000");
    EXPECT_FALSE(copy->titleColor()); // not archived
    // The hint text is gone after decoding, while "external" survives as the external browser flag
    // and "api" as the fallback API flag. Encoding therefore has to resolve the flags first,
    // because a decoded link has no hint left to read.
    EXPECT_FALSE(copy->primaryURLBrowser());
    EXPECT_TRUE(copy->useExternalBrowser());
    EXPECT_TRUE(copy->fallbackIsAPIHit());
    EXPECT_EQ(copy->section(), 2u);
    EXPECT_EQ(copy->image_width(), 9u);
    // The JSON names no presentation type, yet the copy has 1, unlike a link built from
    // attributes, which has 0.
    EXPECT_EQ(copy->presentationType(), 1u);
    EXPECT_EQ(copy->tapPixels(), std::vector<std::string>{"http://p/2"});
    // A list that was absent before archiving stays absent and does not turn into an empty one.
    EXPECT_FALSE(copy->displayPixels());

    // An archive without "revision" carries no pixel lists.
    platform::KeyedArchiver archiver;
    archiver.encodeString(std::string("T"), "title");
    archiver.encodeValue(platform::Value(platform::Array{platform::Value("http://p/")}), "tapPixels");
    // The allow-list can be empty because the archive holds just a string and an array of strings,
    // no model objects.
    platform::KeyedUnarchiver unarchiver(archiver.encodedData(), {});
    // The values sit at the archive's top level instead of inside an object node, so the link is
    // decoded by calling initWithCoder directly.
    PeravoExternalLink old;
    old.initWithCoder(unarchiver);
    EXPECT_EQ(old.title(), "T");
    EXPECT_FALSE(old.tapPixels());
}

TEST(PeravoExternalLink, ReadsItsSubtreeAndGivesTheParserBack) {
    auto collector = std::make_shared<LinkCollector>();
    // The inner title element lies inside the link and must not reach the collector, whereas
    // "after" follows the link's end tag and must. The collector should therefore see "r" and
    // "after" only.
    platform::XMLParser parser(bytes(R"(<r><external_link section="1" title="A">
        <ad_tracking campaign_name="camp"><impression_url url="http://imp/"/></ad_tracking>
        <title>inner</title></external_link><after/></r>)"));
    parser.setDelegate(collector);
    ASSERT_TRUE(parser.parse());
    ASSERT_EQ(collector->links.size(), 1u);
    auto link = collector->links[0];
    ASSERT_TRUE(link->ad());
    EXPECT_EQ(link->ad()->campaignName(), "camp");
    EXPECT_EQ(collector->names, (std::vector<std::string>{"r", "after"}));

    // This copy carries a nested ad object, so it is the case that depends on the second class in
    // roundTrip's allow-list.
    auto copy = roundTrip(link);
    ASSERT_TRUE(copy && copy->ad());
    EXPECT_EQ(copy->ad()->impressionURLStrings(), std::vector<std::string>{"http://imp/"});
}

TEST(PeravoExternalLink, LinksOfADataElement) {
    auto element = VQDDataElement::dataElementWithName("track");
    // Without an "external_links" child the answer is no list at all, which callers can tell apart
    // from an empty one.
    EXPECT_FALSE(peravoExternalLinksFromExternalLinksElement(*element));
    auto list = VQDDataElement::dataElementWithName("external_links");
    // Each title repeats its section text, so the survivors can be recognised. Empty, "x2" and
    // "-1" are not accepted as section numbers and their links are dropped; "03" is accepted and
    // read as 3.
    for (const char* section : {"1", "", "x2", "-1", "03"})
        list->addElement(
            VQDDataElement::dataElementWithName("external_link", platform::Dictionary{{"section", section}, {"title", section}}));
    // A valid section is not enough: the element's name must be "external_link", so this one is
    // passed over.
    list->addElement(VQDDataElement::dataElementWithName("other", platform::Dictionary{{"section", "1"}}));
    element->addElement(list);
    auto links = peravoExternalLinksFromExternalLinksElement(*element);
    ASSERT_TRUE(links);
    ASSERT_EQ(links->size(), 2u);
    EXPECT_EQ((*links)[0]->title(), "1");
    EXPECT_EQ((*links)[1]->section(), 3u);
}

// A link whose section lies beyond the maximum is moved to the section equal to the maximum, and
// that overflow section reports a count of 0 although its rows can still be fetched.
TEST_F(ExternalLinkCollection, CollectionCapsCountsAndFindsRows) {
    VQDPeravoExternalLinks links(
        {linkIn(0, "http://a/"), linkIn(1, "http://b/"), linkIn(1, "http://c/"), linkIn(9, "http://d/"), linkIn(2, "http://e/")});
    EXPECT_EQ(links.linkCountForSection(0), 1u);
    EXPECT_EQ(links.linkCountForSection(1), 2u);
    EXPECT_EQ(links.linkCountForSection(2), 1u);
    EXPECT_EQ(links.linkCountForSection(6), 0u);
    ASSERT_EQ(links.externalLinks().size(), 5u);
    // This link asked for section 9 and is found in section 6, the cap in force here.
    EXPECT_EQ(links.externalLinkForRow(0, 6)->actionURLString(), "http://d/");
    EXPECT_EQ(links.externalLinkForRow(1, 1)->actionURLString(), "http://c/");
    // Section 2 holds one link, so row 1 is past its end and gives null.
    EXPECT_FALSE(links.externalLinkForRow(2, 1));

    // Asking for 10 leaves the maximum at 6, so raising it cannot bring back the original section
    // 9.
    links.setMaximumSectionCount(10);
    EXPECT_EQ(links.maximumSectionCount(), 6u);
    EXPECT_EQ(links.externalLinkForRow(0, 6)->section(), 6u);
    links.setMaximumSectionCount(1);
    EXPECT_EQ(links.linkCountForSection(0), 1u);
    EXPECT_EQ(links.linkCountForSection(1), 0u);
    EXPECT_EQ(links.externalLinkForRow(3, 1)->actionURLString(), "http://e/");
}

TEST_F(ExternalLinkCollection, CollectionPrunesLinksNothingCanOpen) {
    VQDPeravoExternalLinks links({linkIn(1, "store://x", "Fallback"), linkIn(1, "store://y"), linkIn(1, "http://z/"),
                                  PeravoExternalLink::initWithAttributes({{"section", "1"}}), linkIn(9, "store://w")});
    ASSERT_EQ(links.externalLinks().size(), 3u);
    EXPECT_EQ(links.linkCountForSection(1), 3u);
    EXPECT_EQ(links.externalLinks()[0]->fallbackTitle(), "Fallback");

    platform::URLHandlers::registerScheme("store");
    VQDExternalLinkRequestManager::resetForTesting();
    VQSession::resetForTesting();
    VQDPeravoExternalLinks opened({linkIn(1, "store://y")});
    EXPECT_EQ(opened.linkCountForSection(1), 1u);
}

TEST_F(ExternalLinkCollection, RequestManagerAsksTheSystemOncePerText) {
    auto manager = VQSession::sharedInstance()->linkRequestManager();
    EXPECT_FALSE(manager->canUIAppOpenURLString(std::nullopt));
    // This refusal has to happen before the scheme is registered, because the check after
    // registration relies on it being remembered.
    EXPECT_FALSE(manager->canUIAppOpenURLString("store://a"));
    platform::URLHandlers::registerScheme("store");
    EXPECT_FALSE(manager->canUIAppOpenURLString("store://a")); // kept from the first answer
    // Answers are kept per full address and not per scheme, so a new "store" address gets a new
    // look and is accepted.
    EXPECT_TRUE(manager->canUIAppOpenURLString("store://b"));
    // Upper case in the scheme makes no difference, and this test did not have to register https.
    EXPECT_TRUE(manager->canUIAppOpenURLString("HTTPS://c/"));
    // The scheme is fine, but a space keeps the text from being a usable URL, so the answer is no.
    EXPECT_FALSE(manager->canUIAppOpenURLString("http://with space/"));
}
