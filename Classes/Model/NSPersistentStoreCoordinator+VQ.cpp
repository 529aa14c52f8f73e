/*
 * Maps a record's sync ID to a file path in the blobs folder beside the first store; it only
 * builds paths and creates nothing.
 */
#include "Classes/Model/NSPersistentStoreCoordinator+VQ.h"

#include "platform/foundation/Hashing.h"

#include <algorithm>
#include <cctype>

namespace {

bool hasSyncIDShape(const std::string& text) {
    // Ten digits, a dot, six decimals and four more digits make 21 characters, as in
    // 1700000000.1234560042.
    if (text.size() != 21 || text[10] != '.') return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != 10 && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path> blobFolderURL(const platform::PersistentStoreCoordinator& coordinator) {
    const auto stores = coordinator.persistentStores();
    if (stores.empty()) return std::nullopt;
    return stores.front()->URL().parent_path() / "blobs";
}

std::optional<std::filesystem::path> blobFileURL(const platform::PersistentStoreCoordinator& coordinator,
                                                 const std::optional<std::string>& syncID) {
    if (!syncID || syncID->empty()) return std::nullopt;
    auto folder = blobFolderURL(coordinator);
    if (!folder) return std::nullopt;
    return blobFileURL(*folder, syncID);
}

std::optional<std::filesystem::path> blobFileURL(const std::filesystem::path& folder, const std::optional<std::string>& syncID) {
    if (!syncID || syncID->empty()) return std::nullopt;
    // A shaped ID holds only digits and one dot, so it has no path separator; the prefix keeps a
    // hashed name from equalling a shaped one.
    return folder / (hasSyncIDShape(*syncID) ? *syncID : "sync-" + platform::Hashing::sha1Hex(*syncID));
}
