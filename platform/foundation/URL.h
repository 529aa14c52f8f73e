#pragma once

#include <optional>
#include <string>

namespace platform {

// A URL reference as text, accepted only when every character is one RFC 3986 allows (percent
// signs followed by two hex digits); any scheme and relative references are taken.
class URL {
public:
    static std::optional<URL> URLWithString(const std::string& text);

    const std::string& absoluteString() const { return text_; }
    // The scheme, lower-cased; empty for a relative reference.
    std::string scheme() const;
    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    explicit URL(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

} // namespace platform
