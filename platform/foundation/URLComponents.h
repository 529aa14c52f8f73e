#pragma once

#include "platform/foundation/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// An absolute URL taken apart by libcurl's URL parser: its query items in order, more items
// appended after them, and the URL text again. Any scheme is accepted.
class URLComponents {
public:
    struct QueryItem {
        std::string name;
        std::optional<std::string> value;
        bool operator==(const QueryItem&) const = default;
    };
    static constexpr const char* kErrorDomain = "URLComponentsErrorDomain";

    // An error for text the parser refuses (a relative reference among them).
    static Result<URLComponents> componentsWithString(const std::string& text);

    // As they appear in the query, not decoded; empty without a query.
    std::vector<QueryItem> queryItems() const;
    // After the existing items, the name and value encoded.
    void appendQueryItem(const std::string& name, const std::string& value);
    const std::string& string() const { return text_; }

private:
    explicit URLComponents(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

} // namespace platform
