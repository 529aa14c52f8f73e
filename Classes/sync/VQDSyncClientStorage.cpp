/*
 * Routes each read and write to the installed function, or to an in-memory map while there is
 * none, all under one mutex.
 */
#include "Classes/sync/VQDSyncClientStorage.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

struct Installed {
    VQDSyncClientStorage::Reader reader;
    VQDSyncClientStorage::Writer writer;
    std::map<std::string, std::string> recorded;
};

// Built on first use, so it is ready even when a static initialiser elsewhere calls in early.
Installed& installed() {
    static Installed value;
    return value;
}

[[maybe_unused]] const bool resetRegistered = platform::ResetRegistry::add(&VQDSyncClientStorage::resetForTesting);

} // namespace

std::mutex& VQDSyncClientStorage::mutex() {
    static std::mutex value;
    return value;
}

void VQDSyncClientStorage::install(Reader reader, Writer writer) {
    std::lock_guard lock(mutex());
    installed().reader = std::move(reader);
    installed().writer = std::move(writer);
}

void VQDSyncClientStorage::resetForTesting() {
    std::lock_guard lock(mutex());
    installed() = {};
}

std::string VQDSyncClientStorage::currentValueFor(const std::string& key) {
    std::lock_guard lock(mutex());
    // The reader runs with the mutex held, and std::mutex is not recursive, so it must not call
    // back into this class. The writer below is under the same rule.
    if (installed().reader) return installed().reader(key);
    auto found = installed().recorded.find(key);
    return found == installed().recorded.end() ? std::string() : found->second;
}

void VQDSyncClientStorage::updateWithKeyValuePairs(const std::map<std::string, std::string>& pairs) {
    std::lock_guard lock(mutex());
    if (installed().writer) return installed().writer(pairs);
    for (const auto& [key, value] : pairs) installed().recorded[key] = value;
}
