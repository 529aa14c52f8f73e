#include "library/VQFoundation/NSString+VQF.h"

#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "platform/system/Calendar.h"

#include "platform/foundation/Hashing.h"
#include "platform/foundation/UUID.h"

#include <arpa/inet.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <vector>

namespace {

const char kUpperHex[] = "0123456789ABCDEF";

void appendEscapedByte(std::string& out, unsigned char byte) {
    out += '%';
    out += kUpperHex[byte >> 4];
    out += kUpperHex[byte & 0x0F];
}

bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters a URL may hold as they are, in the platform's legacy escaping.
bool isLegalURLCharacter(unsigned char c) {
    static constexpr std::string_view kLegal = "!#$&'()*+,-./:;=?@_~";
    return isAsciiAlnum(c) || (c != 0 && kLegal.find(char(c)) != std::string_view::npos);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isValidUTF8(std::string_view s) {
    int32_t i = 0, length = int32_t(s.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(s.data(), i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// Percent-decoding; absent for a malformed escape or bytes that are not UTF-8.
std::optional<std::string> percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;
        int hi = hexValue(s[i + 1]);
        int lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    if (!isValidUTF8(out)) return std::nullopt;
    return out;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

std::string replaceAll(std::string s, const std::vector<std::pair<std::string, std::string>>& table) {
    for (const auto& [from, to] : table) s = replaceAll(std::move(s), from, to);
    return s;
}

bool isNewline(UChar32 c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isWhitespaceOrNewline(UChar32 c) {
    // Most text a page trims starts and ends in ASCII, where the space is the one space separator.
    if (c >= 0 && c < 0x80) return c == ' ' || c == '\t' || (c >= 0x0A && c <= 0x0D);
    return isNewline(c) || u_charType(c) == U_SPACE_SEPARATOR;
}

std::string_view trimWhitespaceAndNewlines(std::string_view s) {
    int32_t length = int32_t(s.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(s.data(), next, length, c);
        if (!isWhitespaceOrNewline(c)) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t prev = end;
        UChar32 c;
        U8_PREV(s.data(), start, prev, c);
        if (!isWhitespaceOrNewline(c)) break;
        end = prev;
    }
    return s.substr(start, end - start);
}

std::vector<std::string> splitAt(std::string_view s, std::string_view separators) {
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (separators.find(c) != std::string_view::npos)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

long integerValue(const std::string& s) { return long(platform::Value(s).integerValue()); }

// A process-wide cache of formatted server dates, keyed by the input text.
class DateTextCache {
public:
    std::optional<std::string> find(std::string_view key) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        return it == entries_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void store(std::string_view key, const std::string& value) {
        std::lock_guard lock(mutex_);
        // Keys are the server's texts: the cache starts over rather than grow without end.
        if (entries_.size() >= kMaxEntries) entries_.clear();
        entries_.emplace(std::string(key), value);
    }

private:
    static constexpr std::size_t kMaxEntries = 4096;
    std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> entries_;
};

std::string yearStringFromWrittenDate(std::string_view s) {
    static thread_local platform::DateFormatter medium;
    static thread_local platform::DateFormatter yearOnly;
    static thread_local bool made = false;
    if (!made) {
        medium.setDateStyle(platform::DateFormatter::Style::Medium);
        yearOnly.setDateFormat("YYYY");
        made = true;
    }
    std::string text(s);
    auto date = medium.dateFromString(text);
    if (!date) date = yearOnly.dateFromString(text);
    if (!date) return {};
    return std::to_string(platform::Calendar().components(*date).year);
}

platform::Date dateFromParts(const std::vector<std::string>& parts) {
    platform::Calendar::Components c;
    c.year = int(integerValue(parts[0]));
    c.month = int(integerValue(parts[1]));
    c.day = parts.size() > 2 ? int(integerValue(parts[2])) : 1;
    return platform::Calendar().date(c);
}

} // namespace

std::string stringByURLEncoding(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 3 / 2);
    for (unsigned char c : s) {
        if (c == 0) break; // the text ends at its first zero byte
        if (c == ' ')
            out += '+';
        else if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += char(c);
        else
            appendEscapedByte(out, c);
    }
    return out;
}

std::string urlEncode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (isLegalURLCharacter(c))
            out += char(c);
        else
            appendEscapedByte(out, c);
    }
    return out;
}

std::string urlFullEncode(std::string_view s) {
    if (s.empty()) return {};
    // Every position, the last character included.
    static const std::vector<std::pair<std::string, std::string>> kExtra = {{"\"", "%22"}, {"&", "%26"}, {"?", "%3F"}};
    return replaceAll(urlEncode(s), kExtra);
}

std::optional<std::string> stringByURLDecoding(std::string_view s) {
    std::string spaced(s);
    for (char& c : spaced)
        if (c == '+') c = ' ';
    return percentDecode(spaced);
}

std::optional<std::string> stringByURLDecoding_vqf(std::string_view s) { return percentDecode(s); }

std::optional<std::string> vqf_stringByRemovingPercentEncoding(std::string_view s) { return percentDecode(s); }

std::string vqf_stringByEncodingForMailTo(std::string_view s) { return replaceAll(std::string(s), "&", "+"); }

std::string escapedXML(std::string_view s) {
    static const std::vector<std::pair<std::string, std::string>> kTable = {
        {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&apos;"}};
    return replaceAll(std::string(s), kTable);
}

std::string unescapedXML(std::string_view s) {
    // "&amp;" goes last so that an escaped entity loses one level only.
    static const std::vector<std::pair<std::string, std::string>> kTable = {
        {"&lt;", "<"},   {"&gt;", ">"},    {"&quot;", "\""}, {"&apos;", "'"}, {"&#060;", "<"},
        {"&#062;", ">"}, {"&#034;", "\""}, {"&#039;", "'"},  {"&#038;", "&"}, {"&amp;", "&"}};
    return replaceAll(std::string(s), kTable);
}

std::string escapedJSON(std::string_view s) {
    static const std::vector<std::pair<std::string, std::string>> kTable = {{"\\", "\\\\"}, {"\"", "\\\""}};
    return replaceAll(std::string(s), kTable);
}

std::string MD5_vqf(std::string_view s) { return platform::Hashing::md5Hex(s); }

std::string stringByAppendingURLQueryParameters_vqf(std::string_view s, const platform::Dictionary& parameters) {
    std::string out(s);
    std::string_view separator = (!s.empty() && s.back() == '?') ? "" : "?";
    for (const auto& [key, value] : parameters) {
        if (value.isNull()) continue;
        out += separator;
        out += stringByURLEncoding(key);
        out += '=';
        out += stringByURLEncoding(value.stringValue().value_or(""));
        separator = "&";
    }
    return out;
}

std::optional<std::string> vqf_stringByTrimmingWhitespaceOrNilIfEmpty(std::string_view s) {
    std::string_view trimmed = trimWhitespaceAndNewlines(s);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<std::string> nonemptyStringOrNil(std::string_view s) { return vqf_stringByTrimmingWhitespaceOrNilIfEmpty(s); }

std::uint64_t unsignedLongLongValue(std::string_view s) {
    std::string text(s);
    return std::strtoull(text.c_str(), nullptr, 0);
}

std::optional<std::string> stringByMediumFormattingDateString_vqf(std::string_view s) {
    static DateTextCache cache;
    if (auto hit = cache.find(s)) return hit;
    auto parts = splitAt(trimWhitespaceAndNewlines(s), " -");
    if (parts.size() > 3) return std::string(s);
    if (parts.size() == 1) return parts[0];
    std::string result = vqf_mediumLenientGregorianDateFormatterWithLocale()->stringFromDate(dateFromParts(parts));
    cache.store(s, result);
    return result;
}

std::optional<std::string> stringByLongFormattingDateString_vqf(std::string_view s) {
    static DateTextCache cache;
    if (auto hit = cache.find(s)) return hit;
    auto parts = splitAt(trimWhitespaceAndNewlines(s), " -");
    std::string result;
    if (parts.size() == 3 && integerValue(parts[2]) != 0)
        result = vqf_longLenientGregorianDateFormatterWithLocale()->stringFromDate(dateFromParts(parts));
    else if (parts.size() == 3 || parts.size() == 2)
        result = vqf_MMMMyyyyDateFormatterWithLocale()->stringFromDate(dateFromParts({parts[0], parts[1]}));
    else
        return std::string(s);
    cache.store(s, result);
    return result;
}

std::string yearStringFromDateString(std::string_view s) {
    if (s.empty()) return {};
    std::string first(s.substr(0, s.find(' ')));
    if (integerValue(first) != 0) {
        // Only the year itself: "2004-05-06" gives "2004", not the whole date.
        std::size_t start = first.find_first_not_of(" \t+-");
        std::size_t end = first.find_first_not_of("0123456789", start);
        return first.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // Parsing a written-out date costs a calendar and a formatter pass; list rows ask for the
    // same few dates again on every refresh.
    static DateTextCache cache;
    if (auto hit = cache.find(s)) return *hit;
    std::string year = yearStringFromWrittenDate(s);
    cache.store(s, year);
    return year;
}

std::string localizedPhoneNumberRepresentation(std::string_view s) {
    std::string n(s);
    if (n.size() == 11 && n[0] == '1')
        return "+" + n.substr(0, 1) + " (" + n.substr(1, 3) + ") " + n.substr(4, 3) + "-" + n.substr(7);
    if (n.size() == 10) return "(" + n.substr(0, 3) + ") " + n.substr(3, 3) + "-" + n.substr(6);
    if (n.size() == 7) return n.substr(0, 3) + "-" + n.substr(3);
    return n;
}

std::string stringBySubstitutingCharactersNotAlphaNumericPlusWithString(std::string_view s,
                                                                        std::optional<std::string_view> joiner) {
    std::vector<std::string> pieces(1);
    int32_t i = 0, length = int32_t(s.size());
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s.data(), i, length, c);
        bool keep = c == '+' || (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0);
        if (keep)
            pieces.back().append(s.substr(start, i - start));
        else if (!pieces.back().empty())
            pieces.emplace_back();
    }
    std::string out;
    bool first = true;
    for (const auto& piece : pieces) {
        if (piece.empty()) continue;
        if (!first && joiner) out += *joiner;
        out += piece;
        first = false;
    }
    return out;
}

std::string stringByRemovingUnnecessaryCharacters(std::string_view s) {
    std::string text;
    int32_t i = 0, length = int32_t(s.size());
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s.data(), i, length, c);
        if (c >= 0 && isNewline(c))
            text += ' ';
        else
            text.append(s.substr(start, i - start));
    }
    static const std::vector<std::pair<std::string, std::string>> kTable = {
        {"....", "\u2026"}, {"...", "\u2026"}, {"( ", "("}, {" )", ")"}, {" -- ", "\u2014"}, {" - ", "\u2014"}, {"--", "\u2014"}};
    text = replaceAll(std::move(text), kTable);
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    return out;
}

std::string stringBySubstitutingStringsFromDictionary(std::string_view s,
                                                      const std::map<std::string, std::string>& replacements) {
    std::string out(s);
    for (const auto& [from, to] : replacements) out = replaceAll(std::move(out), from, to);
    return out;
}

std::string stringByStrippingHTML(std::string_view s) {
    // Removes every "<[^>]+>" until none is left (a removal can join a new tag).
    std::string text(s);
    while (true) {
        std::string out;
        bool removed = false;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t open = text.find('<', pos);
            if (open == std::string::npos) break;
            std::size_t close = text.find('>', open + 1);
            if (close == std::string::npos) break;
            if (close == open + 1) { // "<>" is no tag
                out.append(text, pos, open + 1 - pos);
                pos = open + 1;
                continue;
            }
            out.append(text, pos, open - pos);
            pos = close + 1;
            removed = true;
        }
        out.append(text, pos, std::string::npos);
        if (!removed) return out;
        text = std::move(out);
    }
}

std::string stringWithUUID_vqf() { return platform::UUID().UUIDString(); }

std::string stringWithShortUUID_vqf() { return stringWithUUID_vqf().substr(24); }

std::string stringWithSyncID_vqf() { return stringWithSyncID_vqf(platform::Date::now()); }

std::string stringWithSyncID_vqf(platform::Date date) {
    // The four digits start at random and then step, so IDs made within one microsecond in this
    // process (a fast loop, a stopped clock) never repeat: equal IDs would merge two records.
    static std::atomic<unsigned long> next{std::random_device{}()};
    const unsigned long tail = next.fetch_add(1, std::memory_order_relaxed) % 10000;
    char text[64];
    std::snprintf(text, sizeof text, "%017.6f%04lu", date.timeIntervalSinceReferenceDate(), tail);
    return text;
}

std::string stringWithTimeInterval(double seconds) {
    const char* sign = seconds < 0 ? "-" : "";
    double magnitude = std::floor(std::fabs(seconds));
    long long s = magnitude < 9.2e18 ? static_cast<long long>(magnitude) : 0;
    char text[64];
    if (s < 60)
        std::snprintf(text, sizeof text, "%s0:%02lld", sign, s);
    else if (s < 3600)
        std::snprintf(text, sizeof text, "%s%lld:%02lld", sign, s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld", sign, s / 3600, (s / 60) % 60, s % 60);
    return text;
}

std::string stringWithAddressData(const platform::Data& address) {
    if (address.size() != 16) // anything but a whole IPv6 address is not read at all
        return "IPv6 address not displayable";
    bool leadingZeros = std::all_of(address.begin(), address.begin() + 10, [](auto b) { return b == 0; });
    bool mappedMarker = (address[10] == 0 && address[11] == 0) || (address[10] == 0xFF && address[11] == 0xFF);
    char text[INET6_ADDRSTRLEN];
    if (leadingZeros && mappedMarker) {
        if (!inet_ntop(AF_INET, address.data() + 12, text, sizeof text)) return "IPv4 address not displayable";
        return text;
    }
    if (!inet_ntop(AF_INET6, address.data(), text, sizeof text)) return "IPv6 address not displayable";
    return text;
}

bool isEmptyOrNil(const std::optional<std::string>& s) { return !s || s->empty(); }

std::map<std::string, std::string> vqf_queryStringParametersFromParameterString(std::string_view s) {
    std::map<std::string, std::string> out;
    for (const auto& pair : splitAt(s, "&")) {
        auto parts = splitAt(pair, "=");
        if (parts.size() == 2) out[parts[0]] = parts[1];
    }
    return out;
}
