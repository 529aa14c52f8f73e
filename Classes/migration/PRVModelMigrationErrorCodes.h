#pragma once

#include "platform/foundation/Error.h"

#include <filesystem>
#include <optional>

inline constexpr const char* kPRVModelMigrationErrorDomain = "kPRVModelMigrationErrorDomain";

class PRVModelMigrationErrorCodes {
public:
    static constexpr long kCopyFailed = 3;         // copying or moving a cloud document failed
    static constexpr long kUnexpectedDocument = 5; // the cloud search found a document of another name
    // A conversion could not carry every item (a blob missing or not written, a file or
    // store unreadable): the run ends before the old files are archived.
    static constexpr long kItemsWouldBeDropped = 20;

    static platform::Error migrationErrorWithCode(long code, const std::optional<std::filesystem::path>& url,
                                                  const std::optional<platform::Error>& underlyingError);
};
