/*
 * Checks a shared registry that opens screens by name. Opening runs the registered function with
 * the given parameters, and a successful opening yields a check that the caller runs later to
 * learn whether the screen is ready. That check can record a reason for not being ready, which the
 * catalogue keeps until another screen is opened.
 */
#include "Classes/ui/VQUScreenCatalogue.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class VQUScreenCatalogueTest : public ::testing::Test {
protected:
    platform::TestEnvironment environment;
};

TEST_F(VQUScreenCatalogueTest, OpensByNameWithParametersAndListsNamesInOrder) {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    VQUScreenCatalogue::Parameters seen;
    // The opener runs inside open(), so the captured local is still alive when it is filled.
    catalogue.registerScreen("search", [&](const VQUScreenCatalogue::Parameters& parameters) {
        seen = parameters;
        return std::optional<VQUScreenCatalogue::ReadyCheck>([] { return true; });
    });
    catalogue.registerScreen("home", [](const auto&) { return std::optional<VQUScreenCatalogue::ReadyCheck>(); });

    // Names come back sorted, not in order of registration. The exact match also needs a catalogue
    // that holds no screens from another test.
    EXPECT_EQ(catalogue.names(), (std::vector<std::string>{"home", "search"}));
    auto ready = catalogue.open("search", {{"term", "abc"}});
    ASSERT_TRUE(ready);
    EXPECT_TRUE((*ready)());
    EXPECT_EQ(seen, (VQUScreenCatalogue::Parameters{{"term", "abc"}}));
    EXPECT_FALSE(catalogue.open("home", {})) << "an opener may refuse";
    // An unknown name gives the same empty result as a refusal; hasScreen() tells the two apart.
    EXPECT_FALSE(catalogue.open("unknown", {}));
    EXPECT_FALSE(catalogue.hasScreen("unknown"));
}

// A reason given while one screen opens belongs to that opening: the next one starts clear.
TEST_F(VQUScreenCatalogueTest, AReasonAScreenCannotBeReadyHoldsUntilTheNextOpening) {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen("list", [&catalogue](const auto&) {
        return std::optional<VQUScreenCatalogue::ReadyCheck>([&catalogue] {
            catalogue.cannotBeReady("no such row");
            return false;
        });
    });
    catalogue.registerScreen("home",
                             [](const auto&) { return std::optional<VQUScreenCatalogue::ReadyCheck>([] { return true; }); });
    auto list = catalogue.open("list", {});
    ASSERT_TRUE(list);
    // Opening alone records nothing. The reason appears once the returned check has run on the
    // next line.
    EXPECT_FALSE(catalogue.blockedReason());
    EXPECT_FALSE((*list)());
    EXPECT_EQ(catalogue.blockedReason(), "no such row");
    ASSERT_TRUE(catalogue.open("home", {}));
    EXPECT_FALSE(catalogue.blockedReason());
}

TEST_F(VQUScreenCatalogueTest, ResetForgetsScreens) {
    VQUScreenCatalogue::sharedInstance().registerScreen("home", [](const auto&) { return std::nullopt; });
    VQUScreenCatalogue::resetForTesting();
    // The instance is fetched again after the reset, so no reference from before it is used.
    EXPECT_TRUE(VQUScreenCatalogue::sharedInstance().names().empty());
}

TEST_F(VQUScreenCatalogueTest, ParsesKeyValueWords) {
    struct Case {
        std::vector<std::string> words;
        std::optional<VQUScreenCatalogue::Parameters> expected;
    };
    // No words give an empty map, which is distinct from the nullopt of a malformed word. A word
    // is split at its first equals sign, so "url=a=b" yields "a=b". The value may be empty but the
    // key may not, and a repeated key keeps its last value.
    const Case cases[] = {
        {{}, VQUScreenCatalogue::Parameters{}},
        {{"term=abc", "empty="}, VQUScreenCatalogue::Parameters{{"term", "abc"}, {"empty", ""}}},
        {{"url=a=b"}, VQUScreenCatalogue::Parameters{{"url", "a=b"}}},
        {{"term=x", "term=y"}, VQUScreenCatalogue::Parameters{{"term", "y"}}},
        {{"noequals"}, std::nullopt},
        {{"=value"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQUScreenCatalogue::parseParameters(c.words), c.expected) << ::testing::PrintToString(c.words);
}

} // namespace
