#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Settings as the platform keeps them: the persisted domain, read from a property-list file on
// first use, over the registered defaults, which are never stored. Safe to use from any thread.
class UserDefaults {
public:
    static constexpr const char* kStandardDomain = "Varnello";

    static UserDefaults& standardUserDefaults();
    // Forgets the standard defaults' registered and loaded state; the next use reads the file
    // again from the current data root.
    static void resetForTesting();

    explicit UserDefaults(std::string domain);

    // <library>/Preferences/<domain>.plist
    std::filesystem::path fileURL() const;

    void registerDefaults(const Dictionary& defaults);

    Value objectForKey(std::string_view key) const; // null when neither domain has the key
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const; // numbers give their text
    std::optional<Array> arrayForKey(std::string_view key) const;
    std::optional<Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<Data> dataForKey(std::string_view key) const;

    void setObject(const Value& value, std::string_view key); // null removes
    void setBool(bool value, std::string_view key) { setObject(Value(value), key); }
    void setInteger(std::int64_t value, std::string_view key) { setObject(Value(static_cast<long long>(value)), key); }
    void setDouble(double value, std::string_view key) { setObject(Value(value), key); }
    void removeObjectForKey(std::string_view key); // the registered default shows again

    // Writes the persisted domain as a binary property list, replacing the file atomically. The
    // values this instance set or removed since its last save are laid over what the file holds
    // now, so that another process's save in the meantime (a command beside the window) is kept;
    // the instance then reads as the file does.
    Status synchronize();

private:
    void loadLocked() const;
    void resetLocked();

    std::string domain_;
    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable Dictionary persisted_;
    Dictionary registered_;
    bool dirty_ = false;
    // Set (a value) or removed (none) since the last save.
    std::map<std::string, std::optional<Value>, std::less<>> changed_;
};

} // namespace platform
