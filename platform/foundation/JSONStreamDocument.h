#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct yajl_handle_t;

namespace platform {

// One JSON text read piece by piece as it arrives: each parse() hands YAJL the next bytes and
// the value tree grows with them, so the value is ready when the last piece is in. The caps of
// JSONSerialization hold (a map or list at the top, input size, nesting); the first error ends
// the document and is returned again by later calls.
class JSONStreamDocument {
public:
    JSONStreamDocument();
    ~JSONStreamDocument();
    JSONStreamDocument(const JSONStreamDocument&) = delete;
    JSONStreamDocument& operator=(const JSONStreamDocument&) = delete;

    std::optional<Error> parse(const std::uint8_t* bytes, std::size_t length);
    // Ends the text; an error when it is incomplete or holds no value.
    std::optional<Error> finish();
    // The top-level value once complete (after finish, or once its closing bracket was read).
    const std::optional<Value>& root() const;
    Value takeRoot();

    struct Builder; // YAJL's callbacks build the tree through it

private:
    std::optional<Error> failure(const std::uint8_t* bytes, std::size_t length);

    std::unique_ptr<Builder> builder_;
    yajl_handle_t* parser_ = nullptr;
    std::size_t consumed_ = 0;
    std::optional<Error> error_;
    bool finished_ = false;
};

} // namespace platform
