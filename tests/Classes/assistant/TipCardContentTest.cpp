/*
 * Parses small pieces of card XML and checks what each kind of tip card keeps of its attributes
 * and data objects. The helpers wrap a card in a page, register the card kinds and find the parsed
 * card again by its name. The kinds differ in which data objects they claim, by name or by
 * content, and in what they pass on to their base class, and most tests turn on that difference.
 * Archiving is checked through the base class, which is all that a restored tip card comes back
 * as.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFString.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/assistant/tips/VQFExpandTipContentDataSource.h"
#include "Classes/assistant/tips/VQFExternalTipContentDataSource.h"
#include "Classes/assistant/tips/VQFQuillonetTipCardContentDataSource.h"
#include "Classes/assistant/tips/VQFTip.h"
#include "Classes/assistant/tips/VQUQuillonetTipCardKinds.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/VQFCardAppearanceDataSource.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFExternalImageTipContentDataSource.h"
#include "Classes/cards/VQFSponsor.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

namespace {

// Registers the kinds on each call so that no test depends on another having run first;
// registerKinds must therefore put up with being called repeatedly.
ParsedCards tipCards(const std::string& cards) {
    VQUQuillonetTipCardKinds::registerKinds();
    return parsedCardContents("<page>" + cards + "</page>");
}

// The fixed name "t" serves only to find the card again. The objects are inserted as raw XML in
// the order given.
std::shared_ptr<VQFQuillonetTipCardContentDataSource> tipCard(const std::string& attributes, const std::string& objects = "") {
    return tipCards("<card type=\"quillonet_tips_card\" name=\"t\" " + attributes + "><data_objects>" + objects +
                    "</data_objects></card>")
        .card<VQFQuillonetTipCardContentDataSource>("t");
}

// Titles count up from L1, so a test can see which link ended up in which place. Even a count of 1
// is wrapped in external_links, which makes it a list and not a bare link.
std::string links(int count) {
    std::string xml = "<data_object><external_links>";
    for (int i = 1; i <= count; ++i) xml += "<external_link title=\"L" + std::to_string(i) + "\"/>";
    return xml + "</external_links></data_object>";
}

// The value is inserted without escaping, so it must not contain quotes or other characters
// special to XML.
std::string maxBodyHeight(const std::string& value) {
    return R"(<data_object><dictionary><entry key="max_body_height" value=")" + value + R"("/></dictionary></data_object>)";
}

std::optional<std::string> titleOf(const std::shared_ptr<PeravoExternalLink>& link) {
    return link ? link->title() : std::optional<std::string>("<none>");
}

// A content data source through an archive, as the base class it restores as; none when it fails.
std::shared_ptr<VQFCardContentDataSource> archivedAndRestored(const std::shared_ptr<VQFCardContentDataSource>& content) {
    const auto data =
        platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::static_pointer_cast<platform::Archivable>(content)));
    // The class list names the base class and its appearance data source but no tip card class. A
    // failed restore becomes a null pointer, which callers have to check.
    auto restored = platform::KeyedUnarchiver::unarchiveObject(
        data, {VQFCardContentDataSource::kClassName, VQFCardAppearanceDataSource::kClassName});
    return restored.ok() ? std::dynamic_pointer_cast<VQFCardContentDataSource>(*restored) : nullptr;
}

} // namespace

// The whole attribute has to be an integer. A fraction, a unit, an empty value or even a leading
// space gives the default of 170, while -5 passes as it stands because there is no lower limit.
TEST(TipCardContentTest, HeightIsAWholeIntegerOrTheDefault) {
    const std::pair<std::string, long> cases[] = {
        {"height=\"240\"", 240}, {"height=\"240.5\"", 170}, {"height=\"240px\"", 170}, {"height=\"\"", 170}, {"", 170},
        {"height=\"-5\"", -5},   {"height=\" 240\"", 170}};
    for (const auto& [attribute, height] : cases) {
        auto card = tipCard(attribute);
        ASSERT_TRUE(card) << attribute;
        EXPECT_EQ(card->height(), height) << attribute;
        EXPECT_EQ(card->maxBodyHeight(), 0) << attribute;
    }
}

TEST(TipCardContentTest, EachLinkListMakesATipOfItsFirstThreeLinks) {
    // Four objects give three tips: the dictionary between the lists only sets the body height and
    // leaves the order of the tips alone. The fourth link of the first list is dropped, and the
    // list with one link fills just the header.
    auto card = tipCard("", links(4) + links(1) + maxBodyHeight("95.5") + links(3));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->tips().size(), 3u);
    const auto& first = *card->tips()[0];
    EXPECT_EQ(titleOf(first.header()), "L1");
    EXPECT_EQ(titleOf(first.body()), "L2");
    EXPECT_EQ(titleOf(first.footer()), "L3");
    const auto& second = *card->tips()[1];
    EXPECT_EQ(titleOf(second.header()), "L1");
    EXPECT_FALSE(second.body());
    EXPECT_FALSE(second.footer());
    EXPECT_EQ(titleOf(card->tips()[2]->footer()), "L3");
    EXPECT_FLOAT_EQ(card->maxBodyHeight(), 95.5f);
    // Parsing alone leaves the attributed body title unset.
    EXPECT_FALSE(card->tips()[0]->bodyTitleAttributedString());
}

// More lenient than the height attribute: leading space and trailing text are allowed, so " 40pt"
// gives 40, and an exponent counts, so "1e2" gives 100. Text without a number, infinity and
// hexadecimal all give 0; "0x10" is not read as 16.
TEST(TipCardContentTest, MaxBodyHeightReadsTheLeadingNumber) {
    const std::pair<std::string, float> cases[] = {{"95.5", 95.5f}, {"abc", 0}, {" 40pt", 40},
                                                   {"1e2", 100},    {"inf", 0}, {"0x10", 0}};
    for (const auto& [value, height] : cases)
        EXPECT_FLOAT_EQ(tipCard("", maxBodyHeight(value))->maxBodyHeight(), height) << value;
    // A dictionary without the max_body_height key is accepted and leaves the height at 0.
    auto other = tipCard("", R"(<data_object><dictionary><entry key="other" value="9"/></dictionary></data_object>)");
    EXPECT_EQ(other->maxBodyHeight(), 0);
}

// The card claims only the list of links and the height. The sponsor object goes on to the base
// class, which recognises it by name, and the bare link makes no tip even though it holds the same
// kind of element as a list.
TEST(TipCardContentTest, OtherObjectsReachTheBase) {
    auto card =
        tipCard("title=\"Tips\"",
                R"(<data_object name="sponsor"><external_link title="Sponsor" image="http://127.0.0.1/s.png"/></data_object>
        <data_object name="single"><external_link title="alone"/></data_object>)" +
                    links(3));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->sponsor());
    EXPECT_EQ(card->tips().size(), 1u) << "a single link is not a tip";
}

// The tips are not archived: a restored page keeps the card's base state instead of ending.
TEST(TipCardContentTest, AnArchivedTipCardRestoresItsBaseWithoutTips) {
    auto card = tipCard("title=\"Tips\"", links(3));
    auto base = archivedAndRestored(card);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->title(), "Tips");
    // The restored object is no longer a tip card, so code that handles restored pages must not
    // count on this type or on its tips.
    EXPECT_FALSE(std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(base));
}

TEST(TipCardContentTest, AnEmptyLinkListMakesAnEmptyTip) {
    auto card = tipCard("");
    // Builds the object by hand, with the type, the array flag and the empty list all set before
    // the card receives it.
    auto object = VQFDataObject::initWithXMLAttributes({});
    object->setParsedDataType(VQFDataObjectDataTypeExternalLinks);
    object->setIsArray(true);
    object->setParsedDataObject(std::vector<std::shared_ptr<platform::Archivable>>{});
    card->setParsedDataObject(object);
    ASSERT_EQ(card->tips().size(), 1u);
    // The tip exists although it has no links at all, so whoever shows a tip must check header,
    // body and footer each for null.
    EXPECT_FALSE(card->tips()[0]->header() || card->tips()[0]->body() || card->tips()[0]->footer());
}

// Unlike the height there is no default: a count that is not a plain integer comes out as nullopt.
// "3.0" is refused although its value is whole.
TEST(TipCardContentTest, VisibleItemsNeedAWholeInteger) {
    const std::pair<std::string, std::optional<long>> cases[] = {{"num_items_to_display=\"3\"", 3},
                                                                 {"num_items_to_display=\"3.0\"", std::nullopt},
                                                                 {"num_items_to_display=\"three\"", std::nullopt},
                                                                 {"", std::nullopt}};
    for (const auto& [attribute, count] : cases) {
        // Both kinds of card sit in one page with the same attribute, so each case checks that
        // they read it alike.
        auto parsed = tipCards("<card type=\"tip_card_expand\" name=\"e\" image=\"http://127.0.0.1/i.png\" " + attribute +
                               "/><card type=\"tip_card_external_text\" name=\"x\" " + attribute + "/>");
        auto expand = parsed.card<VQFExpandTipContentDataSource>("e");
        auto external = parsed.card<VQFExternalTipContentDataSource>("x");
        ASSERT_TRUE(expand && external) << attribute;
        EXPECT_EQ(expand->visibleItems(), count) << attribute;
        EXPECT_EQ(external->visibleItems(), count) << attribute;
        EXPECT_EQ(expand->imageURL(), "http://127.0.0.1/i.png");
    }
}

TEST(TipCardContentTest, ExternalTipTakesObjectsByName) {
    // This card picks its link and its lines by object name, so the link object named "link" is
    // passed over although its content would fit. A repeated string_list replaces the earlier one
    // whole: the labels are b and c, and a is gone.
    auto parsed = tipCards(R"(<card type="tip_card_external_text" name="x">
        <data_objects>
          <data_object name="link"><external_link title="Not named" url="u1"/></data_object>
          <data_object name="string_list"><strings><string text="a"/></strings></data_object>
          <data_object name="tap_destination"><external_link title="More" url="u2"/></data_object>
          <data_object name="string_list"><strings><string text="b"/><string text="c"/></strings></data_object>
          <data_object name="badge"><tag text="NEW"/></data_object>
          <data_object name="sponsor"><external_link title="Sponsor"/></data_object>
        </data_objects></card>)");
    auto external = parsed.card<VQFExternalTipContentDataSource>("x");
    ASSERT_TRUE(external);
    ASSERT_TRUE(external->tapDestination());
    EXPECT_EQ(external->tapDestination()->title(), "More");
    ASSERT_TRUE(external->labels());
    ASSERT_EQ(external->labels()->size(), 2u) << "the second list wins";
    EXPECT_EQ((*external->labels())[0]->text(), "b");
    ASSERT_TRUE(external->tag());
    EXPECT_EQ(external->tag()->text(), "NEW");
    EXPECT_FALSE(external->sponsor()) << "nothing reaches the base";
}

TEST(TipCardContentTest, ExpandTipTakesTagAndLinesInEitherOrder) {
    // Neither object may clear what the other has set, whichever comes first. This card goes by
    // the content of an object, so the tag needs no name and the lines are found under "any".
    for (const bool tagFirst : {true, false}) {
        const std::string tag = R"(<data_object><tag text="HOT"/></data_object>)";
        const std::string lines =
            R"(<data_object name="any"><strings><string text="one" follow_up="1"/></strings></data_object>)";
        auto parsed = tipCards("<card type=\"tip_card_expand\" name=\"e\"><data_objects>" +
                               (tagFirst ? tag + lines : lines + tag) + "</data_objects></card>");
        auto expand = parsed.card<VQFExpandTipContentDataSource>("e");
        ASSERT_TRUE(expand);
        ASSERT_TRUE(expand->tag());
        ASSERT_TRUE(expand->labels());
        ASSERT_EQ(expand->labels()->size(), 1u);
        EXPECT_TRUE((*expand->labels())[0]->followUp());
    }
}

// Any data object but a tag is the link, whatever its name; a sponsor stays out of the base.
TEST(TipCardContentTest, ImageTipTakesItsTagAndLastLinkWhateverTheirNames) {
    // The sponsor comes after "Two" and has a link and an image as well, yet it becomes neither
    // the tap destination nor the sponsor. The strings object comes last of all and must not clear
    // the link already found.
    auto parsed = tipCards(
        R"(<card type="tip_card_external_image" name="i" title="Car" subtitle="Hands-free" image="http://127.0.0.1/c.png">
        <data_objects>
          <data_object name="first"><external_link title="One" image="http://127.0.0.1/1.png"/></data_object>
          <data_object name="badge"><tag text="TIP"/></data_object>
          <data_object name="more"><external_link title="Two" image="http://127.0.0.1/2.png"/></data_object>
          <data_object name="sponsor"><external_link title="Sponsor" image="http://127.0.0.1/s.png"/></data_object>
          <data_object name="odd"><strings><string text="not a link"/></strings></data_object>
        </data_objects></card>)");
    auto image = parsed.card<VQFExternalImageTipContentDataSource>("i");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->title(), "Car");
    EXPECT_EQ(image->subtitle(), "Hands-free");
    // The image is the card's own; those on the links do not replace it.
    EXPECT_EQ(image->imageURL(), "http://127.0.0.1/c.png");
    ASSERT_TRUE(image->tapDestination());
    EXPECT_EQ(image->tapDestination()->title(), "Two") << "the last link wins; other objects are ignored";
    ASSERT_TRUE(image->tag());
    EXPECT_EQ(image->tag()->text(), "TIP");
    EXPECT_FALSE(image->sponsor());

    // This kind also survives archiving as its base class, with the title kept.
    auto base = archivedAndRestored(image);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->title(), "Car");
}
