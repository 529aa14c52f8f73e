#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace platform {

// A password, token or key: its text is reached only through reveal(), so a secret that ends
// up in a log line, a dump or an error text prints as "<redacted>".
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string text) : text_(std::move(text)) {}

    const std::string& reveal() const { return text_; }
    bool empty() const { return text_.empty(); }
    bool operator==(const Secret&) const = default;

    friend std::ostream& operator<<(std::ostream& out, const Secret&) { return out << "<redacted>"; }

private:
    std::string text_;
};

} // namespace platform
