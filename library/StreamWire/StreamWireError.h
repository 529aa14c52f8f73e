#pragma once

#include "platform/foundation/Error.h"

namespace streamwire {

// Errors of the wire core; the streamers built on it map them onto their own domains.
inline constexpr const char* kStreamWireErrorDomain = "StreamWireErrorDomain";

enum class WireErrorCode : long {
    ConnectFailed = 1,      // name resolution or TCP connect failed
    TlsFailed = 2,          // handshake, chain or host-name verification failed
    ConnectTimedOut = 3,    // no connection, or no answer head, within the connect time-out
    InactivityTimedOut = 4, // the peer went silent for longer than the read time-out
    Cancelled = 5,          // the caller cancelled
    InvalidRequest = 6,     // URL or header not fit to be sent
    MalformedHead = 7,      // status line or headers could not be read
    MalformedChunk = 8,     // chunked framing broken
    DecodeFailed = 9,       // gzip or deflate stream broken
    BodyTooLarge = 10,      // the body passed its cap
    Truncated = 11,         // the connection ended inside the body
    SocketFailed = 12,      // read or write on an established connection failed
    UpgradeRefused = 13,    // the server answered a WebSocket upgrade with another status
    ProtocolViolation = 14, // the peer broke the WebSocket framing rules
};

platform::Error wireError(WireErrorCode code, std::string detail = {});
bool isWireError(const platform::Error& error, WireErrorCode code);
// A connect failure whose loopback peer refused it: nothing listens there, and trying again
// soon will not change that.
platform::Error refusedOnLoopbackError(std::string detail);
bool isRefusedOnLoopback(const platform::Error& error);

} // namespace streamwire
