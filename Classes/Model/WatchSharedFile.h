#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/FileCoordinator.h"
#include "platform/foundation/Value.h"

#include <filesystem>
#include <optional>
#include <string>

// What the application and its watch app share: the files in their group's container.
namespace WatchSharedFile {

// The application group both belong to; the container folder is named after it.
inline constexpr const char* kAppGroupIdentifier = "group.varnello.shared";

std::filesystem::path urlForFileNamed(const std::string& name);

// Replaces the file as a whole through a coordinated write; failures are ignored, as the watch
// simply keeps what it had.
void replaceCoordinated(const std::filesystem::path& url, const platform::Data& bytes);

// Writes the empty form when no file exists yet.
void createIfMissing(const std::filesystem::path& url, const platform::Data& emptyForm);

// What tells one written version of the file from another. File times tick with the kernel's
// coarse clock, so two replacements within one tick share their time: the contents' digest
// tells them apart.
struct Stamp {
    platform::Date creationDate;
    std::string digest;
    bool operator==(const Stamp&) const = default;
};

struct Snapshot {
    platform::Data bytes;
    // The birth time of the file, or its status-change time where the file system keeps no birth
    // time: both change when the file is replaced and stay when it is only read.
    std::optional<platform::Date> creationDate;

    // None while the file does not exist.
    std::optional<Stamp> stamp() const;
};
Snapshot readCoordinated(platform::FileCoordinator& coordinator, const std::filesystem::path& url);

} // namespace WatchSharedFile
