/*
 * Builds the errors of URL loading and translates libcurl results into their codes. A failed
 * transfer goes through codeForCurl() for its code and make() for the Error, and may then get the
 * loopback mark, which travels in the error's userInfo. The functions keep no state.
 */
#include "platform/net/URLError.h"

#include <curl/curl.h>

#include <cerrno>

namespace platform::URLError {

namespace {

// Takes a plain long, so a number outside the enum is accepted and described as unknown. BadURL
// and UnsupportedURL share one text: tell them apart by code.
const char* describe(long code) {
    switch (code) {
    case Cancelled: return "cancelled";
    case BadURL: return "unsupported URL";
    case TimedOut: return "The request timed out.";
    case UnsupportedURL: return "unsupported URL";
    case CannotFindHost: return "A server with the specified hostname could not be found.";
    case CannotConnectToHost: return "Could not connect to the server.";
    case NetworkConnectionLost: return "The network connection was lost.";
    case HTTPTooManyRedirects: return "too many HTTP redirects";
    case NotConnectedToInternet: return "The Internet connection appears to be offline.";
    case BadServerResponse: return "bad server response";
    case ZeroByteResource: return "zero byte resource";
    case CannotDecodeContentData: return "cannot decode raw data";
    case DataLengthExceedsMaximum: return "The answer is larger than allowed.";
    case RequestBodyStreamExhausted: return "request body stream exhausted";
    case SecureConnectionFailed: return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case ServerCertificateUntrusted: return "The certificate for this server is invalid.";
    default: return "unknown error";
    }
}

} // namespace

Error make(long code, const std::string& url) {
    Dictionary info;
    // An empty URL leaves the key out, so readers of userInfo must allow for its absence.
    if (!url.empty()) info[kFailingURLStringKey] = Value(url);
    return Error(kDomain, code, describe(code), std::move(info));
}

namespace {
constexpr const char* kRefusedOnLoopbackKey = "VQRefusedOnLoopback";
}

void markRefusedOnLoopback(Error& error) { error.userInfo[kRefusedOnLoopbackKey] = Value(true); }

// Domain and code are tested first, so a mark left on any other kind of error does not count. The
// type test comes before boolValue() because userInfo can hold other kinds of value.
bool isRefusedOnLoopback(const Error& error) {
    if (error.domain != kDomain || error.code != CannotConnectToHost) return false;
    const auto found = error.userInfo.find(kRefusedOnLoopbackKey);
    return found != error.userInfo.end() && found->second.isBool() && found->second.boolValue();
}

// Several libcurl results fold into one code, so the exact cause cannot be recovered from it.
// Results not listed, such as a write error, become Unknown; a caller that stopped the transfer
// itself must therefore choose its own code first, as URLTransfer::complete() does.
long codeForCurl(int curlCode, long osErrno) {
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return 0;
    case CURLE_UNSUPPORTED_PROTOCOL: return UnsupportedURL;
    case CURLE_URL_MALFORMAT: return BadURL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        // An unreachable network (ENETUNREACH) gives -1009, whereas a refused connection
        // (ECONNREFUSED) gives -1004. With the default osErrno of 0 the answer is -1004.
        if (osErrno == ENETUNREACH || osErrno == ENETDOWN) return NotConnectedToInternet;
        return CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return TimedOut;
    case CURLE_WEIRD_SERVER_REPLY: return BadServerResponse;
    case CURLE_TOO_MANY_REDIRECTS: return HTTPTooManyRedirects;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return NetworkConnectionLost;
    case CURLE_BAD_CONTENT_ENCODING: return CannotDecodeContentData;
    // How libcurl refuses one header line longer than it takes.
    case CURLE_OUT_OF_MEMORY: return DataLengthExceedsMaximum;
    case CURLE_READ_ERROR: return RequestBodyStreamExhausted;
    case CURLE_ABORTED_BY_CALLBACK: return Cancelled;
    case CURLE_PEER_FAILED_VERIFICATION: return ServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return SecureConnectionFailed;
    default: return Unknown;
    }
}

} // namespace platform::URLError
