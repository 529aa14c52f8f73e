#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// Formats numbers for a locale through ICU: decimal and currency styles, or a pattern.
class NumberFormatter {
public:
    enum class Style { Decimal, Currency };

    explicit NumberFormatter(std::string localeIdentifier, Style style = Style::Decimal);
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&) = delete;
    NumberFormatter& operator=(const NumberFormatter&) = delete;

    const std::string& localeIdentifier() const { return locale_; }
    Style style() const { return style_; }
    // Sets the positive format (e.g. "###0"); false when ICU rejects the pattern.
    bool setPositiveFormat(const std::string& pattern);

    std::string stringFromNumber(double number) const;
    std::optional<double> numberFromString(const std::string& text) const;

private:
    struct Handle;
    std::string locale_;
    Style style_;
    std::unique_ptr<Handle> handle_;
};

} // namespace platform
