/*
 * Checks the parser of strings tables: which forms of entry it accepts, how it decodes escapes and
 * UTF-16 input, and how it reports a malformed table. Good input yields a map from key to text,
 * and bad input yields an error whose description names the line.
 */
#include "platform/system/StringsTable.h"

#include <gtest/gtest.h>

using platform::StringsTable;

TEST(StringsTable, ReadsQuotedAndBareEntriesWithCommentsAndEscapes) {
    // The raw string passes its backslashes on as written, so the escapes are left for the parser
    // to decode.
    auto table = StringsTable::parse(R"(/* A block comment
   over two lines */
"plain" = "Hello";   // a line comment
"quote" = "She said \"hi\"\\";
"lines" = "one\ntwo\ttab";
"unicode" = "caf\U00E9 \u2014 \UD83C\UDFB5";
bare_key = "bare";
"self";
"key with space " = 'kept';
"octal" = "\101";
)");
    ASSERT_TRUE(table.ok());
    const auto& e = *table;
    EXPECT_EQ(e.at("plain"), "Hello");
    EXPECT_EQ(e.at("quote"), "She said \"hi\"\\");
    EXPECT_EQ(e.at("lines"), "one\ntwo\ttab");
    // The last two escapes are a surrogate pair and make one character: 0x10000 + (0x3C << 10) +
    // 0x3B5 = 0x1F3B5.
    EXPECT_EQ(e.at("unicode"), "caf\u00e9 \u2014 \U0001F3B5");
    EXPECT_EQ(e.at("bare_key"), "bare");
    // An entry without an equals sign has its key as its value.
    EXPECT_EQ(e.at("self"), "self");
    EXPECT_EQ(e.at("octal"), "A");
    EXPECT_EQ(e.at("key with space "), "kept");
}

TEST(StringsTable, LaterEntriesWin) {
    auto table = StringsTable::parse("\"a\" = \"1\";\n\"a\" = \"2\";");
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(table->at("a"), "2");
}

TEST(StringsTable, ReadsUTF16WithByteOrderMark) {
    std::u16string text = u"\"k\" = \"v\u00e9\";";
    // FF FE marks little-endian UTF-16, so the loop writes the low byte of each unit first.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    auto table = StringsTable::parse(bytes);
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(table->at("k"), "v\u00e9");
}

TEST(StringsTable, RejectsMalformedTablesWithTheLine) {
    const char* bad[] = {
        "\"a\" = \"1\"",           // no semicolon
        "\"a\" \"1\";",            // no equals sign
        "\"a\" = \"unterminated;", // open string
        "/* open comment",
        "\"a\" = \"\\UD83C\";", // lone surrogate
        "\"a\" = ;",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        auto table = StringsTable::parse(text);
        ASSERT_FALSE(table.ok());
        EXPECT_NE(table.error().description.find("line 1"), std::string::npos);
    }
    // The error must name the line where the text breaks off, not the line where the table starts.
    auto second = StringsTable::parse("\"a\" = \"1\";\n\"b\" = ");
    ASSERT_FALSE(second.ok());
    EXPECT_NE(second.error().description.find("line 2"), std::string::npos);
}
