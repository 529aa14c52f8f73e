#pragma once

#include <cstddef>
#include <cstdint>

namespace streamwire {

// Where an exchange takes the request body from while it is still growing. Called on the
// exchange's thread or on a thread calling Exchange::wake(), one at a time; implementations
// guard their own state against the threads that grow the body.
class BodySource {
public:
    virtual ~BodySource() = default;
    // Copies up to max bytes of the body from offset; 0 when nothing lies beyond it yet.
    virtual std::size_t copyBody(std::uint64_t offset, std::uint8_t* destination, std::size_t max) = 0;
    // True once every byte of the body is available (copyBody then returning 0 means the end).
    virtual bool isBodyComplete() = 0;
};

} // namespace streamwire
