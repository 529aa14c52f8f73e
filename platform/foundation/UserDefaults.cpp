#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/ResetRegistry.h"

#include <cstdlib>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr long kFileWriteUnknownError = 512;

} // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    static UserDefaults* shared = new UserDefaults(kStandardDomain); // lives for the whole process
    return *shared;
}

void UserDefaults::resetForTesting() {
    UserDefaults& defaults = standardUserDefaults();
    std::lock_guard lock(defaults.mutex_);
    defaults.resetLocked();
}

UserDefaults::UserDefaults(std::string domain) : domain_(std::move(domain)) {}

UserDefaults::~UserDefaults() { saveIfWanted(); }

fs::path UserDefaults::fileURL() const { return FileLocations::libraryDirectory() / "Preferences" / (domain_ + ".plist"); }

void UserDefaults::resetLocked() {
    loaded_ = false;
    dirty_ = false;
    saveWanted_ = false;
    saveQueued_ = false; // a task queued before the reset finds nothing wanted
    changed_.clear();
    persisted_.clear();
    registered_.clear();
}

// A missing or unreadable file leaves the persisted domain empty. A damaged one does too, and is
// kept aside under a new name for a later look instead of being overwritten by the next save.
void UserDefaults::loadLocked() const {
    if (loaded_) return;
    loaded_ = true;
    const fs::path file = fileURL();
    FileManager::removeStaleTemporaryFiles(file); // left by a save the process did not live to finish
    auto bytes = FileManager::contentsOfFile(file);
    if (!bytes) return;
    auto value = PropertyList::valueFromData(*bytes);
    if (value && value->isDictionary()) {
        persisted_ = value->dictionary();
        return;
    }
    const auto stamp = static_cast<long long>(Date::now().timeIntervalSinceReferenceDate());
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(stamp);
    for (int n = 1; FileManager::fileExists(aside); ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

Value UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (auto it = persisted_.find(key); it != persisted_.end()) return it->second;
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return {};
}

bool UserDefaults::boolForKey(std::string_view key) const { return objectForKey(key).boolValue(); }
std::int64_t UserDefaults::integerForKey(std::string_view key) const { return objectForKey(key).integerValue(); }
double UserDefaults::doubleForKey(std::string_view key) const { return objectForKey(key).doubleValue(); }
float UserDefaults::floatForKey(std::string_view key) const { return static_cast<float>(doubleForKey(key)); }
std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const { return objectForKey(key).stringValue(); }

std::optional<Array> UserDefaults::arrayForKey(std::string_view key) const {
    Value value = objectForKey(key);
    return value.isArray() ? std::optional<Array>(value.array()) : std::nullopt;
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    Value value = objectForKey(key);
    return value.isDictionary() ? std::optional<Dictionary>(value.dictionary()) : std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
    Value value = objectForKey(key);
    return value.isData() ? std::optional<Data>(value.data()) : std::nullopt;
}

void UserDefaults::setObject(const Value& value, std::string_view key) {
    if (value.isNull()) return removeObjectForKey(key);
    std::lock_guard lock(mutex_);
    loadLocked();
    persisted_.insert_or_assign(std::string(key), value);
    changed_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (auto it = persisted_.find(key); it != persisted_.end()) {
        persisted_.erase(it);
        changed_.insert_or_assign(std::string(key), std::nullopt);
        dirty_ = true;
    }
}

Status UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (!dirty_) return Status::success();
    const fs::path file = fileURL();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const FileLock turn(file); // another process's save lands before the read or after the write
    // Another process may have saved since this one read the file: its values stay, under this
    // one's own changes. An unreadable file leaves this instance's view to be written whole.
    Dictionary merged = persisted_;
    if (auto bytes = FileManager::contentsOfFile(file))
        if (auto onDisk = PropertyList::valueFromData(*bytes); onDisk && onDisk->isDictionary()) {
            merged = onDisk->dictionary();
            for (const auto& [key, value] : changed_) {
                if (value)
                    merged.insert_or_assign(key, *value);
                else if (auto it = merged.find(key); it != merged.end())
                    merged.erase(it);
            }
        }
    Status status = FileManager::writeAtomically(file, PropertyList::binaryData(Value(merged)), 0600);
    if (!status)
        return Error(NSCocoaErrorDomain, kFileWriteUnknownError,
                     "Could not write " + file.string() + ": " + status.error().description);
    persisted_ = std::move(merged);
    changed_.clear();
    dirty_ = false;
    saveWanted_ = false;
    return status;
}

void UserDefaults::synchronizeSoon() {
    {
        std::lock_guard lock(mutex_);
        if (!dirty_) return;
        saveWanted_ = true;
        if (saveQueued_) return;
        saveQueued_ = true;
    }
    if (this == &standardUserDefaults()) {
        // The standard instance is never destroyed: its last wanted save is made at exit. Registered
        // after the data root's location was first read, so it runs before that is torn down.
        static const bool exitSaveRegistered = std::atexit([] { standardUserDefaults().saveIfWanted(); }) == 0;
        (void)exitSaveRegistered;
    }
    DispatchQueue::main()->async([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock()) return;
        {
            std::lock_guard lock(mutex_);
            saveQueued_ = false;
        }
        saveIfWanted();
    });
}

void UserDefaults::saveIfWanted() {
    bool wanted = false;
    {
        std::lock_guard lock(mutex_);
        wanted = saveWanted_;
    }
    if (wanted) (void)synchronize(); // a failed write stays wanted by the next synchronize
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kUserDefaultsResetRegistered = platform::ResetRegistry::add(&platform::UserDefaults::resetForTesting);
} // namespace
