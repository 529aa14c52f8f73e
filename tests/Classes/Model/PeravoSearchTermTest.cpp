/*
 * Checks how a search term gets its text and top results from a text-search answer, from
 * attributes or directly, and what an archive keeps of it. The answer is a list of lists: names
 * come from the artists inside the sub-list, and the text from the query part of that sub-list's
 * base URL. The last test covers buy links, which read their own element from a running parser and
 * then hand the parser back.
 */
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoBuyLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDPeravoData.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

// A text-search answer whose artists sub-list shows the given names as its top results.
std::shared_ptr<PeravoItemList> answer(const std::vector<std::string>& names, std::optional<std::string> baseUrl) {
    PeravoItemList::Items artists;
    for (const auto& name : names) artists.push_back(PeravoArtist::initWithId("id-" + name, name, std::nullopt, std::nullopt));
    auto sublist = PeravoItemList::initWithArrayContentType(std::move(artists), PeravoDataTypeArtist);
    // The address goes on the inner list, not on the outer one that is returned, so the term has
    // to look one level down for its text.
    sublist->setBaseUrl(std::move(baseUrl));
    return PeravoItemList::initWithArrayContentType({sublist}, PeravoDataTypeList);
}

} // namespace

// An empty name is left out but still takes up a position. With P, Q, empty, R, S the fourth
// position is R, so three names result. When the fourth position itself is empty, reading does not
// end there and S and T are taken as well, five names in all.
TEST(PeravoSearchTerm, TopResultsStopAtTheFourthPosition) {
    struct Case {
        std::vector<std::string> tops, expected;
    } cases[] = {
        {{"P", "Q", "R", "S", "T"}, {"P", "Q", "R", "S"}},
        {{"P", "Q", "", "R", "S"}, {"P", "Q", "R"}},
        {{"P", "Q", "R", "", "S", "T"}, {"P", "Q", "R", "S", "T"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The answer is a temporary released at the end of this statement, so the term must hold
        // its own strings.
        auto term = PeravoSearchTerm::initWithTextSearchItemList(*answer(c.tops, std::nullopt));
        EXPECT_EQ(term->topResultStrings(), c.expected);
        EXPECT_EQ(term->text(), ""); // no base URL: empty, never none
    }
}

TEST(PeravoSearchTerm, TextFromTheAnswersURL) {
    // When the parameter is repeated, the last one counts, and its percent escapes are decoded:
    // "hello%20world" becomes "hello world".
    auto term = PeravoSearchTerm::initWithTextSearchItemList(
        *answer({"P"}, "https://api.example.test/search?search_term=first&search_term=hello%20world"));
    EXPECT_EQ(term->text(), "hello world");
    // Asked directly, a URL without the parameter gives no value; it is building a term from an
    // answer that turns a missing text into an empty one.
    EXPECT_FALSE(PeravoSearchTerm::searchTermFromURLString("https://a.test/search?q=1"));
    EXPECT_FALSE(PeravoSearchTerm::searchTermFromURLString(std::nullopt));

    EXPECT_EQ(PeravoSearchTerm::initWithAttributes({{"text", "  hi \n"}})->text(), "hi");
    EXPECT_EQ(PeravoSearchTerm::initWithAttributes({{"text", "  "}})->itemType(), 8u);
}

TEST(PeravoSearchTerm, ArchiveKeepsTextAndTopResults) {
    auto term = PeravoSearchTerm::initWithText("song", {"A", "B"});
    // Set only so that its absence after decoding shows the token is left out of the archive.
    term->setSearchToken("not archived");
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(term));
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, {PeravoSearchTerm::kClassName});
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<PeravoSearchTerm>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), "song");
    EXPECT_EQ(copy->topResultStrings(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(copy->searchToken());
}

TEST(PeravoBuyLink, StoreEntriesOfTheBuyLinksElement) {
    // Hands the parser to the buy link at "buy_links" and notes the other names it is told about.
    // The inner "buy_link" elements must not appear among them, and "next" must, once the parser
    // has been given back.
    struct Delegate : platform::XMLParserDelegate {
        void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                                   const std::optional<std::string>&, const platform::XMLAttributes&) override {
            if (name == "buy_links")
                link = PeravoBuyLink::initWithParser(parser);
            else
                seen.push_back(name);
        }
        std::shared_ptr<PeravoBuyLink> link;
        std::vector<std::string> seen;
    };
    auto delegate = std::make_shared<Delegate>();
    // The failed itunes entry sets the failure flag, the other store has no effect on the result,
    // and the last itunes entry supplies the address with its spaces trimmed. Failure and address
    // can therefore both be present on one link.
    platform::XMLParser parser(bytes(R"(<r><buy_links><buy_link store="itunes" status="failure" url="http://f/"/>
        <buy_link store="other" url="http://o/"/><buy_link store="itunes" url=" http://s/ "/></buy_links><next/></r>)"));
    parser.setDelegate(delegate);
    ASSERT_TRUE(parser.parse());
    ASSERT_TRUE(delegate->link);
    EXPECT_TRUE(delegate->link->itmsFailure());
    EXPECT_EQ(delegate->link->itmsUrl(), "http://s/");
    EXPECT_EQ(delegate->seen, (std::vector<std::string>{"r", "next"}));
}
