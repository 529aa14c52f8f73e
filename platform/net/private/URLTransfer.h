#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/net/URLTransferSink.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Private to platform/net: libcurl types stay out of the headers other libraries include.
// One request on the wire: a libcurl easy handle driven under the network's transfer lock. It never follows
// redirects itself; it hands the redirect to its sink, which decides what goes out next.
class URLTransfer : public std::enable_shared_from_this<URLTransfer> {
public:
    using Sink = URLTransferSink;

    // Offered when the request names no coding of its own: zlib is loaded anyway and cheap
    // to inflate; other codings cost a decoder library and buy little for artwork.
    static constexpr const char* kAcceptEncoding = "gzip, deflate";
    // Most a compressed answer may inflate to, unless the setting of that key (bytes, in the
    // user defaults) says otherwise: well above the largest document or artwork the app
    // fetches, far below what a small compressed bomb expands to. Beyond it the transfer fails
    // as undecodable.
    static constexpr std::uint64_t kMaxInflatedBytes = 32u << 20;
    static constexpr const char* kMaxInflatedBytesKey = "max_inflated_body_bytes";
    // Most bytes the header lines of one answer may take, however many lines they are spread
    // over: far above any real answer's, so a hostile server cannot fill memory with them.
    static constexpr std::size_t kMaxHeaderBytes = 256u << 10;
    static std::uint64_t maxInflatedBytes();

    URLTransfer(URLRequest request, std::shared_ptr<Sink> sink);
    ~URLTransfer();
    URLTransfer(const URLTransfer&) = delete;
    URLTransfer& operator=(const URLTransfer&) = delete;

    // With the network's transfer lock held (see NetworkThread).
    void begin();
    void abort(); // stops without telling the sink
    void complete(CURLcode code);

private:
    bool configure();
    void touch();
    void armTimeout(double delay);
    void timeoutFired();
    void finishWith(const Error* error);
    std::optional<std::string> redirectTarget();
    bool onHeaderLine(std::string_view line);          // false: stop the transfer
    bool onBody(const char* bytes, std::size_t count); // false: stop the transfer
    std::size_t onRead(char* buffer, std::size_t capacity);

    static std::size_t headerCallback(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t writeCallback(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t readCallback(char* data, std::size_t size, std::size_t count, void* self);

    URLRequest request_;
    std::shared_ptr<Sink> sink_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    curl_slist* connectTo_ = nullptr;
    Data body_;
    std::shared_ptr<Timer> timeout_;
    double lastActivity_ = 0;
    double began_ = 0;
    bool running_ = false;
    bool bodyFailed_ = false;
    bool decoding_ = false; // libcurl inflates what the answer's coding names
    bool inflatedTooMuch_ = false;
    std::uint64_t inflated_ = 0; // body bytes after decoding, of a coded answer
    std::uint64_t maxInflated_ = kMaxInflatedBytes;
    std::uint64_t received_ = 0;  // body bytes handed on
    std::size_t headerBytes_ = 0; // of the answer being read
    bool tooLarge_ = false;

    long status_ = 0;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    std::optional<URLResponse> response_;
    bool redirecting_ = false;
    bool redirectBodyCut_ = false; // a redirect's body is never read
};

} // namespace platform
