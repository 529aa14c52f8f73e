/*
 * Checks that text meant for a terminal has its control characters and undecodable bytes spelled
 * out as visible escapes, while other characters, accents and emoji among them, pass unchanged.
 */
#include "platform/foundation/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string text;
    // Lets line feeds and tabs through; a carriage return is escaped either way.
    bool keepLineBreaks;
    std::string printed;
};

TEST(TerminalTextTest, ControlCharactersAndBrokenUTF8AreEscapedAndTheRestStays) {
    const Case cases[] = {
        {"plain text and accents", "Caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xb5 ok", false,
         "Caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xb5 ok"},
        {"a screen clear", "\x1b[2J\x1b[Hhi", false, "\\x1b[2J\\x1b[Hhi"},
        {"a line break in an e-mail", "alice@example.com\nroot@evil", false, "alice@example.com\\x0aroot@evil"},
        {"carriage return, tab, bell, NUL and DEL", std::string("a\rb\tc\ad\0e\x7f", 10), false,
         "a\\x0db\\x09c\\x07d\\x00e\\x7f"},
        {"C1 controls, CSI among them",
         "x\xc2\x9b"
         "31my\xc2\x85z\xc2\xa0",
         false, "x\\u009b31my\\u0085z\xc2\xa0"},
        {"bytes that are no UTF-8",
         "a\x9b"
         "b\xc3(\xed\xa0\x80\xf5\x80\x80\x80\xe2\x82",
         false, "a\\x9bb\\xc3(\\xed\\xa0\\x80\\xf5\\x80\\x80\\x80\\xe2\\x82"},
        {"a document keeps its lines", "<a>\n\t<b/>\r\n</a>\x1b", true, "<a>\n\t<b/>\\x0d\n</a>\\x1b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::terminalText(c.text, c.keepLineBreaks), c.printed);
    }
}

} // namespace
