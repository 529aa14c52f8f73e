/*
 * Checks that a URL can be parsed, given another query item and written out again without losing
 * the items it had, and that text which is no absolute URL is refused with an error of the class's
 * own domain.
 */
#include "platform/foundation/URLComponents.h"

#include <gtest/gtest.h>

namespace {

using platform::URLComponents;
using Item = URLComponents::QueryItem;

TEST(URLComponentsTest, AppendsAQueryItemAfterTheExistingOnes) {
    struct Case {
        const char* url;
        const char* appended;
        // An item without an equals sign has no value, which is not the same as an empty one, and
        // is written back without the sign.
        std::vector<Item> items;
    } cases[] = {
        {"https://radio.example.net/live?x=1", "https://radio.example.net/live?x=1&autoplay=1", {{"x", "1"}, {"autoplay", "1"}}},
        {"https://radio.example.net/live?autoplay=0",
         "https://radio.example.net/live?autoplay=0&autoplay=1",
         {{"autoplay", "0"}, {"autoplay", "1"}}},
        {"https://radio.example.net/live", "https://radio.example.net/live?autoplay=1", {{"autoplay", "1"}}},
        {"varnello://open?page=custom_page&flag",
         "varnello://open/?page=custom_page&flag&autoplay=1",
         {{"page", "custom_page"}, {"flag", std::nullopt}, {"autoplay", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto components = URLComponents::componentsWithString(c.url);
        ASSERT_TRUE(components.ok());
        // Appending does not replace an item of the same name: autoplay=0 stays in front of the
        // new autoplay=1.
        components->appendQueryItem("autoplay", "1");
        // The whole URL is compared, which also shows that a URL with a host but no path gains a
        // slash before its query.
        EXPECT_EQ(components->string(), c.appended);
        EXPECT_EQ(components->queryItems(), c.items);
    }
}

TEST(URLComponentsTest, EncodesAppendedValuesAndRefusesWhatItCannotParse) {
    auto components = URLComponents::componentsWithString("https://example.net/a");
    ASSERT_TRUE(components.ok());
    components->appendQueryItem("q", "a b&c");
    EXPECT_EQ(components->queryItems().back().name, "q");
    // A single item shows that the ampersand in the value was escaped; left bare, it would split
    // the query in two.
    EXPECT_EQ(components->queryItems().size(), 1u);
    for (const char* bad : {"", "not a url", "/relative/path"}) {
        auto refused = URLComponents::componentsWithString(bad);
        ASSERT_FALSE(refused.ok()) << bad;
        EXPECT_EQ(refused.error().domain, URLComponents::kErrorDomain);
    }
}

} // namespace
