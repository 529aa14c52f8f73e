/*
 * Sends one request and forwards the platform's events to a weakly held delegate; response bytes
 * are kept only when appendData() is called. A request body can be streamed through a bound pair:
 * has-space events pull bytes from the data source, sendData() queues them in writeBuffer_, and
 * writeBuffered() moves them into the pair. An empty answer from the source switches from pulling
 * to waiting for a push, and the next non-empty sendData() switches back.
 */
#include "Classes/net/VQDURLConnection.h"

#include "library/VQFoundation/NSStream+VQF.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/BoundBodyStream.h"

#include <cstdio>

using platform::Data;
using platform::ScheduledOutputStream;

// requestURL_ is declared before request_, so the URL is read before the request is moved from.
VQDURLConnection::VQDURLConnection(Token, platform::URLRequest request, std::weak_ptr<VQDURLConnectionDelegate> delegate,
                                   std::size_t dataSizeLimit, std::size_t initialCapacity)
    : connectionID_(stringWithUUID_vqf()), requestURL_(request.url()), dataSizeLimit_(dataSizeLimit),
      subclassDelegate_(std::move(delegate)), request_(std::move(request)) {
    dataReceived_.reserve(initialCapacity);
}

std::shared_ptr<VQDURLConnection> VQDURLConnection::initWithRequest(platform::URLRequest request,
                                                                    std::weak_ptr<VQDURLConnectionDelegate> delegate,
                                                                    std::size_t dataSizeLimit, std::size_t initialCapacity,
                                                                    std::weak_ptr<VQDHTTPConnectionDataSource> dataSource) {
    auto connection =
        std::make_shared<VQDURLConnection>(Token{}, std::move(request), std::move(delegate), dataSizeLimit, initialCapacity);
    // The test is made once, here: without a live source no streams are made and the request keeps
    // the body it came with.
    if (!dataSource.expired()) {
        std::shared_ptr<platform::BoundStreamPair::InputStream> input;
        std::shared_ptr<platform::BoundStreamPair::OutputStream> output;
        createBoundInputStream(&input, &output, kPostBodyStreamBufferSize);
        connection->readStream_ = platform::BoundBodyStream::make(input);
        connection->request_.setHTTPBodyStream(connection->readStream_);
        connection->writeStream_ = ScheduledOutputStream::make(output);
        // Weak, because the connection owns the stream and a strong capture would form a cycle
        // that keeps both alive.
        std::weak_ptr<VQDURLConnection> weak = connection;
        connection->writeStream_->setDelegate([weak](ScheduledOutputStream& stream, ScheduledOutputStream::Event event) {
            if (auto self = weak.lock()) self->streamHandleEvent(stream, event);
        });
        // Events arrive on the calling thread's run loop, so that thread has to run its loop for
        // the body to be sent.
        connection->writeStream_->scheduleInRunLoop(platform::RunLoop::currentLoop());
        connection->writeStream_->open();
        connection->dataSource_ = std::move(dataSource);
        // Stays true after the source has gone or clearDataSource() was called, so cancel() still
        // knows there are streams to close.
        connection->hasDataSource_ = true;
    }
    return connection;
}

// The weak pointers in the handlers have expired by this point, so cancelling here reports nothing
// to the delegate.
VQDURLConnection::~VQDURLConnection() {
    if (connection_) connection_->cancel();
    closeStreams();
}

// The handlers capture the connection weakly and look the delegate up at each event, so either may
// go away during a load and later events are dropped.
platform::URLConnection::Handlers VQDURLConnection::handlers() {
    std::weak_ptr<VQDURLConnection> weak = weak_from_this();
    platform::URLConnection::Handlers h;
    h.willSendRequest = [weak](platform::URLConnection&, const platform::URLRequest& proposed,
                               const platform::URLResponse& redirect) -> std::optional<platform::URLRequest> {
        auto self = weak.lock();
        auto delegate = self ? self->delegate() : nullptr;
        // With no delegate left the redirect is followed as proposed; returning nullopt would
        // instead take the redirect answer as the response.
        return delegate ? delegate->connectionWillSendRequest(*self, proposed, redirect) : proposed;
    };
    h.didReceiveResponse = [weak](platform::URLConnection&, const platform::URLResponse& response) {
        auto self = weak.lock();
        if (auto delegate = self ? self->delegate() : nullptr) delegate->connectionDidReceiveResponse(*self, response);
    };
    h.didReceiveData = [weak](platform::URLConnection&, const Data& data) {
        auto self = weak.lock();
        if (auto delegate = self ? self->delegate() : nullptr) delegate->connectionDidReceiveData(*self, data);
    };
    h.didFinishLoading = [weak](platform::URLConnection&) {
        auto self = weak.lock();
        if (auto delegate = self ? self->delegate() : nullptr) delegate->connectionDidFinishLoading(*self);
    };
    h.didFailWithError = [weak](platform::URLConnection&, const platform::Error& error) {
        auto self = weak.lock();
        if (auto delegate = self ? self->delegate() : nullptr) delegate->connectionDidFailWithError(*self, error);
    };
    return h;
}

bool VQDURLConnection::start() {
    // A second call sends nothing new. After a refused start connection_ is still null, so another
    // call tries again.
    if (connection_) return true;
    connection_ = platform::URLConnection::start(request_, handlers());
    return connection_ != nullptr;
}

void VQDURLConnection::cancel() {
    if (connection_) connection_->cancel();
    if (hasDataSource_) closeStreams();
}

bool VQDURLConnection::appendData(const Data& data) {
    if (sizeLimitExceeded_) return false;
    // A limit of 0 means no limit. Reaching the limit already counts as exceeding it: with a limit
    // of 100 and 60 bytes held, 39 more are kept but 40 more are refused.
    if (dataSizeLimit_ > 0 && dataReceived_.size() + data.size() >= dataSizeLimit_) {
        dataReceived_.clear();
        // Stays set, even through resetDataLength(), so later chunks are refused and a body with a
        // gap is never built up.
        sizeLimitExceeded_ = true;
        return false;
    }
    dataReceived_.insert(dataReceived_.end(), data.begin(), data.end());
    return true;
}

void VQDURLConnection::resetDataLength() { dataReceived_.clear(); }

void VQDURLConnection::setReadyForData(bool ready) {
    // The source hears only of changes. The flag is stored before the callback, so a nested call
    // from the source sees the new state.
    if (readyForData_ == ready) return;
    readyForData_ = ready;
    auto source = dataSource_.lock();
    if (!source) return;
    if (ready)
        source->dataDestinationBecameReadyForData(*this);
    else
        source->dataDestinationBecameNotReadyForData(*this);
}

// Three cases: nullopt ends the body, empty data means nothing is available yet, and other data is
// queued and written.
void VQDURLConnection::sendData(const std::optional<Data>& data, VQDHTTPConnectionDataSource* source) {
    // The delegate or source called below may release the last other reference to this connection.
    auto keep = shared_from_this();
    if (!data) {
        if (auto delegate = this->delegate()) delegate->connectionDataSourceDidFinishWithError(*this, std::nullopt);
        // Bytes still waiting for room go out before the end.
        if (writeBuffer_.empty())
            closeWriteStream();
        else
            endAfterBuffer_ = true;
        return;
    }
    if (data->empty()) {
        // Ready now means that the source must push; streamHandleEvent() stops asking it until
        // bytes arrive.
        setReadyForData(true);
        // The callback above may have pushed bytes through a nested sendData(), so the buffer is
        // emptied only when no byte in it is waiting.
        if (writeBufferOffset_ >= writeBuffer_.size()) writeBuffer_.clear();
        return;
    }
    setReadyForData(false);
    // Bytes pushed while earlier ones still wait go after them, never over them.
    if (writeBufferOffset_ > 0) {
        // Drops the part already written. With 1000 bytes buffered and 600 written, 400 remain; a
        // push of 200 then makes 600, starting at offset 0.
        writeBuffer_.erase(writeBuffer_.begin(), writeBuffer_.begin() + std::ptrdiff_t(writeBufferOffset_));
        writeBufferOffset_ = 0;
    }
    writeBuffer_.insert(writeBuffer_.end(), data->begin(), data->end());
    writeBuffered();
}

// One write of what the buffer still holds; the rest waits for the next has-space event.
void VQDURLConnection::writeBuffered() {
    if (!writeStream_ || writeBuffer_.empty()) return;
    long written = writeStream_->write(writeBuffer_.data() + writeBufferOffset_, writeBuffer_.size() - writeBufferOffset_);
    // Nothing was accepted, so the buffer and offset stay as they are for the next event.
    if (written <= 0) return;
    writeBufferOffset_ += static_cast<std::size_t>(written);
    if (writeBufferOffset_ >= writeBuffer_.size()) {
        writeBuffer_.clear();
        writeBufferOffset_ = 0;
        // The end was asked for while bytes were waiting; the last of them has now been written.
        if (endAfterBuffer_) closeWriteStream();
    }
}

void VQDURLConnection::streamHandleEvent(ScheduledOutputStream& stream, ScheduledOutputStream::Event event) {
    // Once closeWriteStream() has moved the stream out, a late event from it no longer matches and
    // is ignored.
    if (&stream != writeStream_.get() || event != ScheduledOutputStream::HasSpaceAvailable) return;
    // Waiting bytes go before new ones, so the source is not asked again until the buffer is
    // empty.
    if (!writeBuffer_.empty()) {
        writeBuffered();
        return;
    }
    if (readyForData_ || endAfterBuffer_) return; // the source pushes when it has bytes
    auto keep = shared_from_this();
    auto source = dataSource_.lock();
    // A source that has gone is treated like one that returns nullopt: both streams are dropped
    // without a report to the delegate.
    std::optional<Data> bytes = source ? source->dataSourceDataForDataDestination(*this) : std::nullopt;
    if (bytes)
        sendData(bytes, source.get());
    else
        closeStreams();
}

void VQDURLConnection::closeWriteStream() {
    if (!writeStream_) return;
    // Moved out first, so writeStream_ is already null if closing leads back here, and the local
    // reference keeps the stream alive through the three calls.
    auto stream = std::move(writeStream_);
    stream->close();
    stream->setDelegate(nullptr);
    stream->removeFromRunLoop();
}

// Unlike closeWriteStream(), which leaves the read end so that bytes already in the pair can still
// be read, this releases the connection's hold on both ends.
void VQDURLConnection::closeStreams() {
    closeWriteStream();
    readStream_.reset();
}

std::string VQDURLConnection::description() const {
    auto yesNo = [](bool flag) { return flag ? "YES" : "NO"; };
    auto pointer = [](const void* p) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", p);
        return std::string(text);
    };
    // Weak pointers are locked only to print an address; one that has expired prints as a null
    // pointer.
    return std::string("Size limit exceeded: ") + yesNo(sizeLimitExceeded_) + ", " + "Ready for data: " + yesNo(readyForData_) +
           ", " + "Data received: " + std::to_string(dataReceived_.size()) + " bytes, " + "Connection ID: " + connectionID_ +
           ", " + "Request URL: " + requestURL_ + ", " + "Data size limit: " + std::to_string(dataSizeLimit_) + ", " +
           "Delegate: " + pointer(subclassDelegate_.lock().get()) + ", " + "Read stream: " + pointer(readStream_.get()) + ", " +
           "Write stream: " + pointer(writeStream_.get()) + ", " + "Write buffer: " + std::to_string(writeBuffer_.size()) +
           " bytes, " + "Write buffer offset: " + std::to_string(writeBufferOffset_) + ", " +
           "Data source: " + pointer(dataSource_.lock().get()) + ", " + "Redirect count: " + std::to_string(redirectCount_) +
           ", " + "Post body stream buffer size: " + std::to_string(kPostBodyStreamBufferSize) + "\n";
}
