/*
 * Puts a regional variant at the head of a preferred-language list when its first entry's language
 * and the region call for one. The launch step reads the platform's list, passes it through the
 * rewrite and stores the result only when it differs. An empty variant means that no rule applies,
 * and the list comes back as it was.
 */
#include "Classes/app/PeravoPreferredLanguages.h"

#include "platform/system/Locale.h"
#include "platform/system/PreferredLanguages.h"

#include <algorithm>
#include <array>

namespace {

// "en", "en-US" and "en_US" all name English.
std::string languageOf(const std::string& tag) { return tag.substr(0, tag.find_first_of("-_")); }

std::string preferredVariant(const std::string& language, const std::string& region) {
    static const std::array<const char*, 7> britishRegions = {"GB", "AU", "NZ", "CA", "HK", "ZA", "IN"};
    if (language == "en" && std::find(britishRegions.begin(), britishRegions.end(), region) != britishRegions.end())
        return "en-GB";
    if (language == "pt" && region == "PT") return "pt-PT";
    return "";
}

} // namespace

std::vector<std::string> PeravoPreferredLanguages::rewritten(const std::vector<std::string>& languages,
                                                             const std::string& region) {
    if (languages.empty()) return languages;
    std::string first = preferredVariant(languageOf(languages.front()), region);
    if (first.empty()) return languages;
    std::vector<std::string> result{first};
    // Skipping the variant keeps it from appearing twice: with region GB, {"en-US", "en-GB", "fr"}
    // becomes {"en-GB", "en-US", "fr"}.
    for (const std::string& tag : languages)
        if (tag != first) result.push_back(tag);
    return result;
}

void PeravoPreferredLanguages::applyAtLaunch() {
    std::vector<std::string> languages = platform::PreferredLanguages::list();
    std::vector<std::string> result = rewritten(languages, platform::Locale::current().countryCode());
    if (result != languages) platform::PreferredLanguages::setList(result);
}
