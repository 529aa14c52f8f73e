/*
 * Runs the place search on the geocoder table from the source tree, passed in as text so no server
 * is needed, and checks which cities the JSON reply names and what each entry holds.
 */
#include "tools/service/PlaceSearchHandler.h"

#include "platform/foundation/JSONSerialization.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using service::PlaceSearchHandler;

// A file that can't be opened gives an empty string, which the test asserts against before it runs
// a case.
std::string searchTable() {
    std::ifstream file(std::string(VARNELLO_SOURCE_DIR) + "/resources/service/geocoder/search.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(PlaceSearchHandlerTest, AnswersTheNamedCitiesAndNothingForAnUnknownText) {
    const std::string table = searchTable();
    ASSERT_FALSE(table.empty());
    struct Case {
        const char* text;
        long limit;
        std::vector<std::string> expected;
    };
    // Letter case, padding and a trailing country don't hinder a match, while a limit of 0 empties
    // the answer even for a known city.
    const Case cases[] = {
        {"madrid", 10, {"Madrid"}}, {"  London, UK ", 10, {"London"}}, {"London", 0, {}}, {"Atlantis", 10, {}}, {"", 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string reply = PlaceSearchHandler::searchReply(c.text, c.limit, table);
        auto json = platform::JSONSerialization::JSONObjectWithData(platform::Data(reply.begin(), reply.end()));
        // No match must still be a JSON array, just an empty one.
        ASSERT_TRUE(json && json->isArray()) << reply;
        std::vector<std::string> names;
        for (const auto& place : json->array()) {
            names.push_back(place["name"].string());
            EXPECT_FALSE(place.contains("names"));
            EXPECT_EQ(place["boundingbox"].array().size(), 4u);
            EXPECT_TRUE(place["address"].contains("postcode"));
        }
        EXPECT_EQ(names, c.expected);
    }
}

} // namespace
