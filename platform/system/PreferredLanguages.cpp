/*
 * Reads the language list from the user defaults and falls back to the current locale, so list()
 * returns at least one entry. Stored entries that are empty or have no string value are skipped,
 * and storing an empty list therefore brings the fallback back.
 */
#include "platform/system/PreferredLanguages.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/system/Locale.h"

namespace platform {

std::vector<std::string> PreferredLanguages::list() {
    std::vector<std::string> languages;
    if (auto stored = UserDefaults::standardUserDefaults().arrayForKey(kDefaultsKey)) {
        for (const Value& value : *stored)
            if (auto text = value.stringValue(); text && !text->empty()) languages.push_back(*text);
    }
    if (languages.empty()) {
        Locale locale = Locale::current();
        std::string tag = locale.languageCode();
        // fr_CA gives "fr-CA"; a locale without a country gives the language alone.
        if (!locale.countryCode().empty()) tag += "-" + locale.countryCode();
        languages.push_back(tag);
    }
    return languages;
}

void PreferredLanguages::setList(const std::vector<std::string>& languages) {
    Array values(languages.begin(), languages.end());
    UserDefaults::standardUserDefaults().setObject(Value(std::move(values)), kDefaultsKey);
}

} // namespace platform
