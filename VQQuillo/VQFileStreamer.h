#pragma once

#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Error.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// How an answer is framed, fixed by the streamer that carries it.
using VQResponseFormat = unsigned long;
inline constexpr VQResponseFormat VQResponseFormatHTTP = 1;      // count-prefixed objects or one direct object
inline constexpr VQResponseFormat VQResponseFormatWebSocket = 2; // one object per message

// The format of one piece of answer data.
using VQResponseDataFormat = unsigned long;
inline constexpr VQResponseDataFormat VQResponseDataFormatJSON = 0;
inline constexpr VQResponseDataFormat VQResponseDataFormatXML = 1;

class VQFileStreamer;

// Hears a query streamer on the thread or queue its class names. The optional calls have
// empty bodies; a streamer may call them unconditionally.
class VQ_EXPORT VQFileStreamerDelegate {
public:
    virtual ~VQFileStreamerDelegate() = default;
    virtual void fileStreamerDidComplete(VQFileStreamer* streamer) = 0;
    virtual void fileStreamerDidReceiveData(VQFileStreamer* streamer, const platform::Data& data, VQResponseDataFormat format) {}
    virtual void fileStreamerDidReceiveAudioData(VQFileStreamer* streamer, const VQAudioData& data) {}
    virtual void fileStreamerDidFailWithError(VQFileStreamer* streamer, const platform::Error& error) {}
};

// A voice query's upload and answer; also the encoder's audio destination.
class VQ_EXPORT VQFileStreamer : public VQAudioDestination {
public:
    using Headers = std::map<std::string, std::string>;

    virtual void appendBytes(const std::uint8_t* bytes, std::uint64_t length) = 0;
    virtual void replaceExtraHeaders(Headers headers) = 0;
    virtual void replaceByteLength(std::uint64_t length, const platform::Data& data) = 0;
    virtual void start() = 0;
    virtual void cancel() = 0;
    virtual void close() = 0;
    virtual void restart() = 0;
    virtual std::shared_ptr<VQFileStreamerDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<VQFileStreamerDelegate> delegate) = 0;
    virtual std::uint64_t statusCode() const = 0;
    // Empty when no answer head arrived.
    virtual Headers responseHeaders() const = 0;
};
