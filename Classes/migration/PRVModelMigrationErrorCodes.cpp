/*
 * Builds errors in the migration's own domain, adding a path and an underlying error to the user
 * info only when the caller supplies them.
 */
#include "Classes/migration/PRVModelMigrationErrorCodes.h"

#include "platform/foundation/ErrorKeys.h"

namespace {
constexpr const char* kFilePathErrorKey = "NSFilePath";
}

platform::Error PRVModelMigrationErrorCodes::migrationErrorWithCode(long code, const std::optional<std::filesystem::path>& url,
                                                                    const std::optional<platform::Error>& underlyingError) {
    platform::Dictionary userInfo;
    // A relative path is resolved against the working directory: "a.db" under /tmp is stored as
    // "/tmp/a.db".
    if (url) userInfo[kFilePathErrorKey] = platform::Value(std::filesystem::absolute(*url).string());
    if (underlyingError) userInfo[platform::kUnderlyingErrorKey] = platform::errorValue(*underlyingError);
    return platform::Error(kPRVModelMigrationErrorDomain, code, {}, std::move(userInfo));
}
