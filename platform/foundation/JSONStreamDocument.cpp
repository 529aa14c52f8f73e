/*
 * Builds a value tree from JSON text that arrives in pieces. YAJL tokenizes each piece and calls
 * the callbacks, which forward to the Builder passed as context; the Builder keeps one frame for
 * each open container and publishes the result when the outermost one closes. Its own refusals
 * travel back through YAJL as a cancelled parse, and failure() then picks the more precise error.
 * The document keeps the first error, which blocks further use of the parser.
 */
#include "platform/foundation/JSONStreamDocument.h"

#include "platform/foundation/JSONSerialization.h"

#include <yajl/yajl_parse.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

Error readError(std::string description) {
    return Error(JSONSerialization::ErrorDomain, JSONSerialization::ReadCorruptError, std::move(description));
}

} // namespace

// Collects YAJL's events into values; containers are built on an explicit stack.
struct JSONStreamDocument::Builder {
    std::optional<Value> result;
    std::optional<Error> error;

    // Puts a finished value into the innermost open container. With nothing open, the value would
    // be a bare scalar at the top level, which is refused. Returns 1 to let YAJL go on, 0 to
    // cancel, as the callbacks require. A repeated key replaces the earlier value.
    int add(Value value) {
        if (stack_.empty()) return refuse("JSON text did not start with array or object");
        Frame& top = stack_.back();
        if (top.value.isArray())
            top.value.mutableArray().push_back(std::move(value));
        else
            top.value.mutableDictionary().insert_or_assign(std::move(top.key), std::move(value));
        return 1;
    }

    int open(Value container) {
        // Checked before the push, so 512 containers may be open at once and the 513th is refused.
        if (stack_.size() >= JSONSerialization::MaxDepth) return refuse("JSON text is nested too deeply");
        stack_.push_back({std::move(container), {}});
        return 1;
    }

    int close() {
        // The container is moved out before its frame goes, then added to the parent under the key
        // that has been waiting in the parent's frame.
        Value finished = std::move(stack_.back().value);
        stack_.pop_back();
        if (!stack_.empty()) return add(std::move(finished));
        result = std::move(finished);
        return 1;
    }

    int key(std::string_view name) {
        stack_.back().key.assign(name);
        return 1;
    }

    // Text without a fraction or exponent is tried as a 64-bit integer first. "12" stays an
    // integer; "9223372036854775808" is one too large for that and falls through to a real;
    // "1e999" fits neither and is refused.
    int number(std::string_view text) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (text.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t integer = 0;
            auto [end, status] = std::from_chars(first, last, integer);
            if (status == std::errc() && end == last) return add(integer);
        }
        double real = 0;
        auto [end, status] = std::from_chars(first, last, real);
        if (status != std::errc() || end != last) return refuse("number out of range: " + std::string(text));
        return add(real);
    }

    struct Frame {
        Value value;
        std::string key;
    };

    int refuse(std::string description) {
        error = readError(std::move(description));
        return 0;
    }

    std::vector<Frame> stack_;
};

namespace {

JSONStreamDocument::Builder& builder(void* context) { return *static_cast<JSONStreamDocument::Builder*>(context); }

std::string_view text(const unsigned char* bytes, std::size_t length) { return {reinterpret_cast<const char*>(bytes), length}; }

// The order is fixed by YAJL's struct. The two null entries are its integer and double callbacks:
// with a number callback set, YAJL passes every number as raw text, which lets the Builder choose
// the type.
const yajl_callbacks kCallbacks = {
    [](void* c) { return builder(c).add(Value()); },
    [](void* c, int value) { return builder(c).add(value != 0); },
    nullptr,
    nullptr,
    [](void* c, const char* number, std::size_t length) {
        return builder(c).number({number, length});
    },
    [](void* c, const unsigned char* s, std::size_t length) { return builder(c).add(std::string(text(s, length))); },
    [](void* c) { return builder(c).open(Dictionary()); },
    [](void* c, const unsigned char* s, std::size_t length) { return builder(c).key(text(s, length)); },
    [](void* c) { return builder(c).close(); },
    [](void* c) { return builder(c).open(Array()); },
    [](void* c) { return builder(c).close(); },
};

} // namespace

JSONStreamDocument::JSONStreamDocument() : builder_(std::make_unique<Builder>()) {
    // The parser keeps the Builder's raw address, so the Builder must exist first and stay in
    // place. If allocation fails, the stored error makes parse() and finish() return before they
    // touch the null parser.
    parser_ = yajl_alloc(&kCallbacks, nullptr, builder_.get());
    if (!parser_) error_ = readError("cannot create the JSON parser");
}

JSONStreamDocument::~JSONStreamDocument() {
    if (parser_) yajl_free(parser_);
}

std::optional<Error> JSONStreamDocument::parse(const std::uint8_t* bytes, std::size_t length) {
    if (error_) return error_;
    if (finished_) return error_ = readError("JSON text already ended");
    // Subtracting avoids an overflow that consumed_ + length could have; consumed_ stays within
    // the limit because of this very check.
    if (length > JSONSerialization::MaxInputLength - consumed_)
        return error_ = readError("JSON text of more than " + std::to_string(JSONSerialization::MaxInputLength) +
                                  " bytes is too large");
    // Counted before parsing, because failure() subtracts this length again to find where the
    // piece began.
    consumed_ += length;
    if (yajl_parse(parser_, bytes, length) != yajl_status_ok) return failure(bytes, length);
    return std::nullopt;
}

std::optional<Error> JSONStreamDocument::finish() {
    if (error_) return error_;
    if (!finished_) {
        // Set first, so a repeated call does not complete the parser twice and later pieces are
        // refused.
        finished_ = true;
        if (yajl_complete_parse(parser_) != yajl_status_ok) return failure(nullptr, 0);
    }
    if (!builder_->result) return error_ = readError("no JSON value");
    return std::nullopt;
}

const std::optional<Value>& JSONStreamDocument::root() const { return builder_->result; }

Value JSONStreamDocument::takeRoot() {
    Value value = builder_->result ? std::move(*builder_->result) : Value();
    // A moved-from optional still counts as filled; the reset makes root() empty afterwards.
    // Without a complete value the caller gets a null Value.
    builder_->result.reset();
    return value;
}

std::optional<Error> JSONStreamDocument::failure(const std::uint8_t* bytes, std::size_t length) {
    // A refusal by the Builder reaches YAJL only as a cancelled callback, so its own description
    // is preferred.
    if (builder_->error) return error_ = builder_->error;
    unsigned char* message = yajl_get_error(parser_, 0, bytes, length);
    std::string description = message ? reinterpret_cast<const char*>(message) : "JSON parse error";
    if (message) yajl_free_error(parser_, message);
    while (!description.empty() && (description.back() == '\n' || description.back() == ' ')) description.pop_back();
    // YAJL counts within the current piece. If 100 bytes came before it and the error lies 7 bytes
    // in, the message says byte 107; from finish() there is no piece and the total is used.
    std::size_t before = consumed_ - length;
    return error_ =
               readError(description + " at byte " + std::to_string(before + (bytes ? yajl_get_bytes_consumed(parser_) : 0)));
}

} // namespace platform
