/*
 * Builds sync errors and later reads them back as codes, yes-or-no answers and text. The long form
 * of syncErrorForDocumentType puts each known detail into userInfo under its own key, and the
 * readers look up those same keys, so a detail left out at the start is skipped at the end. The
 * readers check the domain before they trust a code or a sync key, because another domain may use
 * the same numbers for something else. Nothing here keeps state.
 */
#include "Classes/sync/VQDSyncErrors.h"

#include "Classes/Model/VQDFormat3Model.h"
#include "platform/foundation/ErrorKeys.h"

#include <array>
#include <cstdio>

namespace {

// The buffer holds both formats used below with room to spare: 26 characters of text, at most 20
// for a 64-bit long with its sign, and the terminator make 47 of 96. A longer format would be cut
// by snprintf, not overrun. The format must take exactly one long.
std::string filled(const char* format, long value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

platform::Error VQDSyncErrors::syncErrorForDocumentType(unsigned long documentType, long errorCode,
                                                        const std::optional<std::string>& syncID, long serverErrorCode,
                                                        const std::optional<std::string>& elementName,
                                                        const std::optional<std::string>& attributeName,
                                                        const std::optional<platform::Error>& underlyingError) {
    platform::Dictionary info;
    // Zero stands for "not given" here and for the server code below. The key is then left out
    // altogether, so syncDetailString writes no line for it and serverErrorCodeOfError answers 0.
    if (documentType != 0) info[kVQDSyncErrorDocumentTypeKey] = platform::Value(documentType);
    if (syncID) info[kVQDSyncErrorSyncIDKey] = platform::Value(*syncID);
    if (serverErrorCode != 0) info[kVQDSyncErrorServerErrorKey] = platform::Value(serverErrorCode);
    if (elementName) info[kVQDSyncErrorXMLElementNameKey] = platform::Value(*elementName);
    if (attributeName) info[kVQDSyncErrorXMLAttributeNameKey] = platform::Value(*attributeName);
    // The cause is stored as a Value made by errorValue, and reasonOf takes it apart again as a
    // dictionary.
    if (underlyingError) info[platform::kUnderlyingErrorKey] = platform::errorValue(*underlyingError);
    std::string description = localizedErrorStringForErrorCode(errorCode);
    // The text is copied into userInfo first because the next line moves it into the error.
    // Swapping the two would store a moved-from string.
    info[platform::kLocalizedDescriptionKey] = platform::Value(description);
    return platform::Error(kVQDSyncErrorDomain, errorCode, std::move(description), std::move(info));
}

platform::Error VQDSyncErrors::syncErrorForDocumentType(unsigned long documentType, long errorCode,
                                                        const std::optional<platform::Error>& underlyingError) {
    return syncErrorForDocumentType(documentType, errorCode, std::nullopt, 0, std::nullopt, std::nullopt, underlyingError);
}

long VQDSyncErrors::serverErrorFromString(const std::optional<std::string>& text) {
    // No text means no error, while a text that matches none of the names below still counts as a
    // failure and becomes the generic code. The match is exact, so "Auth_Fail" is generic too.
    if (!text || text->empty()) return VQDSyncServerErrorNone;
    if (*text == "auth_fail") return VQDSyncServerErrorAuthFail;
    if (*text == "out_of_date") return VQDSyncServerErrorOutOfDate;
    if (*text == "reset_db") return VQDSyncServerErrorResetDB;
    return VQDSyncServerErrorGeneric;
}

std::string VQDSyncErrors::localizedErrorStringForErrorCode(long code) {
    // The position in the table is the code, so the order must follow VQDSyncErrorCode. A new code
    // 13 without a 14th text would read "Unknown client error code 13".
    static constexpr std::array<const char*, 13> texts = {
        "No error",
        "Core data error when saving",
        "The server reported an error when getting sync status",
        "The checksum did not match when getting status",
        "The server reported an error when getting sync diff",
        "The checksum did not match when getting diff",
        "The server reported an error when getting sync data",
        "The checksum did not match when getting sync data",
        "The server reported an error when setting sync data",
        "The checksum did not match when setting sync data",
        "Blob missing",
        "The operation could not be completed because a user transition is in progress",
        "Batch push failed to send all batches",
    };
    // The lower bound is tested while the code is still signed. A negative code cast to size_t
    // would become a huge index.
    if (code >= 0 && code < static_cast<long>(texts.size())) return texts[static_cast<std::size_t>(code)];
    return filled("Unknown client error code %ld", code);
}

std::string VQDSyncErrors::localizedServerErrorStringForErrorCode(long code) {
    // Indexed by VQDSyncServerErrorCode in the same way: 2 gives the authentication text and 5
    // falls through to the unknown one.
    static constexpr std::array<const char*, 5> texts = {
        "No error",
        "Operation failed, but no details available",
        "The client failed authentication",
        "The client revision token is out of date",
        "The server requests that the client reset its database",
    };
    if (code >= 0 && code < static_cast<long>(texts.size())) return texts[static_cast<std::size_t>(code)];
    return filled("Unknown server error code %ld", code);
}

long VQDSyncErrors::serverErrorCodeOfError(const platform::Error& error) {
    if (error.domain != kVQDSyncErrorDomain) return 0;
    auto found = error.userInfo.find(kVQDSyncErrorServerErrorKey);
    // The 0 for a missing key equals VQDSyncServerErrorNone, so callers can test the result as a
    // condition, as reasonOf does.
    return found == error.userInfo.end() ? 0 : static_cast<long>(found->second.integerValue());
}

bool VQDSyncErrors::isChecksumMismatch(const platform::Error& error) {
    if (error.domain != kVQDSyncErrorDomain) return false;
    return error.code == VQDSyncErrorStatusChecksum || error.code == VQDSyncErrorDiffChecksum ||
           error.code == VQDSyncErrorDataChecksum || error.code == VQDSyncErrorSetDataChecksum;
}

std::string VQDSyncErrors::reasonOf(const platform::Error& error) {
    std::string text = error.localizedDescription();
    // Server code 0 adds nothing. Code 3 adds ": The client revision token is out of date" after
    // the description.
    if (const long server = serverErrorCodeOfError(error)) text += ": " + localizedServerErrorStringForErrorCode(server);
    // The cause is added only when it is a dictionary whose description is a string. Any other
    // shape is passed over, and only this one level is read, not a cause of the cause.
    if (auto cause = error.userInfo.find(platform::kUnderlyingErrorKey);
        cause != error.userInfo.end() && cause->second.isDictionary())
        if (auto line = cause->second.dictionary().find(platform::kLocalizedDescriptionKey);
            line != cause->second.dictionary().end() && line->second.stringValue())
            text += ": " + *line->second.stringValue();
    return text;
}

std::string VQDSyncErrors::syncDetailString(const platform::Error& error) {
    std::string text = "Sync error: " + error.localizedDescription();
    if (error.domain != kVQDSyncErrorDomain) return text;
    const auto& info = error.userInfo;
    // Looks up one key and appends its label and value, or nothing when the key is absent. The
    // order of the calls below is therefore the order of the fields in the text.
    auto line = [&](const char* key, const char* label, auto describe) {
        auto found = info.find(key);
        if (found == info.end()) return;
        text += "  ";
        text += label;
        text += ": " + describe(found->second) + "\r";
    };
    // A value that is not a string gives an empty text, but its label is still written.
    auto asText = [](const platform::Value& value) { return value.stringValue().value_or(""); };
    line(kVQDSyncErrorDocumentTypeKey, "Doc type", [](const platform::Value& value) {
        return VQDFormat3Model::stringFromDocumentType(static_cast<long>(value.integerValue()));
    });
    line(kVQDSyncErrorServerErrorKey, "Server error", [](const platform::Value& value) {
        return localizedServerErrorStringForErrorCode(static_cast<long>(value.integerValue()));
    });
    line(kVQDSyncErrorXMLElementNameKey, "Element", asText);
    line(kVQDSyncErrorXMLAttributeNameKey, "Attribute", asText);
    line(kVQDSyncErrorSyncIDKey, "SyncID", asText);
    return text;
}
