#include "library/VQFoundation/NSArray+VQF.h"
#include "library/VQFoundation/NSMutableArray+VQF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using platform::Array;
using platform::Value;

namespace {

int compareNumbers(const Value& a, const Value& b) {
    const double x = a.doubleValue(), y = b.doubleValue();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

TEST(NSArrayVQF, FirstObject) {
    EXPECT_EQ(vqf_firstObject({}), std::nullopt);
    EXPECT_EQ(vqf_firstObject({Value(), Value(2)}), Value());
}

TEST(NSArrayVQF, MapConvertsBetweenNilsAndNullsOnlyWhenAsked) {
    const Array input{1, Value(), 2};
    auto doubled = [](const Value& v, std::size_t) { return Value(v.integerValue() * 2); };
    EXPECT_EQ(mapUsingBlock_vqf(input, doubled, true), (Array{2, 4}));
    EXPECT_EQ(mapUsingBlock_vqf(input, doubled), (Array{2, 0, 4})); // the null reaches the block

    auto noneForOne = [](const Value& v, std::size_t) -> std::optional<Value> {
        if (v.integerValue() == 1) {
            return std::nullopt;
        }
        return Value(v.integerValue() * 2);
    };
    EXPECT_EQ(mapUsingBlock_vqf(input, noneForOne, true), (Array{Value(), 4}));

    std::vector<std::size_t> indexes;
    mapUsingBlock_vqf(
        input,
        [&](const Value& v, std::size_t i) {
            indexes.push_back(i);
            return v;
        },
        true);
    EXPECT_EQ(indexes, (std::vector<std::size_t>{0, 2}));
}

TEST(NSMutableArrayVQF, RemovesEmptyObjects) {
    Array items{"", 0, Array{}, Value(), "text", platform::Data{}, platform::Dictionary{}};
    removeAllEmptyObjects(items);
    EXPECT_EQ(items, (Array{0, "text"}));

    Array front{"", "a"};
    removeEmptyFirstObject(front);
    removeEmptyFirstObject(front);
    EXPECT_EQ(front, (Array{"a"}));

    removeFirstObject(front);
    removeFirstObject(front);
    EXPECT_TRUE(front.empty());
}

TEST(NSMutableArrayVQF, SortAppliesEveryExchangeToPairedArrays) {
    Array numbers{3, 1, 2};
    Array names{"three", "one", "two"};
    Array flags{true, false, false, "extra rows stay"};
    ASSERT_TRUE(sortArrayUsingSelector(numbers, compareNumbers, {&names, &flags}));
    EXPECT_EQ(numbers, (Array{1, 2, 3}));
    EXPECT_EQ(names, (Array{"one", "two", "three"}));
    EXPECT_EQ(flags, (Array{false, false, true, "extra rows stay"}));
}

TEST(NSMutableArrayVQF, SortKeepsPairsTogetherOverManyGaps) {
    // Enough rows for the 40, 13, 4 and 1 gaps; each row's pair is its own text.
    Array numbers, labels;
    for (int i = 0; i < 200; ++i) {
        const int n = (i * 7919) % 211;
        numbers.push_back(n);
        labels.push_back("row" + std::to_string(n));
    }
    ASSERT_TRUE(sortArrayUsingSelector(numbers, compareNumbers, {&labels}));
    EXPECT_TRUE(
        std::is_sorted(numbers.begin(), numbers.end(), [](const Value& a, const Value& b) { return compareNumbers(a, b) < 0; }));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(labels[i].string(), "row" + std::to_string(numbers[i].integerValue()));
    }

    Array empty;
    EXPECT_TRUE(sortArrayUsingSelector(empty, compareNumbers));
}

TEST(NSMutableArrayVQF, SortRefusesMissingComparisonAndShortPairedArray) {
    Array numbers{3, 1, 2};
    Array shortNames{"three", "one"};

    const auto noCompare = sortArrayUsingSelector(numbers, nullptr);
    ASSERT_FALSE(noCompare);
    EXPECT_EQ(noCompare.error().description, "compare null selector given");

    EXPECT_FALSE(sortArrayUsingSelector(numbers, compareNumbers, {&shortNames}));
    EXPECT_EQ(numbers, (Array{3, 1, 2}));
    EXPECT_EQ(shortNames, (Array{"three", "one"}));
}
