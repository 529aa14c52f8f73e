#include "Classes/net/VQDHTTPConnectionGroup.h"

#include "Classes/net/NSError+VQ.h"
#include "library/VQFoundation/NSURL+VQF.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/net/URLError.h"
#include "platform/system/Bundle.h"

#include <cstdio>

using platform::Data;
using platform::Error;
using platform::Result;

namespace {

const char* descriptionKeyForCode(long code) {
    switch (code) {
    case VQDNetworkStatusCodeStartConnection: return "networkErrorStartConnectionStringKey";
    case VQDNetworkStatusCodeNoImageData: return "networkErrorNoImageDataStringKey";
    case VQDNetworkStatusCodeBadImageData: return "networkErrorBadImageDataStringKey";
    case VQDNetworkStatusCodeBadURL: return "networkErrorBadUrlStringKey";
    default: return nullptr;
    }
}

void setHeader(platform::URLRequest& request, const std::optional<std::string>& value, const char* name) {
    request.setValueForHTTPHeaderField(value && !value->empty() ? value : std::nullopt, name);
}

} // namespace

VQDHTTPConnectionGroup::VQDHTTPConnectionGroup()
    : request_(std::string(), platform::URLRequest::CachePolicy::UseProtocolCachePolicy) {}

VQDHTTPConnectionGroup::~VQDHTTPConnectionGroup() {
    for (auto& [id, connection] : connections_) connection->cancel();
}

void VQDHTTPConnectionGroup::setUpGroupWithDataSizeLimit(std::size_t dataSizeLimit, std::size_t initialCapacity,
                                                         bool receiveChunkingOn) {
    sequence_.checkCalledOnValidSequence();
    if (setUp_) return;
    dataSizeLimit_ = dataSizeLimit;
    initialCapacity_ = initialCapacity;
    receiveChunkingOn_ = receiveChunkingOn;
    setUp_ = true;
}

void VQDHTTPConnectionGroup::setDownGroup() {
    sequence_.checkCalledOnValidSequence();
    if (!setUp_) return;
    removeAllConnections();
    setUp_ = false;
}

void VQDHTTPConnectionGroup::prepareTemplate(const std::string& url, double timeoutDuration,
                                             const std::optional<std::string>& userAgentString,
                                             const std::optional<std::string>& contentType) {
    setHeader(request_, userAgentString, "User-Agent");
    setHeader(request_, contentType, "Content-Type");
    // Framing headers belong to one request only: a later GET must not announce a body.
    request_.setValueForHTTPHeaderField(std::nullopt, "Content-Length");
    request_.setValueForHTTPHeaderField(std::nullopt, "Transfer-Encoding");
    request_.setTimeoutInterval(timeoutDuration > 0 ? timeoutDuration : kDefaultTimeoutDuration);
    request_.setURL(url);
}

Result<std::string> VQDHTTPConnectionGroup::performHTTPRequestToURL(const std::string& url, const std::optional<Data>& body,
                                                                    double timeoutDuration,
                                                                    const std::optional<std::string>& userAgentString,
                                                                    const std::optional<std::string>& contentType) {
    if (!isValidURL(url)) return errorForUnsupportedURL(url);
    prepareTemplate(url, timeoutDuration, userAgentString, contentType);
    if (body && !body->empty()) {
        request_.setHTTPBody(body);
        request_.setHTTPMethod("POST");
        request_.setValueForHTTPHeaderField(std::to_string(body->size()), "Content-Length");
    } else {
        request_.setHTTPBody(std::nullopt);
        request_.setHTTPBodyStream(nullptr);
        request_.setHTTPMethod("GET");
    }
    return startConnection(nullptr);
}

Result<std::string> VQDHTTPConnectionGroup::performHTTPRequestToURLWithBodyDataSource(
    const std::string& url, const std::shared_ptr<VQDHTTPConnectionDataSource>& dataSource, double timeoutDuration,
    const std::optional<std::string>& userAgentString, const std::optional<std::string>& contentType) {
    if (!isValidURL(url)) return errorForUnsupportedURL(url);
    prepareTemplate(url, timeoutDuration, userAgentString, contentType);
    request_.setHTTPBody(std::nullopt);
    request_.setHTTPMethod("POST");
    request_.setValueForHTTPHeaderField("chunked", "Transfer-Encoding");
    return startConnection(dataSource);
}

Result<std::string> VQDHTTPConnectionGroup::startConnection(const std::shared_ptr<VQDHTTPConnectionDataSource>& dataSource) {
    sequence_.checkCalledOnValidSequence();
    std::weak_ptr<VQDURLConnectionDelegate> self = std::static_pointer_cast<VQDURLConnectionDelegate>(shared_from_this());
    auto connection = VQDURLConnection::initWithRequest(request_, self, dataSizeLimit_, initialCapacity_, dataSource);
    if (!connection->start()) {
        connection->cancel();
        return errorFromVQDNetworkStatusCode(VQDNetworkStatusCodeStartConnection, request_.url());
    }
    addConnection(connection, dataSource);
    return connection->connectionID();
}

void VQDHTTPConnectionGroup::cancelConnectionID(const std::optional<std::string>& connectionID) {
    sequence_.checkCalledOnValidSequence();
    if (!connectionID) return;
    auto it = connections_.find(*connectionID);
    if (it != connections_.end()) removeConnection(it->second);
}

std::optional<std::string> VQDHTTPConnectionGroup::requestURLForConnection(const std::string& connectionID) const {
    auto it = connections_.find(connectionID);
    if (it == connections_.end()) return std::nullopt;
    return it->second->requestURL();
}

void VQDHTTPConnectionGroup::addConnection(const std::shared_ptr<VQDURLConnection>& connection,
                                           const std::shared_ptr<VQDHTTPConnectionDataSource>& dataSource) {
    connections_[connection->connectionID()] = connection;
    if (dataSource) {
        dataSources_[connection->connectionID()] = dataSource;
        dataSource->dataDestinationDidBeginNeedingData(*connection);
    }
    if (connections_.size() == 1)
        if (auto delegate = this->delegate()) delegate->connectionGroupDidBeginNetworkActivity(*this);
}

void VQDHTTPConnectionGroup::removeConnection(const std::shared_ptr<VQDURLConnection>& connection) {
    if (!connection) return;
    auto it = connections_.find(connection->connectionID());
    if (it == connections_.end() || it->second != connection) return;
    auto keep = shared_from_this();
    connection->cancel();
    if (auto source = dataSources_.find(connection->connectionID()); source != dataSources_.end()) {
        auto dataSource = source->second;
        dataSources_.erase(source);
        dataSource->dataDestinationDidEndNeedingDataWithError(connection.get(), std::nullopt);
    }
    connection->clearDataSource();
    connections_.erase(connection->connectionID());
    if (connections_.empty())
        if (auto delegate = this->delegate()) delegate->connectionGroupDidEndNetworkActivity(*this);
}

void VQDHTTPConnectionGroup::removeAllConnections() {
    while (!connections_.empty()) removeConnection(connections_.begin()->second);
}

Error VQDHTTPConnectionGroup::errorFromVQDNetworkStatusCode(long code, const std::string& url,
                                                            const std::optional<Error>& underlyingError) {
    std::string description;
    if (const char* key = descriptionKeyForCode(code)) description = platform::Bundle::mainBundle()->localizedString(key);
    platform::Dictionary info{{platform::kLocalizedDescriptionKey, platform::Value(description)},
                              {platform::kURLErrorKey, platform::Value(url)}};
    if (underlyingError) info[platform::kUnderlyingErrorKey] = platform::errorValue(*underlyingError);
    return Error(gVQDNetworkErrorDomain, code, description, std::move(info));
}

Error VQDHTTPConnectionGroup::errorForUnsupportedURL(const std::string& url) {
    return errorFromVQDNetworkStatusCode(VQDNetworkStatusCodeBadURL, url);
}

std::shared_ptr<VQDURLConnection> VQDHTTPConnectionGroup::connectionFor(const VQDURLConnection& connection) const {
    auto it = connections_.find(connection.connectionID());
    return it != connections_.end() && it->second.get() == &connection ? it->second : nullptr;
}

// Each redirect starts from this connection's own request, so its method, headers and body go
// along; past the first ten the platform's proposal is taken as it is.
std::optional<platform::URLRequest> VQDHTTPConnectionGroup::connectionWillSendRequest(VQDURLConnection& connection,
                                                                                      const platform::URLRequest& proposed,
                                                                                      const platform::URLResponse&) {
    std::size_t count = connection.redirectCount();
    connection.setRedirectCount(count + 1);
    if (count >= kMaximumTemplateRedirects) return proposed;
    platform::URLRequest next = connection.request();
    next.setURL(proposed.url());
    return next;
}

void VQDHTTPConnectionGroup::connectionDidReceiveResponse(VQDURLConnection& connection, const platform::URLResponse& response) {
    sequence_.checkCalledOnValidSequence();
    auto keep = shared_from_this();
    auto held = connectionFor(connection);
    if (!held) return;
    held->resetDataLength();
    auto delegate = this->delegate();
    if (receiveChunkingOn_ && delegate) delegate->connectionIDDidReceiveChunk(held->connectionID(), std::nullopt);
    if (delegate && delegate->respondsToConnectionIDDidReceiveStatusCode()) {
        delegate->connectionIDDidReceiveStatusCode(held->connectionID(), response.statusCode);
        return;
    }
    if (response.statusCode != 100 && response.statusCode != 200)
        finishConnectionWithError(*held, errorWithHTTPStatusCode(response.statusCode, held->requestURL()));
}

void VQDHTTPConnectionGroup::connectionDidReceiveData(VQDURLConnection& connection, const Data& data) {
    sequence_.checkCalledOnValidSequence();
    auto keep = shared_from_this();
    auto held = connectionFor(connection);
    if (!held) return;
    if (receiveChunkingOn_) {
        if (auto delegate = this->delegate()) delegate->connectionIDDidReceiveChunk(held->connectionID(), data);
        return;
    }
    // A body over the limit fails at once rather than arriving empty as if it were whole.
    if (!held->appendData(data)) {
        Error error(platform::URLError::kDomain, kVQDDataLengthExceedsMaximumCode, "resource exceeds maximum size",
                    {{platform::kURLErrorKey, platform::Value(held->requestURL())}});
        finishConnectionWithError(*held, error);
    }
}

void VQDHTTPConnectionGroup::connectionDidFinishLoading(VQDURLConnection& connection) {
    sequence_.checkCalledOnValidSequence();
    auto keep = shared_from_this();
    auto held = connectionFor(connection);
    if (!held) return;
    std::string connectionID = held->connectionID();
    auto delegate = this->delegate();
    if (delegate) {
        if (receiveChunkingOn_)
            delegate->connectionIDDidFinishWithData(connectionID, std::nullopt);
        else
            delegate->connectionIDDidFinishWithData(connectionID, held->dataReceived());
    }
    removeConnection(held);
}

void VQDHTTPConnectionGroup::connectionDidFailWithError(VQDURLConnection& connection, const Error& error) {
    sequence_.checkCalledOnValidSequence();
    finishConnectionWithError(connection, error);
}

void VQDHTTPConnectionGroup::connectionDataSourceDidFinishWithError(VQDURLConnection& connection,
                                                                    const std::optional<Error>& error) {
    if (error) finishConnectionWithError(connection, *error);
}

void VQDHTTPConnectionGroup::finishConnectionWithError(VQDURLConnection& connection, const Error& error) {
    auto keep = shared_from_this();
    auto held = connectionFor(connection);
    if (!held) return;
    std::string connectionID = held->connectionID();
    removeConnection(held);
    if (auto delegate = this->delegate()) delegate->connectionIDDidFinishWithError(connectionID, error);
}

std::string VQDHTTPConnectionGroup::description() const {
    auto yesNo = [](bool flag) { return flag ? "YES" : "NO"; };
    char delegate[32];
    std::snprintf(delegate, sizeof delegate, "%p", static_cast<const void*>(delegate_.lock().get()));
    std::string ids = "(";
    for (const auto& [id, connection] : connections_) ids += (ids.size() > 1 ? ", " : "") + id;
    ids += ")";
    std::string sourceIDs = "(";
    for (const auto& [id, source] : dataSources_) sourceIDs += (sourceIDs.size() > 1 ? ", " : "") + id;
    sourceIDs += ")";
    return std::string("Set up: ") + yesNo(setUp_) + ", " + "Receive chunking: " + yesNo(receiveChunkingOn_) + ", " +
           "Delegate: " + delegate + ", " + "Request URL: " + request_.url() + ", " + "Connections: " + ids + ", " +
           "Initial capacity: " + std::to_string(initialCapacity_) + ", " + "Data size limit: " + std::to_string(dataSizeLimit_) +
           ", " + "Data sources: " + sourceIDs + "\n";
}
