#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace streamwire {

// Tells when a growing body ends with one of its closing tags, letters compared without
// case and trailing white space or control bytes ignored. Work per call is bounded by the
// new bytes and the tag length, however long the body grows.
class EndTagMatcher {
public:
    static std::vector<std::string> defaultTags() { return {"</corvane>", "</html>"}; }

    explicit EndTagMatcher(std::vector<std::string> tags) : tags_(std::move(tags)) {}

    // The body after new bytes were appended to it (earlier bytes unchanged).
    bool matches(std::span<const std::uint8_t> body);
    void reset() {
        scanned_ = 0;
        lastSignificant_ = 0;
        haveSignificant_ = false;
    }

    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::vector<std::string> tags_;
    std::size_t scanned_ = 0;
    std::size_t lastSignificant_ = 0;
    bool haveSignificant_ = false;
};

} // namespace streamwire
