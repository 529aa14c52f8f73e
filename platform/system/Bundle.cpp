/*
 * Finds resources and localised texts in one folder and hands out the process's main bundle. A
 * text lookup goes through a table cache, which is filled by the same file search that callers use
 * for other resources. The main bundle is built on first use and dropped when its folder changes,
 * so the next request builds a new one. One global mutex guards the main bundle and its folder;
 * each bundle's own mutex guards its information values, tables and lookup count.
 */
#include "platform/system/Bundle.h"

#include "platform/system/Locale.h"
#include "platform/system/StringsTable.h"

#include "platform/foundation/ResetRegistry.h"
#include <algorithm>
#include <cstdlib>
#include <vector>

#ifndef VARNELLO_RESOURCE_DIR
#define VARNELLO_RESOURCE_DIR "resources"
#endif

namespace platform {
namespace {

std::filesystem::path defaultResourcePath() {
    // A variable that is set but empty counts as unset, and the compiled-in folder is used.
    if (const char* env = std::getenv("VARNELLO_RESOURCES"); env && *env) return env;
    return VARNELLO_RESOURCE_DIR;
}

Dictionary defaultInfo() {
    return {
        {"CFBundleIdentifier", Value("com.varnello.varnello")},
        {"CFBundleName", Value("Varnello")},
        {"CFBundleShortVersionString", Value("1.0.0")},
        {"CFBundleVersion", Value("1")},
    };
}

std::mutex mainMutex;
std::shared_ptr<Bundle>& mainSlot() {
    static std::shared_ptr<Bundle> bundle;
    return bundle;
}
std::filesystem::path& mainPathOverride() {
    static std::filesystem::path path;
    return path;
}

std::vector<std::string> localizationsToTry() {
    std::vector<std::string> order;
    std::string language = Locale::current().languageCode();
    // Language "de" gives de, en, Base; language "en" gives en, Base, because the repeat is
    // dropped. An empty code is skipped, as it would name a folder called just ".lproj".
    for (const std::string& l : {language, std::string("en"), std::string("Base")})
        if (!l.empty() && std::find(order.begin(), order.end(), l) == order.end()) order.push_back(l);
    return order;
}

} // namespace

Bundle::Bundle(std::filesystem::path resourcePath) : resourcePath_(std::move(resourcePath)), info_(defaultInfo()) {}

std::shared_ptr<Bundle> Bundle::mainBundle() {
    std::lock_guard lock(mainMutex);
    auto& bundle = mainSlot();
    if (!bundle) bundle = std::make_shared<Bundle>(mainPathOverride().empty() ? defaultResourcePath() : mainPathOverride());
    return bundle;
}

// Code that still holds the earlier bundle keeps its old folder and values. Information values set
// on that bundle do not carry over to the new one, which starts from the defaults.
void Bundle::setMainResourcePath(const std::filesystem::path& path) {
    std::lock_guard lock(mainMutex);
    mainPathOverride() = path;
    mainSlot().reset();
}

void Bundle::resetForTesting() { setMainResourcePath({}); }

// Takes no lock, since it reads only the folder path fixed at construction. That lets table() call
// it while mutex_, which is not recursive, is already held.
std::filesystem::path Bundle::pathForResource(const std::string& name, const std::string& type) const {
    std::string file = type.empty() ? name : name + "." + type;
    for (const auto& l : localizationsToTry()) {
        auto path = resourcePath_ / (l + ".lproj") / file;
        if (std::filesystem::is_regular_file(path)) return path;
    }
    auto path = resourcePath_ / file;
    return std::filesystem::is_regular_file(path) ? path : std::filesystem::path();
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = info_.find(key);
    return it == info_.end() ? Value() : it->second;
}

void Bundle::setInfoValue(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    if (value.isNull())
        info_.erase(key);
    else
        info_[key] = std::move(value);
}

const Bundle::Table& Bundle::table(const std::string& name) {
    // The language is part of the key, so "en/Localizable" and "de/Localizable" are cached apart
    // and a language change does not return the wrong texts.
    std::string cacheKey = Locale::current().languageCode() + "/" + name;
    auto it = tables_.find(cacheKey);
    if (it != tables_.end()) return it->second;
    Table entries;
    // An unreadable or malformed table counts as empty: lookups then fall back to their keys.
    if (auto path = pathForResource(name, "strings"); !path.empty())
        if (auto loaded = StringsTable::load(path.string())) entries = std::move(*loaded);
    // An empty table is cached too, so a missing file is not searched for on each lookup. Tables
    // are not merged: the first file found supplies all the entries. The returned reference stays
    // valid as more tables are added, because std::map does not move its elements.
    return tables_.emplace(cacheKey, std::move(entries)).first->second;
}

std::string Bundle::localizedString(const std::string& key, const std::string& value, const std::string& tableName) {
    std::lock_guard lock(mutex_);
    // Counted before the search, so misses and lookups answered from the cache count as well.
    ++lookups_;
    const Table& entries = table(tableName.empty() ? "Localizable" : tableName);
    if (auto it = entries.find(key); it != entries.end()) return it->second;
    return value.empty() ? key : value;
}

std::size_t Bundle::localizedStringLookupCount() const {
    std::lock_guard lock(mutex_);
    return lookups_;
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kBundleResetRegistered = platform::ResetRegistry::add(&platform::Bundle::resetForTesting);
} // namespace
