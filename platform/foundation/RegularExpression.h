#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A compiled PCRE2 pattern over UTF-8 text. Matching is bounded: a pattern that would backtrack
// past the match or depth limit fails with an error instead of running on.
class RegularExpression {
public:
    static constexpr const char* kErrorDomain = "NSRegularExpressionErrorDomain";
    static constexpr long kCompileError = 2048;
    static constexpr long kLimitError = 2049;

    struct Options {
        bool caseInsensitive = false;
        bool dotMatchesLineSeparators = false;
        std::uint32_t matchLimit = 10'000'000; // backtracking steps per match attempt
        std::uint32_t depthLimit = 10'000;     // nested backtracking frames
    };
    struct Match {
        std::size_t location = 0; // byte offsets into the text
        std::size_t length = 0;
    };

    static Result<RegularExpression> compile(std::string_view pattern, Options options);
    static Result<RegularExpression> compile(std::string_view pattern) { return compile(pattern, Options{}); }

    Result<std::optional<Match>> firstMatch(std::string_view text) const;
    Result<std::vector<Match>> matches(std::string_view text) const;
    // Every match replaced by the literal replacement.
    Result<std::string> replacingMatches(std::string_view text, std::string_view replacement) const;

private:
    struct Code;
    Result<std::optional<Match>> matchFrom(std::string_view text, std::size_t start) const;

    std::shared_ptr<Code> code_;
    Options options_;
};

} // namespace platform
