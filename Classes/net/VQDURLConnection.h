#pragma once

#include "Classes/net/VQDHTTPConnectionDataDestination.h"
#include "Classes/net/VQDHTTPConnectionDataSource.h"
#include "Classes/net/VQDURLConnectionDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/net/ScheduledOutputStream.h"
#include "platform/net/URLBodyStream.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// One request of a connection group: its body collected in memory up to a size limit, and
// optionally a request body streamed from a data source through a bound stream pair. It reports
// to its group on the run loop of the thread that made it.
class VQDURLConnection : public VQDHTTPConnectionDataDestination, public std::enable_shared_from_this<VQDURLConnection> {
public:
    static constexpr std::size_t kPostBodyStreamBufferSize = 1024;

    // Made, not started. With a data source the request's body is the read end of the pair.
    static std::shared_ptr<VQDURLConnection> initWithRequest(platform::URLRequest request,
                                                             std::weak_ptr<VQDURLConnectionDelegate> delegate,
                                                             std::size_t dataSizeLimit, std::size_t initialCapacity,
                                                             std::weak_ptr<VQDHTTPConnectionDataSource> dataSource = {});
    ~VQDURLConnection() override;

    // False when the platform refuses the request (its URL does not parse).
    bool start();
    void cancel();

    // Keeps the bytes unless the limit is reached; true while the body is within the limit.
    bool appendData(const platform::Data& data);
    void resetDataLength();

    void sendData(const std::optional<platform::Data>& data, VQDHTTPConnectionDataSource* source) override;
    bool isReadyForDataFromDataSource(VQDHTTPConnectionDataSource* source) const override { return readyForData_; }
    void streamHandleEvent(platform::ScheduledOutputStream& stream, platform::ScheduledOutputStream::Event event);

    const std::string& connectionID() const { return connectionID_; }
    const std::string& requestURL() const { return requestURL_; }
    // The request as this connection was made with it; redirects start from a copy of it.
    const platform::URLRequest& request() const { return request_; }
    const platform::Data& dataReceived() const { return dataReceived_; }
    bool sizeLimitExceeded() const { return sizeLimitExceeded_; }
    bool readyForData() const { return readyForData_; }
    std::size_t dataSizeLimit() const { return dataSizeLimit_; }
    std::size_t redirectCount() const { return redirectCount_; }
    void setRedirectCount(std::size_t count) { redirectCount_ = count; }
    std::shared_ptr<VQDURLConnectionDelegate> delegate() const { return subclassDelegate_.lock(); }
    void clearDataSource() { dataSource_.reset(); }
    // Every field, for logging.
    std::string description() const;

    struct Token {};
    VQDURLConnection(Token, platform::URLRequest request, std::weak_ptr<VQDURLConnectionDelegate> delegate,
                     std::size_t dataSizeLimit, std::size_t initialCapacity);

private:
    void setReadyForData(bool ready);
    void writeBuffered();
    void closeWriteStream();
    void closeStreams();
    platform::URLConnection::Handlers handlers();

    bool sizeLimitExceeded_ = false;
    bool readyForData_ = false;
    platform::Data dataReceived_;
    std::string connectionID_;
    std::string requestURL_;
    std::size_t dataSizeLimit_ = 0;
    std::weak_ptr<VQDURLConnectionDelegate> subclassDelegate_;
    std::shared_ptr<platform::URLBodyStream> readStream_;
    std::shared_ptr<platform::ScheduledOutputStream> writeStream_;
    platform::Data writeBuffer_;
    std::size_t writeBufferOffset_ = 0;
    std::weak_ptr<VQDHTTPConnectionDataSource> dataSource_;
    bool hasDataSource_ = false;
    bool endAfterBuffer_ = false;
    std::size_t redirectCount_ = 0;
    platform::URLRequest request_;
    std::shared_ptr<platform::URLConnection> connection_;
};
