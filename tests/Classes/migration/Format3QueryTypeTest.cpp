/*
 * Runs a table of inputs through the query type mapping. Several rows satisfy more than one rule,
 * so the expected number also fixes which rule comes first.
 */
#include "Classes/migration/PRVFormat2ResultFacts.h"

#include <gtest/gtest.h>

TEST(Format3QueryType, MappingTriesItsRulesInOrder) {
    using F = PRVFormat2ResultFacts;
    // These facts alone would give 1 for a music search. Rows that use them and expect another
    // number show that an earlier rule decided.
    const F oneTrack{1, 1, false, false, false};
    const struct {
        const char* name;
        std::int64_t numResults;
        std::uint64_t type;
        // Text and say give 5 and 4 without a list, whereas music needs one and falls to 0.
        std::optional<F> list;
        std::int32_t expected;
    } cases[] = {
        {"pending wins over everything", -1, 3, oneTrack, 8},
        {"no result", 0, 1, oneTrack, 9},
        {"text", 4, 3, std::nullopt, 5},
        {"say", 4, 2, std::nullopt, 4},
        {"unknown type", 4, 0, oneTrack, 0},
        {"music without a list", 4, 1, std::nullopt, 0},
        {"several tracks", 4, 1, F{1, 2, false, false, false}, 3},
        {"no track", 4, 1, F{1, 0, false, false, false}, 3},
        {"one track with recordings", 4, 1, F{1, 1, true, true, false}, 3},
        {"one track heard on a station", 4, 1, F{1, 1, false, true, false}, 2},
        {"one track", 4, 1, oneTrack, 1},
        {"one station", 4, 1, F{15, 1, false, false, true}, 6},
        {"one site", 4, 1, F{15, 1, false, false, false}, 7},
        {"two sites", 4, 1, F{15, 2, false, false, true}, 0},
        {"an artist list", 4, 1, F{2, 1, false, false, false}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PRVFormat2ResultFacts::format3QueryTypeForNumResults(c.numResults, c.type, c.list), c.expected) << c.name;
}
