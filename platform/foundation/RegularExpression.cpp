// Wraps PCRE2 in its 8-bit form, which the width macro selects and which must be defined before
// the library's header. Compiling yields a shared compiled pattern, and each search goes through
// matchFrom(), which applies the limits and separates "no match" from an error. Finding all
// matches repeats that search from the end of the last one, and replacing builds on the list of
// matches.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/foundation/RegularExpression.h"

#include <pcre2.h>

namespace platform {

// Held by shared pointer, so copies of an expression use the same compiled pattern and the last
// one frees it.
struct RegularExpression::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

namespace {
std::string pcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "regular expression error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}
} // namespace

Result<RegularExpression> RegularExpression::compile(std::string_view pattern, Options options) {
    // With the invalid-UTF flag, malformed bytes in the text do not match, instead of failing the
    // whole search.
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (options.caseInsensitive) flags |= PCRE2_CASELESS;
    if (options.dotMatchesLineSeparators) flags |= PCRE2_DOTALL;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &offset, nullptr);
    if (!code) return Error(kErrorDomain, kCompileError, pcreMessage(error) + " at " + std::to_string(offset));
    RegularExpression expression;
    expression.code_ = std::make_shared<Code>();
    expression.code_->code = code;
    expression.options_ = options;
    return expression;
}

Result<std::optional<RegularExpression::Match>> RegularExpression::matchFrom(std::string_view text, std::size_t start) const {
    // Made anew for each search, so no match state is kept in the expression.
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code_->code, nullptr), pcre2_match_data_free);
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(pcre2_match_context_create(nullptr),
                                                                                      pcre2_match_context_free);
    if (!data || !context) return Error(kErrorDomain, kLimitError, "out of memory");
    pcre2_set_match_limit(context.get(), options_.matchLimit);
    pcre2_set_depth_limit(context.get(), options_.depthLimit);
    // The whole text is passed with an offset, not a slice, so that "^" and lookbehinds still see
    // what comes before the start.
    const int rc =
        pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, data.get(), context.get());
    // Finding nothing is a success with an empty optional; other negative codes, such as a limit
    // reached, are errors.
    if (rc == PCRE2_ERROR_NOMATCH) return std::optional<Match>();
    if (rc < 0) return Error(kErrorDomain, kLimitError, pcreMessage(rc));
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
    return std::optional<Match>(Match{vector[0], vector[1] - vector[0]});
}

Result<std::optional<RegularExpression::Match>> RegularExpression::firstMatch(std::string_view text) const {
    return matchFrom(text, 0);
}

Result<std::vector<RegularExpression::Match>> RegularExpression::matches(std::string_view text) const {
    std::vector<Match> found;
    std::size_t start = 0;
    // The end itself is a valid start, as an empty match can lie there: "a*" on "ba" matches at 0
    // (empty), 1 ("a") and 2 (empty).
    while (start <= text.size()) {
        auto match = matchFrom(text, start);
        if (!match) return match.error();
        if (!*match) break;
        found.push_back(**match);
        // An empty match moves on by one character so the search always advances.
        std::size_t next = (*match)->location + (*match)->length;
        if ((*match)->length == 0) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so from the start of "é" (C3
            // A9) the search moves on 2 bytes, not 1.
            ++next;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        }
        start = next;
    }
    return found;
}

Result<std::string> RegularExpression::replacingMatches(std::string_view text, std::string_view replacement) const {
    auto found = matches(text);
    if (!found) return found.error();
    std::string result;
    result.reserve(text.size());
    // End of the last match, from which unmatched text is copied. Replacing "-" by "+" in "a-b"
    // appends "a", "+" and finally "b".
    std::size_t at = 0;
    for (const Match& m : *found) {
        result.append(text.substr(at, m.location - at));
        result.append(replacement);
        at = m.location + m.length;
    }
    result.append(text.substr(at));
    return result;
}

} // namespace platform
