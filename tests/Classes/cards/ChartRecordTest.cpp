/*
 * Feeds small XML texts through a platform XML parser and checks the chart, genre and link records
 * built from them. Owner is the parser's first delegate and starts a chart when it meets a chart
 * element; from there the chart takes the parser's callbacks for its own subtree, and Owner hears
 * again from the element after it. Other cases build a chart from an attribute dictionary alone,
 * or let a whole page parse in the background and then fetch the chart by its key.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQFGenre.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using testsupport::bytes;

// Stands for the reader that meets the chart first and lets it read its subtree.
class Owner : public platform::XMLParserDelegate {
public:
    // Null until a chart element is met, so tests check it before they dereference it.
    std::shared_ptr<VQFChart> chart;
    // Names in the order this delegate itself was told of them. Elements that the chart consumes
    // are missing here, which is how the tests see who held the parser.
    std::vector<std::string> seen;
    void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const platform::XMLAttributes& a) override {
        seen.push_back(name);
        // The parser goes along so that the chart can take over as delegate inside this callback,
        // before the next element is reported.
        if (name == "chart") chart = VQFChart::initWithXMLElementName(name, a.dictionary(), parser);
    }
};

// The parser ends with this call, so whatever a test reads later must already be held by the
// owner's chart. The parse check is an EXPECT because a fatal assertion can't be used in a
// function that returns a value.
std::shared_ptr<Owner> read(std::string_view xml) {
    platform::XMLParser parser(bytes(xml));
    auto owner = std::make_shared<Owner>();
    parser.setDelegate(owner);
    EXPECT_TRUE(parser.parse());
    return owner;
}

// A genre without a type still takes a slot, as "-", so the count and the positions remain visible
// in the comparison.
std::vector<std::string> genreTypes(const VQFChart& chart) {
    std::vector<std::string> types;
    for (const auto& genre : chart.genres()) types.push_back(genre->type().value_or("-"));
    return types;
}

} // namespace

TEST(ChartRecordTest, ChartReadsItsGenresWithTheirLinksAndHandsTheParserBack) {
    // The padded values test trimming, the genre nested in the link and the one beside the list
    // test which genres count, and the element after the chart tests the return of the parser.
    auto owner = read(R"(<r><chart name=" Top " type=" top " active_genre="ROCK " show_share="yes">
        <genres>
          <genre name=" Pop " type=" POP "><external_link id="b1" image="http://h/p.png" bg_color="#336699">
            <genre name="inner" type="INNER"/></external_link></genre>
          <genre name="Rock" type="ROCK"/>
          <genre name="   " type="JAZZ"></genre>
        </genres>
        <genre name="stray" type="STRAY"/>
      </chart><after/></r>)");
    // Had the chart not taken over, "genres" and "genre" would be listed too; had it not given the
    // parser back, "after" would be missing.
    EXPECT_EQ(owner->seen, (std::vector<std::string>{"r", "chart", "after"}));
    ASSERT_TRUE(owner->chart);
    const VQFChart& chart = *owner->chart;
    EXPECT_EQ(chart.elementName(), "chart");
    EXPECT_EQ(chart.name(), "Top");
    EXPECT_EQ(chart.type(), "top");
    EXPECT_EQ(chart.activeGenre(), "ROCK");
    EXPECT_TRUE(chart.showShare());
    // A genre outside the list, and anything inside a genre's link, is no genre of the chart.
    EXPECT_EQ(genreTypes(chart), (std::vector<std::string>{"POP", "ROCK", "JAZZ"}));
    EXPECT_EQ(chart.genres()[0]->name(), "Pop");
    ASSERT_TRUE(chart.genres()[0]->externalLink());
    EXPECT_EQ(chart.genres()[0]->externalLink()->imageURL(), "http://h/p.png");
    EXPECT_FALSE(chart.genres()[1]->externalLink());
    EXPECT_FALSE(chart.genres()[2]->name()); // blank reads as absent
}

TEST(ChartRecordTest, ShowShareFollowsThePlatformsTruthRule) {
    // Null leaves the attribute out altogether, while "" is present but empty; both must read as
    // false. " 7 " shows that surrounding spaces are ignored and that a number other than 1 also
    // counts as true.
    const std::pair<const char*, bool> cases[] = {
        {"true", true},   {"TRUE", true}, {"1", true},   {" 7 ", true}, {"Yes", true},
        {"false", false}, {"0", false},   {"no", false}, {"", false},   {nullptr, false},
    };
    for (const auto& [text, expected] : cases) {
        // The name keeps the dictionary from being empty in the row that has no show_share.
        platform::Dictionary attributes{{"name", platform::Value("c")}};
        if (text) attributes["show_share"] = platform::Value(std::string(text));
        EXPECT_EQ(VQFChart::initWithAttributes(attributes)->showShare(), expected) << (text ? text : "(none)");
    }
}

TEST(ChartRecordTest, AChartOfAttributesAloneLeavesTheParserAlone) {
    // This parser never runs. It is only a witness whose delegate must be the same after the chart
    // is made.
    platform::XMLParser parser(bytes("<r/>"));
    auto owner = std::make_shared<Owner>();
    parser.setDelegate(owner);
    auto chart = VQFChart::initWithAttributes({{"type", platform::Value("  ")}, {"active_genre", platform::Value(" pop")}});
    EXPECT_EQ(parser.delegate(), owner);
    EXPECT_FALSE(chart->type());
    EXPECT_EQ(chart->activeGenre(), "pop");
    EXPECT_TRUE(chart->genres().empty());
}

class ChartRecordOnPageTest : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

TEST_F(ChartRecordOnPageTest, APagesChartDataObjectBecomesAChartAndLaterObjectsStillRead) {
    // The chart comes first and has a nested subtree, so the second object can only be read if the
    // chart returns the parser at its own end tag.
    auto page = VQFPageContentDataSource::initWithXMLData(bytes(R"(<page><data_objects>
        <data_object name="chart"><chart type="top"><genres><genre name="Pop" type="POP"/></genres></chart></data_object>
        <data_object name="after"><image_link url="u"/></data_object>
      </data_objects></page>)"));
    auto queue = platform::DispatchQueue::create("test.chart.completion");
    std::promise<bool> done;
    // The handler captures the promise by reference, so the promise has to live until the handler
    // has run. The test thread blocks on the future meanwhile, which is why the handler gets a
    // queue of its own.
    page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); }, queue);
    ASSERT_TRUE(done.get_future().get());
    // The key is the data_object's name attribute, not the name of the element inside it.
    auto chart = VQFPageObjectAs<VQFChart>(page->sharedObjectForKey("chart"));
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->type(), "top");
    EXPECT_EQ(genreTypes(*chart), (std::vector<std::string>{"POP"}));
    EXPECT_TRUE(VQFPageObjectAs<VQFImageLink>(page->sharedObjectForKey("after")));
}
