/*
 * Turns the bytes of a string table into a sorted map from key to text. Loading reads the whole
 * file and hands it to the parse step, which brings the bytes to UTF-8 and then walks them once.
 * The parser holds a view of the text and one position that only moves forward; its helpers report
 * trouble as a message, which the main loop turns into an error with a line number. The first
 * error ends the parse, and no partial table comes back.
 */
#include "platform/system/StringsTable.h"

#include <unicode/unistr.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

const char* const kDomain = "StringsTableErrorDomain";

// Writes one code point as one to four bytes: 0xE9 takes the second branch and gives 0xC3 0xA9.
// Surrogates are not checked here, so the caller must have joined or refused them already.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Since '/' counts as a word character, a comment that follows a bare word needs white space
// before it, or its slash joins the word.
bool isBareWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '+' || c == '/' || c == ':' || c == '.' ||
           c == '-';
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    Result<StringsTable::Entries> run() {
        StringsTable::Entries entries;
        while (true) {
            if (auto e = skipSpaceAndComments(); !e.empty()) return fail(e);
            // The text may end only here, between entries. Later in an entry peek() gives '\0' at
            // the end, which matches nothing expected, so a cut-off entry is an error.
            if (pos_ >= s_.size()) return entries;
            std::string key, value;
            if (auto e = token(key); !e.empty()) return fail(e);
            if (auto e = skipSpaceAndComments(); !e.empty()) return fail(e);
            if (peek() == ';') {
                value = key;
            } else {
                if (peek() != '=') return fail("expected '='");
                ++pos_;
                if (auto e = skipSpaceAndComments(); !e.empty()) return fail(e);
                if (auto e = token(value); !e.empty()) return fail(e);
                if (auto e = skipSpaceAndComments(); !e.empty()) return fail(e);
                if (peek() != ';') return fail("expected ';'");
            }
            ++pos_;
            // A key that occurs twice keeps its last text.
            entries.insert_or_assign(std::move(key), std::move(value));
        }
    }

private:
    char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

    // Counts the newlines before pos_, so the line is where parsing stopped: an unterminated
    // comment names the line it opens on, an unterminated string the last line of the text.
    Error fail(const std::string& what) const {
        std::size_t line = 1;
        for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i) line += s_[i] == '\n';
        return Error(kDomain, 1, what + " at line " + std::to_string(line));
    }

    // Like the other helpers that return a string, gives an empty one on success and the error
    // message otherwise.
    std::string skipSpaceAndComments() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (s_.substr(pos_, 2) == "//") {
                auto end = s_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? s_.size() : end + 1;
            } else if (s_.substr(pos_, 2) == "/*") {
                auto end = s_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) return "unterminated comment";
                pos_ = end + 2;
            } else {
                break;
            }
        }
        return {};
    }

    std::string token(std::string& out) {
        if (peek() == '"' || peek() == '\'') return quoted(out);
        std::size_t start = pos_;
        while (pos_ < s_.size() && isBareWordChar(s_[pos_])) ++pos_;
        if (pos_ == start) return "expected a quoted string";
        out.assign(s_.substr(start, pos_ - start));
        return {};
    }

    // Reads 4 hex digits after \U or \u; a high surrogate must be followed by its low half.
    std::string unicodeEscape(std::string& out) {
        auto hex4 = [&](char32_t& v) {
            if (pos_ + 4 > s_.size()) return false;
            v = 0;
            for (int i = 0; i < 4; ++i) {
                char c = s_[pos_ + i];
                if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
            }
            // The position moves only once all four digits have proved valid.
            pos_ += 4;
            return true;
        };
        char32_t c = 0;
        if (!hex4(c)) return "bad \\U escape";
        if (c >= 0xD800 && c <= 0xDBFF) {
            char32_t low = 0;
            if (s_.substr(pos_, 2) != "\\U" && s_.substr(pos_, 2) != "\\u") return "unpaired surrogate";
            pos_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return "unpaired surrogate";
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return "unpaired surrogate";
        }
        appendUTF8(out, c);
        return {};
    }

    // Starts on the opening quote and ends just past the same kind of quote; the other kind is
    // ordinary text inside. Line breaks are kept as they are.
    std::string quoted(std::string& out) {
        char quote = s_[pos_++];
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == quote) return {};
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the very last character leaves the loop and is reported as an
            // unterminated string.
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'U':
            case 'u':
                if (auto err = unicodeEscape(out); !err.empty()) return err;
                break;
            default:
                // The octal value is a code point, not a raw byte: \351 is 3*8+5 = 29, then 29*8+1
                // = 233, written as the two bytes of U+00E9. A fourth digit is ordinary text.
                if (e >= '0' && e <= '7') { // up to three octal digits
                    int v = e - '0';
                    for (int i = 0; i < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++i)
                        v = v * 8 + (s_[pos_++] - '0');
                    appendUTF8(out, char32_t(v));
                } else {
                    out += e; // \" \\ \' and any other character stand for themselves
                }
            }
        }
        return "unterminated string";
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// UTF-16 files (with a byte-order mark) become UTF-8; a UTF-8 mark is dropped.
std::string toUTF8(std::string_view bytes) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
        bool little = b(0) == 0xFF;
        std::u16string units;
        // Starts past the mark and joins two bytes to a unit in the order the mark gave: 41 00
        // after FF FE is 0x0041, "A".
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += little ? char16_t(b(i) | (b(i + 1) << 8)) : char16_t((b(i) << 8) | b(i + 1));
        std::string out;
        icu::UnicodeString(units.data(), int32_t(units.size())).toUTF8String(out);
        return out;
    }
    if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return std::string(bytes.substr(3));
    return std::string(bytes);
}

} // namespace

Result<StringsTable::Entries> StringsTable::parse(std::string_view bytes) {
    // The parser only views this string, so it must live until run() has returned.
    std::string text = toUTF8(bytes);
    return Parser(text).run();
}

Result<StringsTable::Entries> StringsTable::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Code 2 marks a file that cannot be opened; syntax errors carry code 1.
    if (!in) return Error(kDomain, 2, "cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parse(bytes.str());
}

} // namespace platform
