/*
 * Reads a collection from the keyed archive inside a package folder and writes one back the same
 * way. Both directions use the root key "items" and a file name from the caller, so the name used
 * for reading must be the one used for writing. wrapperFromItems encodes at once; later changes to
 * the collection do not reach the package that writeToURL stores.
 */
#include "Classes/migration/PRVHistoryPackage.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace fs = std::filesystem;

platform::Result<std::shared_ptr<PRVHistoryItems>>
PRVHistoryPackage::itemsFromWrapperInsertRule(const fs::path& url, std::uint64_t insertRule, const std::string& blobFilename) {
    // The blob file name is ours, never the package's: it cannot lead out of the package.
    const fs::path file = url / blobFilename;
    std::optional<platform::Data> bytes;
    if (platform::FileManager::isRegularFile(file)) {
        auto read = platform::FileManager::contentsOfFile(file);
        if (!read) return read.error();
        if (!read->empty()) bytes = std::move(*read);
    }
    if (!bytes) {
        auto empty = std::make_shared<PRVHistoryItems>();
        empty->setInsertRule(insertRule);
        return empty;
    }
    platform::KeyedUnarchiver unarchiver(*bytes, PRVHistoryItems::archivableClasses());
    auto items = unarchiver.decodeObject("items").objectAs<PRVHistoryItems>();
    // Checked before the null test, so a decoding failure is reported with its own error and not
    // with the general one below.
    if (unarchiver.hasFailed()) return unarchiver.error();
    if (!items) return platform::Error("NSCocoaErrorDomain", 4864, "The package holds no history items.");
    return items;
}

std::optional<PRVHistoryPackage> PRVHistoryPackage::wrapperFromItems(const std::shared_ptr<PRVHistoryItems>& items,
                                                                     const std::string& blobFilename) {
    if (!items) return std::nullopt;
    platform::KeyedArchiver archiver;
    archiver.encodeObject(platform::ArchiveNode(items), "items");
    PRVHistoryPackage package;
    package.blobFilename_ = blobFilename;
    package.contents_ = archiver.encodedData();
    return package;
}

platform::Status PRVHistoryPackage::writeToURL(const fs::path& url) const {
    std::error_code error;
    // Clears the path first, be it a file or a folder, so that nothing of the former contents
    // remains beside the new file.
    fs::remove_all(url, error);
    if (auto status = platform::FileManager::createDirectory(url); !status) return status;
    return platform::FileManager::writeAtomically(url / blobFilename_, contents_);
}
