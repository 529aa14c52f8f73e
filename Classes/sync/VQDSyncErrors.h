#pragma once

#include "platform/foundation/Error.h"

#include <optional>
#include <string>

// The errors of history and bookmark sync: client codes 0 to 12 in their own domain, the server's
// error names as codes 0 to 4, and their fixed descriptions.
inline constexpr const char* kVQDSyncErrorDomain = "VQDSyncErrorDomain";
inline constexpr const char* kVQDSyncErrorDocumentTypeKey = "VQDSyncErrorDocumentTypeKey";
inline constexpr const char* kVQDSyncErrorSyncIDKey = "VQDSyncErrorSyncIDKey";
inline constexpr const char* kVQDSyncErrorServerErrorKey = "VQDSyncErrorServerErrorKey";
inline constexpr const char* kVQDSyncErrorXMLElementNameKey = "VQDSyncErrorXMLElementNameKey";
inline constexpr const char* kVQDSyncErrorXMLAttributeNameKey = "VQDSyncErrorXMLAttributeNameKey";

enum VQDSyncErrorCode : long {
    VQDSyncErrorNone = 0,
    VQDSyncErrorCoreDataSave = 1,
    VQDSyncErrorStatusServer = 2,
    VQDSyncErrorStatusChecksum = 3,
    VQDSyncErrorDiffServer = 4,
    VQDSyncErrorDiffChecksum = 5,
    VQDSyncErrorDataServer = 6,
    VQDSyncErrorDataChecksum = 7,
    VQDSyncErrorSetDataServer = 8,
    VQDSyncErrorSetDataChecksum = 9,
    VQDSyncErrorBlobMissing = 10,
    VQDSyncErrorUserTransition = 11,
    VQDSyncErrorBatchPushFailed = 12,
};

enum VQDSyncServerErrorCode : long {
    VQDSyncServerErrorNone = 0,
    VQDSyncServerErrorGeneric = 1,
    VQDSyncServerErrorAuthFail = 2,
    VQDSyncServerErrorOutOfDate = 3,
    VQDSyncServerErrorResetDB = 4,
};

class VQDSyncErrors {
public:
    static platform::Error syncErrorForDocumentType(unsigned long documentType, long errorCode,
                                                    const std::optional<std::string>& syncID, long serverErrorCode,
                                                    const std::optional<std::string>& elementName,
                                                    const std::optional<std::string>& attributeName,
                                                    const std::optional<platform::Error>& underlyingError);
    static platform::Error syncErrorForDocumentType(unsigned long documentType, long errorCode,
                                                    const std::optional<platform::Error>& underlyingError);
    static long serverErrorFromString(const std::optional<std::string>& text);
    static std::string localizedErrorStringForErrorCode(long code);
    static std::string localizedServerErrorStringForErrorCode(long code);

    // The server code a sync error carries, 0 when none.
    static long serverErrorCodeOfError(const platform::Error& error);
    // True for the client codes that mean the checksums disagree (3, 5, 7 and 9).
    static bool isChecksumMismatch(const platform::Error& error);
    // One line for the user: the description, the server's error and the underlying cause.
    static std::string reasonOf(const platform::Error& error);
    // "Sync error: ..." and, for sync errors, one line per field that is present.
    static std::string syncDetailString(const platform::Error& error);
};
