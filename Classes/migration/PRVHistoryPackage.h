#pragma once

#include "Classes/migration/PRVHistoryItems.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// A format-2 package: a folder holding one file, named by the caller ("history.data",
// "bookmark.data"), whose keyed archive keeps the collection under "items".
class PRVHistoryPackage {
public:
    // The collection of the package at url (a link to a package is followed). A package without
    // its file, or with an empty one, reads as an empty collection with the given insert rule;
    // a file that does not decode into a collection (only the collection's own classes are
    // allowed) is an error.
    static platform::Result<std::shared_ptr<PRVHistoryItems>>
    itemsFromWrapperInsertRule(const std::filesystem::path& url, std::uint64_t insertRule, const std::string& blobFilename);
    // None for no collection.
    static std::optional<PRVHistoryPackage> wrapperFromItems(const std::shared_ptr<PRVHistoryItems>& items,
                                                             const std::string& blobFilename);

    const std::string& blobFilename() const { return blobFilename_; }
    const platform::Data& contents() const { return contents_; }
    // Replaces whatever is at url with the package folder.
    [[nodiscard]] platform::Status writeToURL(const std::filesystem::path& url) const;

private:
    std::string blobFilename_;
    platform::Data contents_;
};
