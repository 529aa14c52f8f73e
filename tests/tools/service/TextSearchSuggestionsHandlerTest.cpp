#include "tools/service/TextSearchSuggestionsHandler.h"

#include <gtest/gtest.h>

namespace {

using service::TextSearchSuggestionsHandler;

std::string list(const std::string& terms) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><search_terms>" + terms + "</search_terms></corvane>";
}

TEST(TextSearchSuggestionsHandlerTest, AnswersTheFixtureLinesThatHoldTheTermIgnoringCase) {
    const std::string fixture = "Harbour Lights\nThe Lanterns\n\nRock & Roll\nlanterns <live>\n";
    struct Case {
        const char* term;
        std::string reply;
    };
    const Case cases[] = {
        {"LANT", list("<search_term text=\"The Lanterns\"/><search_term text=\"lanterns &lt;live&gt;\"/>")},
        {"&", list("<search_term text=\"Rock &amp; Roll\"/>")},
        {"  ", list("")},
        {"", list("")},
        {"nothing like it", list("")},
    };
    for (const Case& c : cases) EXPECT_EQ(TextSearchSuggestionsHandler::suggestionsReply(c.term, fixture), c.reply) << c.term;

    std::string many;
    for (int i = 0; i < 15; ++i) many += "term " + std::to_string(i) + "\n";
    const std::string reply = TextSearchSuggestionsHandler::suggestionsReply("term", many);
    std::size_t count = 0;
    for (std::size_t at = reply.find("<search_term "); at != std::string::npos; at = reply.find("<search_term ", at + 1)) ++count;
    EXPECT_EQ(count, TextSearchSuggestionsHandler::kMaxSuggestions);
}

} // namespace
