#pragma once

#include "platform/foundation/BoundStreamPair.h"
#include "platform/net/URLBodyStream.h"

#include <memory>

namespace platform {

// The read end of a bound stream pair as a request body: the transfer sends what is written to
// the other end, as it arrives, and the body ends when the writer closes its end.
class BoundBodyStream : public URLBodyStream, public std::enable_shared_from_this<BoundBodyStream> {
public:
    static std::shared_ptr<BoundBodyStream> make(std::shared_ptr<BoundStreamPair::InputStream> input);
    ~BoundBodyStream() override;

    ReadResult read(std::uint8_t* buffer, std::size_t capacity) override;

    struct Token {};
    BoundBodyStream(Token, std::shared_ptr<BoundStreamPair::InputStream> input) : input_(std::move(input)) {}

private:
    std::shared_ptr<BoundStreamPair::InputStream> input_;
};

} // namespace platform
