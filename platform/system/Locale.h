#pragma once

#include <string>

namespace platform {

// Posted (no object) when the current locale changes.
inline constexpr const char* NSCurrentLocaleDidChangeNotification = "NSCurrentLocaleDidChangeNotification";

// A locale by its identifier ("en_US", "fr_CA", "en_US_POSIX"). The current locale is the one
// the user chose; tests set it and restore the default with resetForTesting().
class Locale {
public:
    Locale() = default;
    explicit Locale(std::string identifier);

    const std::string& identifier() const { return identifier_; }
    std::string languageCode() const; // "en"
    std::string countryCode() const;  // "US", empty when the identifier names none
    // From the locale data: false for the US and the few others that measure in US units.
    bool usesMetricSystem() const;

    static Locale current();
    static void setCurrent(const std::string& identifier);
    static void resetForTesting(); // back to the process default (LANG, else en_US)

    bool operator==(const Locale& other) const = default;

private:
    std::string identifier_ = "en_US";
};

} // namespace platform
