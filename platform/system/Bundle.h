#pragma once

#include "platform/foundation/Value.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The application bundle: its resource folder, its information values and its localised string
// tables. Resources live in one folder chosen at start-up (VARNELLO_RESOURCES, else the
// source tree's resources/); a table "T" is read from <lang>.lproj/T.strings for the current
// language, then en.lproj, Base.lproj and T.strings at the top, and kept once read.
class Bundle {
public:
    explicit Bundle(std::filesystem::path resourcePath);

    static std::shared_ptr<Bundle> mainBundle();
    // Points the main bundle at another folder (start-up, tests); empty restores the default.
    static void setMainResourcePath(const std::filesystem::path& path);
    static void resetForTesting(); // fresh main bundle: default folder, default info values

    const std::filesystem::path& resourcePath() const { return resourcePath_; }
    // The localised file first, then the one at the top of the folder; empty when neither exists.
    std::filesystem::path pathForResource(const std::string& name, const std::string& type) const;

    // Information values ("CFBundleShortVersionString", "CFBundleVersion", "VQF_PACKAGING_SUFFIX"..).
    Value objectForInfoDictionaryKey(const std::string& key) const;
    void setInfoValue(const std::string& key, Value value);

    // The text of key in table (empty: "Localizable"); a missing key gives value, or the key
    // itself when value is empty.
    std::string localizedString(const std::string& key, const std::string& value = {}, const std::string& table = {});
    // How many lookups localizedString has made, so callers can prove their caching.
    std::size_t localizedStringLookupCount() const;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& table(const std::string& name); // with mutex_ held

    std::filesystem::path resourcePath_;
    mutable std::mutex mutex_;
    Dictionary info_;
    std::map<std::string, Table> tables_; // by language and table name
    std::size_t lookups_ = 0;
};

} // namespace platform
