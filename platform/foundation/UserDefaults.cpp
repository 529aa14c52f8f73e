#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/PropertyList.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include "platform/foundation/ResetRegistry.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

const char* kErrorDomain = "NSCocoaErrorDomain";
constexpr long kFileWriteUnknownError = 512;

Error writeError(const fs::path& path, const std::string& what) {
    return Error(kErrorDomain, kFileWriteUnknownError, "Could not write " + path.string() + ": " + what);
}

// Writes next to the target, then renames over it, so readers never see half a file.
Status writeAtomically(const fs::path& path, const Data& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return writeError(path, std::strerror(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return writeError(path, reason);
    }
    return Status::success();
}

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

fs::path UserDefaults::fileURL() const {
    return FileLocations::libraryDirectory() / "Preferences" / (domain_ + ".plist");
}

void UserDefaults::resetLocked() {
    loaded_ = false;
    dirty_ = false;
    persisted_.clear();
    registered_.clear();
}

// A missing, unreadable or corrupt file leaves the persisted domain empty.
void UserDefaults::loadLocked() const {
    if (loaded_) return;
    loaded_ = true;
    std::ifstream in(fileURL(), std::ios::binary);
    if (!in) return;
    Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = PropertyList::valueFromData(bytes);
    if (value && value->isDictionary()) persisted_ = value->dictionary();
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
    dirty_ = true;
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (auto it = persisted_.find(key); it != persisted_.end()) {
        persisted_.erase(it);
        dirty_ = true;
    }
}

Status UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    loadLocked();
    if (!dirty_) return Status::success();
    Status status = writeAtomically(fileURL(), PropertyList::binaryData(Value(persisted_)));
    if (status) dirty_ = false;
    return status;
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::ResetRegistry::add(&platform::UserDefaults::resetForTesting);
} // namespace
