#pragma once

#include "platform/foundation/Value.h"

#include <cstddef>
#include <string>
#include <vector>

// The frames of a local-network sync connection: a "PUT" header of text lines ending in an
// empty line, then Content-Length bytes of body. Bodies are read as JSON only (a keyed archive
// from a peer is never unarchived), and a header over 1 KiB or a body over 16 KiB breaks the
// connection: nothing on it is delivered after that.
class VQDBonjourFrameReader {
public:
    static constexpr std::size_t kMaxHeaderBytes = 1024;
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024;
    static constexpr const char* kJSONContentType = "application/json";

    // The objects completed by these bytes, in order; once broken, none any more.
    std::vector<platform::Value> consume(const platform::Data& bytes);
    bool isBroken() const { return broken_; }

    // One frame carrying the object as JSON; empty when the object has no JSON form.
    static platform::Data frameForObject(const platform::Value& object, const std::string& className);

private:
    // False when the header is not one this reader takes.
    bool readHeader(const std::string& header);

    platform::Data buffer_;
    bool inBody_ = false;
    std::size_t bodyLength_ = 0;
    bool broken_ = false;
};
