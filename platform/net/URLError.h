#pragma once

#include "platform/foundation/Error.h"

#include <string>

namespace platform {

// The platform's URL-loading failures: the domain and codes callers compare against.
namespace URLError {

inline constexpr const char* kDomain = "NSURLErrorDomain";
inline constexpr const char* kFailingURLStringKey = "NSErrorFailingURLStringKey";

enum Code : long {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    HTTPTooManyRedirects = -1007,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,
    ZeroByteResource = -1014,
    CannotDecodeContentData = -1016,
    DataLengthExceedsMaximum = -1103,
    RequestBodyStreamExhausted = -1021,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
};

// An error of the URL-loading domain for the URL, with the platform's description.
Error make(long code, const std::string& url = {});
// A connection a loopback peer refused: nothing listens there, and trying again soon will not
// change that. Marked on a CannotConnectToHost error.
void markRefusedOnLoopback(Error& error);
bool isRefusedOnLoopback(const Error& error);
// The URL-loading code for a libcurl result; osErrno refines connection failures.
long codeForCurl(int curlCode, long osErrno = 0);

} // namespace URLError

} // namespace platform
