#include "platform/net/BoundBodyStream.h"

#include "platform/net/private/NetworkThread.h"

namespace platform {

std::shared_ptr<BoundBodyStream> BoundBodyStream::make(std::shared_ptr<BoundStreamPair::InputStream> input) {
    auto stream = std::make_shared<BoundBodyStream>(Token{}, std::move(input));
    std::weak_ptr<BoundBodyStream> weak = stream;
    // The writer may be on any thread; the transfer installs and calls its ready handler on the
    // network thread only, so the wake-up goes there.
    stream->input_->setBytesAvailableHandler([weak] {
        NetworkThread::shared().perform([weak] {
            if (auto self = weak.lock()) self->signalReady();
        });
    });
    return stream;
}

BoundBodyStream::~BoundBodyStream() { input_->setBytesAvailableHandler(nullptr); }

URLBodyStream::ReadResult BoundBodyStream::read(std::uint8_t* buffer, std::size_t capacity) {
    auto result = input_->read(buffer, capacity);
    switch (result.status) {
    case BoundStreamPair::ReadStatus::Bytes: return {Status::Bytes, result.count};
    case BoundStreamPair::ReadStatus::WouldBlock: return {Status::WouldBlock, 0};
    case BoundStreamPair::ReadStatus::End: break;
    }
    return {Status::End, 0};
}

} // namespace platform
