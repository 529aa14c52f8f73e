#include "Classes/analytics/VQDEventParameters.h"

#include <gtest/gtest.h>

using platform::Dictionary;
using platform::Value;

// However names arrive, the list stays sorted with each name once, and reads as the map would.
TEST(VQDEventParametersTest, StaysSortedAndUniqueWhateverTheOrderOfArrival) {
    VQDEventParameters p;
    p.append("b", "1");
    p.append("d", "2");
    p.append("a", "3"); // out of order
    p.append("d", "4"); // again
    p.set("c", 5);
    p.set("b", "6");
    EXPECT_EQ(p.dictionary(), (Dictionary{{"a", "3"}, {"b", "6"}, {"c", 5}, {"d", "4"}}));
    std::string names;
    for (const auto& [name, value] : p) names += name;
    EXPECT_EQ(names, "abcd");
    EXPECT_EQ(p.size(), 4u);

    ASSERT_NE(p.find("c"), nullptr);
    EXPECT_EQ(*p.find("c"), Value(5));
    EXPECT_EQ(p.find("cc"), nullptr);
    EXPECT_EQ(p.find(""), nullptr);
    EXPECT_TRUE(p["e"].isNull());
    *p.find("a") = "7";
    EXPECT_EQ(p["a"], Value("7"));

    const Dictionary from{{"x", "1"}, {"extraParams", ""}, {"y", Dictionary{{"z", 1}}}};
    EXPECT_EQ(VQDEventParameters(from).dictionary(), from);
    EXPECT_TRUE(VQDEventParameters().dictionary().empty());
}
