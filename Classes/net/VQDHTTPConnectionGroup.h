#pragma once

#include "Classes/net/VQDHTTPConnectionDataSource.h"
#include "Classes/net/VQDHTTPConnectionGroupDelegate.h"
#include "Classes/net/VQDURLConnection.h"
#include "Classes/net/VQDURLConnectionDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/net/URLRequest.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The connection layer's errors.
inline constexpr const char* gVQDNetworkErrorDomain = "gVQDNetworkErrorDomain";
enum VQDNetworkStatusCode : long {
    VQDNetworkStatusCodeStartConnection = 40000, // the connection could not be made
    VQDNetworkStatusCodeNoImageData = 40001,     // an image request finished with no bytes
    VQDNetworkStatusCodeBadImageData = 40002,    // an image request's bytes are no image
    VQDNetworkStatusCodeBadURL = 40003,          // the URL fails the validity test
};
// The platform's URL-loading code for a resource over the allowed size.
inline constexpr long kVQDDataLengthExceedsMaximumCode = -1103;

// Runs any number of HTTP requests at once, each on its own connection, and tells one delegate
// about them by connection ID. Bodies are kept in memory up to a size limit, or passed on piece
// by piece in chunk mode. Use it on one thread; callbacks arrive on that thread's run loop.
class VQDHTTPConnectionGroup : public VQDURLConnectionDelegate, public std::enable_shared_from_this<VQDHTTPConnectionGroup> {
public:
    static constexpr double kDefaultTimeoutDuration = 60.0;
    static constexpr std::size_t kMaximumTemplateRedirects = 10;

    VQDHTTPConnectionGroup();
    ~VQDHTTPConnectionGroup() override;

    void setUpGroupWithDataSizeLimit(std::size_t dataSizeLimit, std::size_t initialCapacity, bool receiveChunkingOn);
    void setDownGroup();
    bool isSetUp() const { return setUp_; }

    void setDelegate(std::weak_ptr<VQDHTTPConnectionGroupDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VQDHTTPConnectionGroupDelegate> delegate() const { return delegate_.lock(); }

    // A GET, or a POST when the body has bytes; the connection ID, or the error that kept the
    // request from starting. A time-out of 0 or less means 60 seconds.
    platform::Result<std::string> performHTTPRequestToURL(const std::string& url, const std::optional<platform::Data>& body,
                                                          double timeoutDuration,
                                                          const std::optional<std::string>& userAgentString,
                                                          const std::optional<std::string>& contentType);
    // A chunked POST whose body the source produces while it is sent. The group holds the
    // source while the connection lives.
    platform::Result<std::string> performHTTPRequestToURLWithBodyDataSource(
        const std::string& url, const std::shared_ptr<VQDHTTPConnectionDataSource>& dataSource, double timeoutDuration,
        const std::optional<std::string>& userAgentString, const std::optional<std::string>& contentType);

    // Stops the request without telling the delegate.
    void cancelConnectionID(const std::optional<std::string>& connectionID);
    std::optional<std::string> requestURLForConnection(const std::string& connectionID) const;

    void addConnection(const std::shared_ptr<VQDURLConnection>& connection,
                       const std::shared_ptr<VQDHTTPConnectionDataSource>& dataSource);
    void removeConnection(const std::shared_ptr<VQDURLConnection>& connection);
    void removeAllConnections();
    std::size_t activeConnectionCount() const { return connections_.size(); }
    // Every field, for logging.
    std::string description() const;

    static platform::Error errorFromVQDNetworkStatusCode(long code, const std::string& url,
                                                         const std::optional<platform::Error>& underlyingError = std::nullopt);
    static platform::Error errorForUnsupportedURL(const std::string& url);

    // From the connections.
    std::optional<platform::URLRequest> connectionWillSendRequest(VQDURLConnection& connection,
                                                                  const platform::URLRequest& proposed,
                                                                  const platform::URLResponse& redirectResponse) override;
    void connectionDidReceiveResponse(VQDURLConnection& connection, const platform::URLResponse& response) override;
    void connectionDidReceiveData(VQDURLConnection& connection, const platform::Data& data) override;
    void connectionDidFailWithError(VQDURLConnection& connection, const platform::Error& error) override;
    void connectionDidFinishLoading(VQDURLConnection& connection) override;
    void connectionDataSourceDidFinishWithError(VQDURLConnection& connection,
                                                const std::optional<platform::Error>& error) override;

protected:
    // The failure path: drop the connection, then tell the delegate.
    void finishConnectionWithError(VQDURLConnection& connection, const platform::Error& error);
    bool receiveChunkingOn() const { return receiveChunkingOn_; }
    // The group's own connection object behind a callback, or null when it is no longer held.
    std::shared_ptr<VQDURLConnection> connectionFor(const VQDURLConnection& connection) const;

private:
    platform::SequenceChecker sequence_; // the thread of its first use
    void prepareTemplate(const std::string& url, double timeoutDuration, const std::optional<std::string>& userAgentString,
                         const std::optional<std::string>& contentType);
    platform::Result<std::string> startConnection(const std::shared_ptr<VQDHTTPConnectionDataSource>& dataSource);

    bool setUp_ = false;
    bool receiveChunkingOn_ = false;
    std::weak_ptr<VQDHTTPConnectionGroupDelegate> delegate_;
    platform::URLRequest request_; // the template every request starts from
    std::map<std::string, std::shared_ptr<VQDURLConnection>> connections_;
    std::size_t initialCapacity_ = 0;
    std::size_t dataSizeLimit_ = 0;
    std::map<std::string, std::shared_ptr<VQDHTTPConnectionDataSource>> dataSources_;
};
