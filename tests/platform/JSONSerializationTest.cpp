/*
 * Drives JSON text through the reader and Value trees through the writer, then compares values,
 * error codes and exact output. Inputs come from a fixture file, from short literals, or from
 * strings built to sit at or beyond the depth and size caps. Reading and writing both return a
 * result that has to be tested with ok() before its value is used.
 */
#include "platform/foundation/JSONSerialization.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

using testsupport::bytes;
std::string text(const platform::Data& data) { return std::string(data.begin(), data.end()); }

// VARNELLO_SOURCE_DIR must be defined by the build as the source root. A file that can't be opened
// yields empty content, which the reader refuses, so the test stops at its first ASSERT.
platform::Data fixture(const std::string& name) {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/json/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return bytes(content.str());
}

TEST(JSONSerializationTest, ReadsNestedValuesWithExactIntegers) {
    auto read = platform::JSONSerialization::JSONObjectWithData(fixture("nested.json"));
    ASSERT_TRUE(read.ok()) << read.error().description;
    const Value& v = *read;
    EXPECT_TRUE(v["count"].isInteger());
    EXPECT_EQ(v["count"].integerValue(), 9007199254740993); // not representable as a double
    EXPECT_EQ(v["negative"], Value(-42));
    EXPECT_EQ(v["ratio"], Value(0.25));
    EXPECT_TRUE(v["big"].isReal());
    EXPECT_TRUE(v["huge"].isReal()); // beyond 64 bits: the nearest real
    EXPECT_EQ(v["flags"], Value(Array{true, false, Value()}));
    EXPECT_EQ(v["items"][0]["name"], Value("Caf\xc3\xa9 \xf0\x9f\x8e\xb5"));
    EXPECT_EQ(v["items"][0]["tags"], Value(Array{}));
    EXPECT_EQ(v["items"][1]["nested"]["deep"], Value(Array{Value(Array{1, Array{2.5}})}));
    EXPECT_EQ(v["empty"], Value(Dictionary{}));
}

TEST(JSONSerializationTest, RefusesWhatIsNotAMapOrAList) {
    // Each entry breaks one rule: a top level that is no container, a trailing comma, text after
    // the value, a comment, single quotes, a byte that is not UTF-8, a lone minus, or a number too
    // large for a double.
    const char* refused[] = {
        "\"bare string\"", "42",     "null",       "true",     "",           "   ", "[1,]",
        "{\"a\":1} x",     "[1][2]", "/* c */ []", "{'a': 1}", "[\"\xff\"]", "[-]", "[1e400]",
    };
    for (const char* input : refused) {
        auto read = platform::JSONSerialization::JSONObjectWithData(bytes(input));
        ASSERT_FALSE(read.ok()) << input;
        EXPECT_EQ(read.error().domain, "NSCocoaErrorDomain") << input;
        EXPECT_EQ(read.error().code, platform::JSONSerialization::ReadCorruptError) << input;
    }
}

TEST(JSONSerializationTest, CapsNestingAndSize) {
    // Exactly MaxDepth nested arrays must still be read, so the cap is inclusive.
    std::string deep(platform::JSONSerialization::MaxDepth, '[');
    deep += std::string(platform::JSONSerialization::MaxDepth, ']');
    EXPECT_TRUE(platform::JSONSerialization::JSONObjectWithData(bytes(deep)).ok());
    std::string tooDeep(100000, '[');
    tooDeep += std::string(100000, ']');
    EXPECT_FALSE(platform::JSONSerialization::JSONObjectWithData(bytes(tooDeep)).ok());

    // Spaces between the two brackets make this a well-formed empty array, so its length, one byte
    // over the cap, is the only ground for refusal.
    platform::Data large(platform::JSONSerialization::MaxInputLength + 1, ' ');
    large.front() = '[';
    large.back() = ']';
    EXPECT_FALSE(platform::JSONSerialization::JSONObjectWithData(large).ok());
}

TEST(JSONSerializationTest, WritesCompactJSONThatReadsBack) {
    // The keys go in as b, a, n and come out sorted. 3.0 and -0.0 keep their fraction and sign in
    // the text, so they read back as reals and the final comparison holds.
    Value object(
        Dictionary{{"b", Array{1, 2.5, 3.0, -0.0, true, Value()}}, {"a", "x/\"y\"\n\xc3\xa9"}, {"n", -9007199254740993}});
    auto written = platform::JSONSerialization::dataWithJSONObject(object);
    ASSERT_TRUE(written.ok()) << written.error().description;
    EXPECT_EQ(text(*written), "{\"a\":\"x/\\\"y\\\"\\n\xc3\xa9\",\"b\":[1,2.5,3.0,-0.0,true,null],\"n\":-9007199254740993}");
    auto back = platform::JSONSerialization::JSONObjectWithData(*written);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, object);
}

TEST(JSONSerializationTest, RefusesToWriteWhatJSONCannotHold) {
    const Value refused[] = {
        Value("top-level string"),
        Value(Array{platform::Data{1, 2}}),
        Value(Array{platform::Date(0)}),
        Value(Array{std::numeric_limits<double>::infinity()}),
        Value(Dictionary{{"bad", std::string("\xff")}}),
    };
    for (const auto& value : refused) {
        auto written = platform::JSONSerialization::dataWithJSONObject(value);
        ASSERT_FALSE(written.ok()) << value.description();
        EXPECT_EQ(written.error().code, platform::JSONSerialization::WriteInvalidError);
    }
}

} // namespace
