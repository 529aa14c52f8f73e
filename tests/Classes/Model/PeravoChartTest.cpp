/*
 * Checks charts: the element with its genres, the item lists stored for each genre, and the
 * archive of both. Genre keys and names are two lists matched by index, so a genre lacking either
 * part is left out of both. Each parsed document has to follow the chart with a single "next"
 * element, because the helper uses it to prove that the chart gave the parser back.
 */
#include "Classes/Model/PeravoChart.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoSocial.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

std::shared_ptr<PeravoChart> parseChart(std::string_view xml) {
    struct Delegate : platform::XMLParserDelegate {
        void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                                   const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
            // Names are recorded only once there is a chart, so the root is not listed. A genre
            // that slipped past the chart would show up here and fail the helper's check.
            if (name == "chart")
                chart = PeravoChart::initWithAttributes(attributes.dictionary(), &parser);
            else if (chart)
                after.push_back(name);
        }
        std::shared_ptr<PeravoChart> chart;
        std::vector<std::string> after;
    };
    auto delegate = std::make_shared<Delegate>();
    platform::XMLParser parser(bytes(xml));
    parser.setDelegate(delegate);
    EXPECT_TRUE(parser.parse());
    EXPECT_EQ(delegate->after, std::vector<std::string>{"next"});
    return delegate->chart;
}

} // namespace

TEST(PeravoChart, ElementWithGenres) {
    // The blank name gives no title, and type and masthead are trimmed. The second genre has a
    // blank name and the third no type, so "pop" alone remains.
    auto chart = parseChart(R"(<r><chart name="  " type=" top&amp;x " hash="h" masthead=" http://m/ " autoplay="1">
        <genre type="pop" name="Pop"/><genre type="rock" name=" "/><genre name="No type"/></chart><next/></r>)");
    ASSERT_TRUE(chart);
    EXPECT_FALSE(chart->title());
    EXPECT_EQ(chart->chartId(), "top&x");
    EXPECT_EQ(chart->mastHeadImageURL(), "http://m/");
    EXPECT_TRUE(chart->autoplayPreviews());
    EXPECT_EQ(chart->genreKeys(), std::vector<std::string>{"pop"});
    EXPECT_EQ(chart->genreNames(), std::vector<std::string>{"Pop"});
    EXPECT_EQ(chart->itemType(), 0u);
    // The chart has a chartId but still reports no item identifier, so the two cannot stand in for
    // each other.
    EXPECT_FALSE(chart->itemId());
    // The chart type cannot add parameters to the request.
    EXPECT_NE(chart->itemsURLStringForGenre("a b").find("type=top%26x&genre=a+b&recordsPerPage=25"), std::string::npos);

    auto bare = parseChart("<r><chart/><next/></r>");
    EXPECT_FALSE(bare->genreKeys());
    // Storing is refused here, and the refusal must not leave an empty map behind.
    EXPECT_FALSE(bare->setItemsForGenre("pop", nullptr));
    EXPECT_FALSE(bare->itemsByGenre());
}

TEST(PeravoChart, GenreListsAndArchive) {
    auto chart = parseChart(R"(<r><chart name="Top" type="t" hash="h" description="d" masthead="m" autoplay="1">
        <genre type="pop" name="Pop"/></chart><next/></r>)");
    auto list = PeravoItemList::initWithArray({PeravoSocial::initWithAttributes({{"uid", "u"}})});
    EXPECT_TRUE(chart->setItemsForGenre("pop", list));
    EXPECT_NE(chart->description().find("Count of items: 1\nItem  0: PeravoSocial\n"), std::string::npos);

    auto other = PeravoChart::initWithAttributes({}, nullptr);
    // This overload takes the list for one genre from another chart. The receiving chart has no
    // genres of its own and still accepts "pop", while "none" has no list in the source and adds
    // no entry.
    other->setItemsForGenre("pop", *chart);
    other->setItemsForGenre("none", *chart);
    EXPECT_EQ(other->itemsByGenre()->size(), 1u);
    // This compares pointers: both charts share one list, so a change made through one is seen
    // through the other.
    EXPECT_EQ(other->itemsByGenre()->at("pop"), list);

    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(chart));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(
        data, {PeravoChart::kClassName, PeravoItemList::kClassName, PeravoSocial::kClassName});
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<PeravoChart>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), "PeravoChart");
    EXPECT_EQ(copy->title(), "Top");
    EXPECT_EQ(copy->chartId(), "t");
    EXPECT_EQ(copy->dataHash(), "h");
    EXPECT_EQ(copy->desc(), "d");
    // The masthead was "m" in the source and is absent after decoding, so it has to be supplied
    // again.
    EXPECT_FALSE(copy->mastHeadImageURL());
    EXPECT_EQ(copy->genreKeys(), std::vector<std::string>{"pop"});
    EXPECT_EQ(copy->genreNames(), std::vector<std::string>{"Pop"});
    ASSERT_TRUE(copy->itemsByGenre());
    EXPECT_EQ(copy->itemsByGenre()->at("pop")->count(), 1u);
    // The autoplay flag returns through the presentation object as 1, while a setting that the
    // element never gave stays at kNotSet.
    ASSERT_TRUE(copy->itemPresentation());
    EXPECT_EQ(copy->itemPresentation()->autoplayPreview(), 1u);
    EXPECT_EQ(copy->itemPresentation()->socialPostsShownCount(), VQDItemPresentation::kNotSet);
}
