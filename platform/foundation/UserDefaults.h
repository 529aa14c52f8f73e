#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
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
    ~UserDefaults(); // writes what synchronizeSoon() still waits to write
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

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
    // For the app's own bookkeeping (a value it derived or a server sent), never for a user's
    // choice: one synchronize() writes it with everything else changed by then, on the main
    // queue's next pass or at the process's normal exit, whichever comes first. A launch's or an
    // answer's many changes then cost one save instead of one each.
    void synchronizeSoon();

private:
    void loadLocked() const;
    void saveIfWanted();
    void resetLocked();

    std::string domain_;
    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable Dictionary persisted_;
    Dictionary registered_;
    bool dirty_ = false;
    bool saveWanted_ = false; // synchronizeSoon() asked, and no save has written it yet
    bool saveQueued_ = false; // its task waits on the main queue
    // The queued task holds this weakly: an instance gone before its turn saved on its way out.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Set (a value) or removed (none) since the last save.
    std::map<std::string, std::optional<Value>, std::less<>> changed_;
};

} // namespace platform
