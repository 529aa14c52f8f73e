#pragma once

#include "platform/data/PersistentStoreCoordinator.h"

#include <filesystem>
#include <optional>

// The "blobs" folder beside the coordinator's first store, or none when it has no store.
std::optional<std::filesystem::path> blobFolderURL(const platform::PersistentStoreCoordinator& coordinator);

// The blob file of a record in that folder. A sync ID of the usual shape ("%017.6f" seconds
// then four digits) is the file name; any other text is hashed, so IDs from servers and older
// formats can never name a path outside the folder. None without a folder or an ID.
std::optional<std::filesystem::path> blobFileURL(const platform::PersistentStoreCoordinator& coordinator,
                                                 const std::optional<std::string>& syncID);
// The same in a folder already found: a reader of many records finds it once.
std::optional<std::filesystem::path> blobFileURL(const std::filesystem::path& folder, const std::optional<std::string>& syncID);
