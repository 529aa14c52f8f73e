#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/net/URLRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}

inline constexpr const char* VQWebSocketTextSearchErrorDomain = "VQWebSocketTextSearchErrorDomain";

// A text query over a WebSocket: the same version and signed-nonce handshake as the voice query,
// then the gzipped request information; the server answers with a JSON document, then an XML
// document, and closes. The handler is called once, on the main queue, with whatever arrived,
// unless stop() came first. Main thread only.
class VQ_EXPORT VQWebSocketTextSearch : public std::enable_shared_from_this<VQWebSocketTextSearch> {
public:
    // The server's silence after which the query fails with NoAnswer.
    static constexpr double kInactivityTimeout = 15;
    enum State : unsigned {
        Closed = 0,
        Opening = 1,
        VersionSent = 2,
        SignatureSent = 3,
        RequestInfoSent = 4,
        JSONReceived = 5,
        XMLReceived = 6
    };
    enum ErrorCode : long {
        NoError = 0,
        SendFailed = 1,
        CannotConnect = 2,
        IncorrectVersion = 3,
        VerificationFailed = 4,
        InvalidRequestInfo = 5,
        ParseError = 6,
        NoAnswer = 7, // closed before the JSON answer, or silent too long
    };
    // Error, query, XML answer, JSON answer, then the parsed response and search metrics, which
    // only the HTTP path fills (always null here).
    using CompletionHandler = std::function<void(
        std::optional<platform::Error> error, const std::string& query, std::optional<platform::Data> XMLResponse,
        std::optional<platform::Dictionary> JSONResponse, const platform::Value& response, const platform::Value& metrics)>;

    static std::shared_ptr<VQWebSocketTextSearch> initWithRequest(platform::URLRequest request, std::string query,
                                                                  platform::Data requestInfoData, std::string clientID,
                                                                  std::string clientKey, CompletionHandler completionHandler);
    ~VQWebSocketTextSearch();
    VQWebSocketTextSearch(const VQWebSocketTextSearch&) = delete;
    VQWebSocketTextSearch& operator=(const VQWebSocketTextSearch&) = delete;

    static platform::Error errorWithCode(long code);

    void start();
    void stop() { closeConnection(); }
    // Closes, forgets the handler: nothing is reported afterwards.
    void closeConnection();
    unsigned state() const { return state_; }

    struct Link;

private:
    VQWebSocketTextSearch() = default;

    void opened();
    void received(bool binary, const std::string& bytes);
    void failed(const platform::Error& error);
    void closed();
    void raise(const platform::Error& error);
    void sendJSON(const platform::Value& object);
    void restartTimeout();
    void cancelTimeout();

    platform::URLRequest request_;
    std::string query_;
    platform::Data requestInfoData_;
    std::string clientID_;
    std::string clientKey_;
    CompletionHandler completionHandler_;
    std::optional<platform::Dictionary> JSONResponse_;
    std::optional<platform::Data> XMLResponse_;
    unsigned state_ = Closed;
    std::shared_ptr<Link> link_;
    std::shared_ptr<platform::Timer> timeout_;
    platform::SequenceChecker sequence_;
};
