/*
 * Checks what Value yields when strings, numbers, booleans and null are read as another type, and
 * how containers index and compare. A table drives the conversions, while the container test
 * chains lookups through nested values. The last test takes a Date between its two epochs.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

using platform::Value;

TEST(Value, ConvertsLikeThePlatformNumberAndStringObjects) {
    struct Case {
        Value value;
        bool b;
        std::int64_t i;
        double d;
    };
    // Strings are read as a leading number after blanks, so " 0012abc" gives 12, while "YES" and
    // "true" are true yet count as 0. Fractions are cut toward zero: -3.5 gives -3.
    const Case cases[] = {
        {Value("YES"), true, 0, 0.0},        {Value("no"), false, 0, 0.0},    {Value("1"), true, 1, 1.0},
        {Value(" 0012abc"), true, 12, 12.0}, {Value("-3.5"), true, -3, -3.5}, {Value("true"), true, 0, 0.0},
        {Value("000"), false, 0, 0.0},       {Value(2.75), true, 2, 2.75},    {Value(0), false, 0, 0.0},
        {Value(true), true, 1, 1.0},         {Value(), false, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.description());
        EXPECT_EQ(c.value.boolValue(), c.b);
        EXPECT_EQ(c.value.integerValue(), c.i);
        EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.d);
    }
    EXPECT_EQ(*Value(12).stringValue(), "12");
    EXPECT_EQ(*Value(0.5).stringValue(), "0.5");
    EXPECT_EQ(*Value(3.0).stringValue(), "3");
    EXPECT_FALSE(Value(platform::Array{}).stringValue());
}

TEST(Value, ContainersLookUpAndCompareByValue) {
    platform::Dictionary d{{"a", Value(1)}, {"list", Value(platform::Array{Value("x"), Value(2.0)})}};
    Value v(d);
    EXPECT_EQ(v["a"], Value(1.0)); // numbers compare across integer and real
    EXPECT_EQ(v["list"][0].string(), "x");
    EXPECT_TRUE(v["missing"].isNull());
    // The list holds two values, so index 9 yields null instead of failing.
    EXPECT_TRUE(v["list"][9].isNull());
    EXPECT_TRUE(v["a"]["nested"].isNull());
    EXPECT_EQ(v.count(), 2u);
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(platform::Data{1, 2}), Value(platform::Data{1, 2}));
    EXPECT_NE(v.description().find("\"list\" = ("), std::string::npos);
}

TEST(Date, ConvertsBetweenReferenceDateAnd1970) {
    // 978307200 is the number of seconds from 1970 to the 2001 reference date, which leaves 12.5.
    auto d = platform::Date::fromTimeIntervalSince1970(978307200.0 + 12.5);
    EXPECT_DOUBLE_EQ(d.timeIntervalSinceReferenceDate(), 12.5);
    EXPECT_DOUBLE_EQ(d.timeIntervalSince1970(), 978307212.5);
    EXPECT_LT(d, d.addingTimeInterval(1));
}
