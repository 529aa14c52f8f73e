/*
 * Gives the shared files their paths and reads, creates and replaces them for the two data
 * managers. Writers replace a file whole under coordination; readers take a snapshot and compare
 * its stamp with the previous one to see whether the file was replaced. No state is kept here
 * between calls.
 */
#include "Classes/Model/WatchSharedFile.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Hashing.h"

namespace WatchSharedFile {

std::filesystem::path urlForFileNamed(const std::string& name) {
    return platform::FileLocations::appGroupContainer(kAppGroupIdentifier) / name;
}

void replaceCoordinated(const std::filesystem::path& url, const platform::Data& bytes) {
    platform::FileCoordinator coordinator;
    // Work on the path the coordinator passes in, not on url. The folder has to exist before the
    // atomic write into it.
    coordinator.coordinateWritingItemAtURL(url, true, [&](const std::filesystem::path& target) {
        (void)platform::FileManager::createDirectory(target.parent_path());
        (void)platform::FileManager::writeAtomically(target, bytes);
    });
}

void createIfMissing(const std::filesystem::path& url, const platform::Data& emptyForm) {
    // An existing file is left as it is, whatever it holds.
    if (platform::FileManager::fileExists(url)) return;
    (void)platform::FileManager::createDirectory(url.parent_path());
    (void)platform::FileManager::writeAtomically(url, emptyForm);
}

std::optional<Stamp> Snapshot::stamp() const {
    if (!creationDate) return std::nullopt;
    return Stamp{*creationDate, platform::Hashing::sha1Hex(bytes)};
}

Snapshot readCoordinated(platform::FileCoordinator& coordinator, const std::filesystem::path& url) {
    Snapshot snapshot;
    // Bytes and times are taken inside one coordinated read so that they describe the same
    // version. Whatever cannot be read keeps its default: empty bytes or no date.
    coordinator.coordinateReadingItemAtURL(url, [&](const std::filesystem::path& source) {
        if (auto bytes = platform::FileManager::contentsOfFile(source)) snapshot.bytes = std::move(*bytes);
        if (auto item = platform::FileManager::attributesOfItem(source))
            snapshot.creationDate = item->creationDate ? item->creationDate : item->statusChangeDate;
    });
    return snapshot;
}

} // namespace WatchSharedFile
