/*
 * Keeps one process-wide locale identifier behind a mutex and answers language, country and
 * measurement questions through ICU. Identifiers pass through canonical() on their way in, whether
 * from LANG, a constructor or setCurrent(), so equal locales compare equal as text.
 */
#include "platform/system/Locale.h"

#include "platform/foundation/NotificationCenter.h"

#include <unicode/locid.h>
#include <unicode/ulocdata.h>

#include "platform/foundation/ResetRegistry.h"
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

// ICU canonicalises "en-us", "en_US.UTF-8" and friends to one form.
std::string canonical(const std::string& identifier) {
    // Drops the encoding and any modifier: "en_US.UTF-8" becomes "en_US" and "de_DE@euro" becomes
    // "de_DE". With neither mark the whole text is kept.
    std::string id = identifier.substr(0, identifier.find_first_of(".@"));
    icu::Locale locale = icu::Locale::createCanonical(id.c_str());
    // An empty identifier gives ICU's root locale, whose name is empty; it falls back to en_US
    // like a bogus one.
    if (locale.isBogus() || std::string(locale.getName()).empty()) return "en_US";
    return locale.getName();
}

std::string processDefault() {
    const char* lang = std::getenv("LANG");
    if (!lang || !*lang || std::string(lang) == "C" || std::string(lang) == "POSIX") return "en_US";
    return canonical(lang);
}

std::mutex localeMutex;
// LANG is read on the first call. The result is a reference to shared text, so callers hold
// localeMutex while they use it.
std::string& currentIdentifier() {
    static std::string identifier = processDefault();
    return identifier;
}

} // namespace

Locale::Locale(std::string identifier) : identifier_(canonical(identifier)) {}

std::string Locale::languageCode() const { return icu::Locale(identifier_.c_str()).getLanguage(); }

std::string Locale::countryCode() const { return icu::Locale(identifier_.c_str()).getCountry(); }

bool Locale::usesMetricSystem() const {
    UErrorCode status = U_ZERO_ERROR;
    const UMeasurementSystem system = ulocdata_getMeasurementSystem(identifier_.c_str(), &status);
    // An ICU failure counts as metric, and so does the separate UK system: en_GB gives true.
    return U_FAILURE(status) || system != UMS_US;
}

Locale Locale::current() {
    std::lock_guard lock(localeMutex);
    return Locale(currentIdentifier());
}

void Locale::setCurrent(const std::string& identifier) {
    {
        std::lock_guard lock(localeMutex);
        currentIdentifier() = canonical(identifier);
    }
    // Posted after the unlock because an observer may well ask for current(), which takes the same
    // mutex. It is posted even if the identifier stayed the same.
    NotificationCenter::defaultCenter().post(NSCurrentLocaleDidChangeNotification);
}

void Locale::resetForTesting() {
    std::lock_guard lock(localeMutex);
    currentIdentifier() = processDefault();
}

} // namespace platform

namespace {
// The flag exists for its initialiser, which registers the reset at program start.
[[maybe_unused]] const bool kLocaleResetRegistered = platform::ResetRegistry::add(&platform::Locale::resetForTesting);
} // namespace
