#pragma once

#include "platform/foundation/Error.h"

#include <filesystem>
#include <optional>

inline constexpr const char* kPRVModelMigrationErrorDomain = "kPRVModelMigrationErrorDomain";

class PRVModelMigrationErrorCodes {
public:
    static constexpr long kCopyFailed = 3;         // copying or moving a cloud document failed
    static constexpr long kUnexpectedDocument = 5; // the cloud search found a document of another name
    // Codes of conversion steps of this build.
    static constexpr long kItemsWouldBeDropped = 20;   // a conversion could not carry every item
    static constexpr long kConversionUnavailable = 21; // old data this build cannot convert yet

    static platform::Error migrationErrorWithCode(long code, const std::optional<std::filesystem::path>& url,
                                                  const std::optional<platform::Error>& underlyingError);
};
