#include "library/StreamWire/StreamWireError.h"

namespace streamwire {

namespace {
const char* describe(WireErrorCode code) {
    switch (code) {
    case WireErrorCode::ConnectFailed: return "Could not connect to the server";
    case WireErrorCode::TlsFailed: return "The secure connection could not be established";
    case WireErrorCode::ConnectTimedOut: return "The connection timed out";
    case WireErrorCode::InactivityTimedOut: return "The server stopped answering";
    case WireErrorCode::Cancelled: return "The request was cancelled";
    case WireErrorCode::InvalidRequest: return "The request is not valid";
    case WireErrorCode::MalformedHead: return "The response head is malformed";
    case WireErrorCode::MalformedChunk: return "The chunked response is malformed";
    case WireErrorCode::DecodeFailed: return "The compressed response is corrupt";
    case WireErrorCode::BodyTooLarge: return "The response is too large";
    case WireErrorCode::Truncated: return "The response ended early";
    case WireErrorCode::SocketFailed: return "The connection to the server was lost";
    case WireErrorCode::UpgradeRefused: return "The server refused the WebSocket upgrade";
    case WireErrorCode::ProtocolViolation: return "The server broke the WebSocket protocol";
    }
    return "Unknown error";
}
} // namespace

platform::Error wireError(WireErrorCode code, std::string detail) {
    platform::Dictionary info;
    if (!detail.empty()) info["detail"] = platform::Value(std::move(detail));
    return platform::Error(kStreamWireErrorDomain, static_cast<long>(code), describe(code), std::move(info));
}

bool isWireError(const platform::Error& error, WireErrorCode code) {
    return error.domain == kStreamWireErrorDomain && error.code == static_cast<long>(code);
}

namespace {
constexpr const char* kRefusedOnLoopbackKey = "refusedOnLoopback";
}

platform::Error refusedOnLoopbackError(std::string detail) {
    platform::Error error = wireError(WireErrorCode::ConnectFailed, std::move(detail));
    error.userInfo[kRefusedOnLoopbackKey] = platform::Value(true);
    return error;
}

bool isRefusedOnLoopback(const platform::Error& error) {
    if (!isWireError(error, WireErrorCode::ConnectFailed)) return false;
    const auto found = error.userInfo.find(kRefusedOnLoopbackKey);
    return found != error.userInfo.end() && found->second.isBool() && found->second.boolValue();
}

} // namespace streamwire
