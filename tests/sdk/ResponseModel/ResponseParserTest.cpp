#include "ResponseFixtures.h"

#include "QuilloCommandParser/QuilloData.h"
#include "QuilloCommandParser/QuilloDataEnumCommandResultViewType.h"
#include "QuilloCommandParser/QuilloDataEnumEmotion.h"
#include "QuilloCommandParser/QuilloDataEnumIcon.h"
#include "QuilloCommandParser/QuilloDataEnumQuilloServerFormat.h"
#include "QuilloCommandParser/QuilloDataEnumQuilloServerFormatVersion.h"
#include "QuilloCommandParser/QuilloDataEnumQuilloServerStatus.h"
#include "QuilloCommandParser/QuilloDataNumberArray.h"
#include "QuilloCommandParser/QuilloDataQuilloServer.h"
#include "QuilloCommandParser/QuilloDataStringArray.h"
#include "VQQuillo/VQResponseParser.h"

#include "platform/system/Calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::Value;

// A record with a field of every kind the binder fills, to check each against every JSON type.
class SampleRecord : public QuilloData {
public:
    static const QuilloClass& classDescriptor() {
        static const QuilloClassOf<SampleRecord> descriptor("SampleRecord", &QuilloData::classDescriptor(),
                                                            {
                                                                QuilloField::make("flag", &SampleRecord::setFlag),
                                                                QuilloField::make("small", &SampleRecord::setSmall),
                                                                QuilloField::make("count", &SampleRecord::setCount),
                                                                QuilloField::make("size", &SampleRecord::setSize),
                                                                QuilloField::make("ratio", &SampleRecord::setRatio),
                                                                QuilloField::make("level", &SampleRecord::setLevel),
                                                                QuilloField::make("title", &SampleRecord::setTitle),
                                                                QuilloField::make("number", &SampleRecord::setNumber),
                                                                QuilloField::make("when", &SampleRecord::setWhen),
                                                                QuilloField::make("link", &SampleRecord::setLink),
                                                                QuilloField::dictionary("state", &SampleRecord::setState),
                                                                QuilloField::any("anything", &SampleRecord::setAnything),
                                                                QuilloField::plainList("plain", &SampleRecord::setPlain),
                                                                QuilloField::make("child", &SampleRecord::setChild),
                                                                QuilloField::make("words", &SampleRecord::setWords),
                                                                QuilloField::readOnly("fixed", QuilloFieldKind::Text),
                                                                QuilloField::unsupported("pointer", "^v"),
                                                            },
                                                            [] {
                                                                QuilloClassHooks hooks;
                                                                hooks.enums = {{"level", &QuilloDataEnumEmotion::descriptor}};
                                                                return hooks;
                                                            }());
        return descriptor;
    }
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    void setFlag(bool v) { flag = v; }
    void setSmall(std::int32_t v) { small = v; }
    void setCount(std::int64_t v) { count = v; }
    void setSize(std::uint64_t v) { size = v; }
    void setRatio(float v) { ratio = v; }
    void setLevel(std::uint64_t v) { level = v; }
    void setTitle(std::optional<std::string> v) { title = std::move(v); }
    void setNumber(QuilloNumber v) { number = std::move(v); }
    void setWhen(std::optional<platform::Date> v) { when = v; }
    void setLink(std::optional<platform::URL> v) { link = std::move(v); }
    void setState(QuilloJSON v) { state = std::move(v); }
    void setAnything(QuilloJSON v) { anything = std::move(v); }
    void setPlain(QuilloJSON v) { plain = std::move(v); }
    void setChild(std::shared_ptr<SampleRecord> v) { child = std::move(v); }
    void setWords(std::shared_ptr<QuilloDataStringArray> v) { words = std::move(v); }

    bool flag = true;
    std::int32_t small = 7;
    std::int64_t count = 7;
    std::uint64_t size = 7;
    float ratio = 7;
    std::uint64_t level = 7;
    std::optional<std::string> title = "before";
    QuilloNumber number = Value(7);
    std::optional<platform::Date> when = platform::Date(7);
    std::optional<platform::URL> link = platform::URL::URLWithString("before:");
    QuilloJSON state = std::make_shared<const Value>(platform::Dictionary{{"before", 1}});
    QuilloJSON anything = std::make_shared<const Value>("before");
    QuilloJSON plain = std::make_shared<const Value>(platform::Array{1});
    std::shared_ptr<SampleRecord> child; // set before binding, so that clearing shows
    std::shared_ptr<QuilloDataStringArray> words = std::make_shared<QuilloDataStringArray>();
};

std::shared_ptr<SampleRecord> bindSample(const std::string& json) {
    auto record = std::make_shared<SampleRecord>();
    record->child = std::make_shared<SampleRecord>();
    VQResponseParser::bindJSONDictionary(jsonText(json), *record, 0);
    return record;
}

TEST(ResponseParserTest, DerivesFieldNamesFromKeys) {
    const std::pair<const char*, const char*> cases[] = {
        {"CommandKind", "commandKind"},
        {"HTMLData", "HTMLData"},
        {"SVNRevision", "SVNRevision"},
        {"CSS", "CSS"},
        {"domain_unique_id", "domainUniqueID"},
        {"_Format", "Format"},
        {"Description", "_description"},
        {"for", "ffor"},
        {"newItems", "nnewItems"},
        {"3DView", "n3DView"},
        {"a__b", "aB"},
        {"__text", "Text"},
        {"track_id", "trackID"},
        {"search_ID", "searchID"},
        {"x", "x"},
        {"", ""},
        {"Ab_9c", "ab9c"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(VQResponseParser::propertyNameFromJSONKey(key), name) << key;
}

TEST(ResponseParserTest, LaterKeyOfTheSameNameWinsAndUnknownKeysStayReachable) {
    auto record = bindSample(R"({"Title": "upper", "title": "lower", "Extra": {"a": 1}, "_Title": "underscored"})");
    EXPECT_EQ(record->title, "lower");
    EXPECT_EQ((*record)["Extra"]["a"].integerValue(), 1);
    EXPECT_TRUE((*record)["Missing"].isNull());
    EXPECT_EQ((*record)["_Title"].string(), "underscored");
}

TEST(ResponseParserTest, BooleanFieldsReadNumbersAndTextAndKeepTheirValueOtherwise) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"true", true},     {"false", false},      {"0", false},         {"2.5", true},      {"null", false},
        {"\"true\"", true}, {"\"false\"", false},  {"\"  +007\"", true}, {"\"-00\"", false}, {"\"Yes\"", true},
        {"\"no\"", false},  {"[1]", std::nullopt}, {"{}", std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        auto record = std::make_shared<SampleRecord>();
        record->flag = false;
        VQResponseParser::bindJSONDictionary(jsonText(std::string(R"({"flag": )") + json + "}"), *record, 0);
        EXPECT_EQ(record->flag, expected.value_or(false)) << json;
        record->flag = true;
        VQResponseParser::bindJSONDictionary(jsonText(std::string(R"({"flag": )") + json + "}"), *record, 0);
        EXPECT_EQ(record->flag, expected.value_or(true)) << json;
    }
}

TEST(ResponseParserTest, NumericFieldsConvertOrFallBackToZero) {
    struct Case {
        const char* json;
        std::int64_t count;
        std::uint64_t size;
        std::int32_t small;
        float ratio;
    };
    const Case cases[] = {
        {"12", 12, 12, 12, 12},
        {"\"12\"", 12, 12, 12, 12},
        {"\"16777217\"", 16777217, 16777217, 16777217, 16777216.0f}, // whole numbers in text stay exact
        {"\"9007199254740993\"", 9007199254740993, 9007199254740993u, 1, 9007199254740992.0f},
        {"-3.75", -3, static_cast<std::uint64_t>(-3), -3, -3.75f},
        {"\"1.5.2\"", 1, 1, 1, 1.5f},
        {"\"abc\"", 0, 0, 0, 0},
        {"\"+oo\"", 0, 0, 0, std::numeric_limits<float>::infinity()},
        {"1e300", 0, 0, 0, std::numeric_limits<float>::infinity()},
        {"null", 0, 0, 0, 0},
        {"[3]", 0, 0, 0, 0},
        {"{\"a\": 1}", 0, 0, 0, 0},
        {"true", 1, 1, 1, 1},
        {"4294967298", 4294967298, 4294967298u, 2, 4294967298.0f},
        {"\"\"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::string v = c.json;
        auto record = bindSample(R"({"count": )" + v + R"(, "size": )" + v + R"(, "small": )" + v + R"(, "ratio": )" + v + "}");
        EXPECT_EQ(record->count, c.count) << v;
        EXPECT_EQ(record->size, c.size) << v;
        EXPECT_EQ(record->small, c.small) << v;
        EXPECT_EQ(record->ratio, c.ratio) << v;
    }
}

TEST(ResponseParserTest, ObjectFieldsStoreConvertedValuesOrClear) {
    auto texts = bindSample(R"({"title": true, "number": "2.5", "anything": null, "state": {"k": [1]}})");
    EXPECT_EQ(texts->title, "1");
    ASSERT_TRUE(texts->number);
    EXPECT_DOUBLE_EQ(texts->number->doubleValue(), 2.5);
    ASSERT_TRUE(texts->anything);
    EXPECT_TRUE(texts->anything->isNull());
    EXPECT_EQ((*texts->state)["k"][0].integerValue(), 1);

    auto object = bindSample(R"({"title": {"b": 2, "a": "x"}, "number": "ten", "child": {"title": "inner"}})");
    EXPECT_EQ(object->title, R"({"a":"x","b":2})");
    EXPECT_FALSE(object->number);
    ASSERT_TRUE(object->child);
    EXPECT_EQ(object->child->title, "inner");

    // Values of the wrong type clear object fields, a dictionary field included.
    auto cleared = bindSample(R"({"title": [1], "number": [1], "when": {}, "link": 5, "state": [1, 2], "child": "text",
                          "plain": {"a": 1}, "words": 3})");
    EXPECT_FALSE(cleared->title);
    EXPECT_FALSE(cleared->number);
    EXPECT_FALSE(cleared->when);
    EXPECT_FALSE(cleared->link);
    EXPECT_FALSE(cleared->state);
    EXPECT_FALSE(cleared->child);
    EXPECT_FALSE(cleared->plain);
    EXPECT_FALSE(cleared->words);

    auto arrays = bindSample(
        R"({"plain": [1, "a"], "child": [{"title": "x"}], "words": ["a", 2, null, {"k": true}, [1]], "anything": [1]})");
    EXPECT_EQ(arrays->plain->count(), 2u);
    EXPECT_FALSE(arrays->child);
    ASSERT_TRUE(arrays->words);
    auto words = arrays->words->array();
    ASSERT_EQ(words->size(), 3u); // null and the array give no text
    EXPECT_EQ(std::get<std::string>((*words)[1]), "2");
    EXPECT_EQ(std::get<std::string>((*words)[2]), R"({"k":true})");
    EXPECT_TRUE(arrays->anything->isArray());
}

TEST(ResponseParserTest, ReadOnlyAndUnsupportedFieldsAreLeftAlone) {
    auto record = bindSample(R"({"fixed": "x", "pointer": "y", "flag": false})");
    EXPECT_FALSE(record->flag); // binding carried on after both
    EXPECT_EQ((*record)["fixed"].string(), "x");
}

TEST(ResponseParserTest, EnumerationsReadTextThroughTheBinderAndDirectly) {
    EXPECT_EQ(QuilloDataEnumCommandResultViewType::valueForString("Native"), 1);
    EXPECT_EQ(QuilloDataEnumCommandResultViewType::valueForString("NATIVE"), 1);
    EXPECT_EQ(QuilloDataEnumCommandResultViewType::valueForString("Nat-ive"), 1);
    EXPECT_EQ(QuilloDataEnumCommandResultViewType::valueForString("Nat_ive"), 0);
    EXPECT_EQ(QuilloDataEnumCommandResultViewType::valueForString("Error"), 4);
    EXPECT_EQ(QuilloDataEnumCommandResultViewType::valueForString("none"), 0);
    EXPECT_EQ(QuilloDataEnumCommandResultViewType::valueForString(""), 0);
    EXPECT_EQ(QuilloDataEnumIcon::valueForString("Coffee"), 5);
    EXPECT_EQ(QuilloDataEnumEmotion::valueForString("Coffee"), 0);
    EXPECT_EQ(QuilloDataEnumQuilloServerFormatVersion::valueForString("1.0"), 0);
    EXPECT_EQ(QuilloDataEnumQuilloServerFormatVersion::valueForString("10"), 1);
    EXPECT_EQ(QuilloDataEnumQuilloServerFormat::valueForString("quilloqueryresult"), 2);
    EXPECT_EQ(QuilloDataEnumQuilloServerStatus::valueForString("Error"), 2);
    EXPECT_EQ(QuilloDataEnum::valueForString("Native"), 0);

    auto server = VQResponseParser::objectWithClass<QuilloDataQuilloServer>(
        jsonText(R"({"Format": "Quillo Query_Result", "FormatVersion": "1.0", "Status": "Error", "LocalOrRemote": 2})"));
    ASSERT_TRUE(server);
    EXPECT_EQ(server->format(), 2u);
    EXPECT_EQ(server->formatVersion(), 1u);
    EXPECT_EQ(server->status(), 2u);
    EXPECT_EQ(server->localOrRemote(), 2u); // a number is stored without the enumeration
    auto none = VQResponseParser::objectWithClass<QuilloDataQuilloServer>(jsonText("{}"));
    EXPECT_EQ(none->status(), 0u);
    EXPECT_EQ(none->_dictionary()->count(), 0u);

    auto level = bindSample(R"({"level": "Ha ppy"})");
    EXPECT_EQ(level->level, 2u);
}

TEST(ResponseParserTest, DatesReadFourFormatsAndAYearAlone) {
    auto iso = VQResponseParser::dateValueFromValue(Value("2001-01-01 00:01:00"));
    ASSERT_TRUE(iso);
    EXPECT_DOUBLE_EQ(iso->timeIntervalSinceReferenceDate(), 60);
    auto posix = VQResponseParser::dateValueFromValue(Value("2001-01-02T00:00:00Z"));
    ASSERT_TRUE(posix);
    EXPECT_DOUBLE_EQ(posix->timeIntervalSinceReferenceDate(), 86400);
    auto quillo = VQResponseParser::dateValueFromValue(Value("Tue Jan 2 00:00:00 UTC 2001"));
    ASSERT_TRUE(quillo);
    EXPECT_DOUBLE_EQ(quillo->timeIntervalSinceReferenceDate(), 86400);
    auto day = VQResponseParser::dateValueFromValue(Value("2001-01-03"));
    ASSERT_TRUE(day);
    auto dayParts = platform::Calendar().components(*day);
    EXPECT_EQ(dayParts.day, 3);
    EXPECT_EQ(dayParts.hour, 0);

    auto year = VQResponseParser::dateValueFromValue(Value("1999"));
    ASSERT_TRUE(year);
    auto yearParts = platform::Calendar().components(*year);
    EXPECT_EQ(yearParts.year, 1999);
    EXPECT_EQ(yearParts.month, 1);
    EXPECT_EQ(yearParts.day, 1);
    EXPECT_FALSE(VQResponseParser::dateValueFromValue(Value("99999999999")));
    EXPECT_FALSE(VQResponseParser::dateValueFromValue(Value("1999a")));
    EXPECT_FALSE(VQResponseParser::dateValueFromValue(Value(platform::Array{})));
    auto epoch = VQResponseParser::dateValueFromValue(Value(978307200));
    ASSERT_TRUE(epoch);
    EXPECT_DOUBLE_EQ(epoch->timeIntervalSinceReferenceDate(), 0);
}

TEST(ResponseParserTest, URLsWithSpacesAreRetriedWithPlus) {
    EXPECT_EQ(VQResponseParser::URLValueFromValue(Value("https://a.test/x y"))->absoluteString(), "https://a.test/x+y");
    EXPECT_EQ(VQResponseParser::URLValueFromValue(Value("custom:thing"))->absoluteString(), "custom:thing");
    EXPECT_FALSE(VQResponseParser::URLValueFromValue(Value("https://a.test/%zz")));
    EXPECT_FALSE(VQResponseParser::URLValueFromValue(Value(3)));
    EXPECT_FALSE(VQResponseParser::URLValueFromValue(Value()));
}

TEST(ResponseParserTest, RecordsComeOnlyFromDictionaries) {
    EXPECT_FALSE(VQResponseParser::objectWithClass<SampleRecord>(jsonText("[1]")));
    EXPECT_FALSE(VQResponseParser::objectWithClass<SampleRecord>(Value("text")));
    EXPECT_FALSE(VQResponseParser::objectWithClass<SampleRecord>(Value()));
    EXPECT_FALSE(VQResponseParser::objectWithClass<SampleRecord>(Value(1)));
    EXPECT_EQ(VQResponseParser::classNameForPropertyType("@\"QuilloDataHints\""), "QuilloDataHints");
    EXPECT_EQ(VQResponseParser::classNameForPropertyType("@"), "");
    EXPECT_TRUE(VQResponseParser::isNumber(""));
    EXPECT_TRUE(VQResponseParser::isNumber("-1.5+"));
    EXPECT_FALSE(VQResponseParser::isNumber("1e5"));
}

} // namespace
