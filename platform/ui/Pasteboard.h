#pragma once

#include <optional>
#include <string>

namespace platform {

// The in-process pasteboard that cut, copy and paste share. Main thread only.
class Pasteboard {
public:
    static Pasteboard& generalPasteboard();
    static void resetForTesting();

    const std::optional<std::string>& string() const { return string_; }
    void setString(std::optional<std::string> text) { string_ = std::move(text); }

private:
    std::optional<std::string> string_;
};

} // namespace platform
