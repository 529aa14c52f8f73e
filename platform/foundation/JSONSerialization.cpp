#include "platform/foundation/JSONSerialization.h"

#include <yajl/yajl_gen.h>
#include <yajl/yajl_parse.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

platform::Error readError(std::string description) {
    return platform::Error(platform::JSONSerialization::ErrorDomain, platform::JSONSerialization::ReadCorruptError,
                           std::move(description));
}

// Collects YAJL's events into values; containers are built on an explicit stack.
class Builder {
public:
    std::optional<platform::Value> result;
    std::optional<platform::Error> error;

    int add(platform::Value value) {
        if (stack_.empty()) return refuse("JSON text did not start with array or object");
        Frame& top = stack_.back();
        if (top.value.isArray())
            top.value.mutableArray().push_back(std::move(value));
        else
            top.value.mutableDictionary().insert_or_assign(std::move(top.key), std::move(value));
        return 1;
    }

    int open(platform::Value container) {
        if (stack_.size() >= platform::JSONSerialization::MaxDepth) return refuse("JSON text is nested too deeply");
        stack_.push_back({std::move(container), {}});
        return 1;
    }

    int close() {
        platform::Value finished = std::move(stack_.back().value);
        stack_.pop_back();
        if (!stack_.empty()) return add(std::move(finished));
        result = std::move(finished);
        return 1;
    }

    int key(std::string_view name) {
        stack_.back().key.assign(name);
        return 1;
    }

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

private:
    struct Frame {
        platform::Value value;
        std::string key;
    };

    int refuse(std::string description) {
        error = readError(std::move(description));
        return 0;
    }

    std::vector<Frame> stack_;
};

Builder& builder(void* context) { return *static_cast<Builder*>(context); }

std::string_view text(const unsigned char* bytes, std::size_t length) { return {reinterpret_cast<const char*>(bytes), length}; }

const yajl_callbacks kCallbacks = {
    [](void* c) { return builder(c).add(platform::Value()); },
    [](void* c, int value) { return builder(c).add(value != 0); },
    nullptr,
    nullptr,
    [](void* c, const char* number, std::size_t length) {
        return builder(c).number({number, length});
    },
    [](void* c, const unsigned char* s, std::size_t length) { return builder(c).add(std::string(text(s, length))); },
    [](void* c) { return builder(c).open(platform::Dictionary()); },
    [](void* c, const unsigned char* s, std::size_t length) { return builder(c).key(text(s, length)); },
    [](void* c) { return builder(c).close(); },
    [](void* c) { return builder(c).open(platform::Array()); },
    [](void* c) { return builder(c).close(); },
};

platform::Error writeError(std::string description) {
    return platform::Error(platform::JSONSerialization::ErrorDomain, platform::JSONSerialization::WriteInvalidError,
                           std::move(description));
}

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Writes one value; the generator refuses text that is not UTF-8 and nesting beyond its limit.
std::optional<platform::Error> write(yajl_gen gen, const platform::Value& value) {
    yajl_gen_status status = yajl_gen_status_ok;
    switch (value.type()) {
    case platform::Value::Type::Null: status = yajl_gen_null(gen); break;
    case platform::Value::Type::Bool: status = yajl_gen_bool(gen, value.boolValue()); break;
    case platform::Value::Type::Integer: status = yajl_gen_integer(gen, value.integerValue()); break;
    case platform::Value::Type::Real: {
        double real = value.doubleValue();
        if (!std::isfinite(real)) return writeError("Invalid number value (infinite or NaN) in JSON write");
        char text[40];
        auto [end, ignored] = std::to_chars(text, text + sizeof text - 2, real);
        // A real keeps a fraction or exponent so that it reads back as a real, not an integer.
        if (std::string_view(text, static_cast<std::size_t>(end - text)).find_first_of(".e") == std::string_view::npos) {
            *end++ = '.';
            *end++ = '0';
        }
        status = yajl_gen_number(gen, text, static_cast<std::size_t>(end - text));
        break;
    }
    case platform::Value::Type::String: status = yajl_gen_string(gen, bytes(value.string()), value.string().size()); break;
    case platform::Value::Type::Array:
        status = yajl_gen_array_open(gen);
        for (const auto& item : value.array()) {
            if (status != yajl_gen_status_ok) break;
            if (auto error = write(gen, item)) return error;
        }
        if (status == yajl_gen_status_ok) status = yajl_gen_array_close(gen);
        break;
    case platform::Value::Type::Dictionary:
        status = yajl_gen_map_open(gen);
        for (const auto& [key, item] : value.dictionary()) {
            if (status == yajl_gen_status_ok) status = yajl_gen_string(gen, bytes(key), key.size());
            if (status != yajl_gen_status_ok) break;
            if (auto error = write(gen, item)) return error;
        }
        if (status == yajl_gen_status_ok) status = yajl_gen_map_close(gen);
        break;
    case platform::Value::Type::Data:
    case platform::Value::Type::Date: return writeError("Invalid type in JSON write");
    }
    switch (status) {
    case yajl_gen_status_ok: return std::nullopt;
    case yajl_gen_invalid_string: return writeError("Invalid string in JSON write (not UTF-8)");
    case yajl_max_depth_exceeded: return writeError("JSON write nested too deeply");
    default: return writeError("JSON write failed");
    }
}

} // namespace

platform::Result<platform::Value> platform::JSONSerialization::JSONObjectWithData(const platform::Data& data) {
    if (data.size() > MaxInputLength) return readError("JSON text of " + std::to_string(data.size()) + " bytes is too large");
    Builder built;
    std::unique_ptr<yajl_handle_t, void (*)(yajl_handle)> parser(yajl_alloc(&kCallbacks, nullptr, &built), yajl_free);
    if (!parser) return readError("cannot create the JSON parser");
    yajl_status status = yajl_parse(parser.get(), data.data(), data.size());
    if (status == yajl_status_ok) status = yajl_complete_parse(parser.get());
    if (built.error) return *built.error;
    if (status != yajl_status_ok) {
        unsigned char* message = yajl_get_error(parser.get(), 0, data.data(), data.size());
        std::string description = message ? reinterpret_cast<const char*>(message) : "JSON parse error";
        if (message) yajl_free_error(parser.get(), message);
        while (!description.empty() && (description.back() == '\n' || description.back() == ' ')) description.pop_back();
        return readError(description + " at byte " + std::to_string(yajl_get_bytes_consumed(parser.get())));
    }
    if (!built.result) return readError("no JSON value");
    return std::move(*built.result);
}

platform::Result<platform::Data> platform::JSONSerialization::dataWithJSONObject(const platform::Value& object) {
    if (!object.isArray() && !object.isDictionary()) return writeError("Invalid top-level type in JSON write");
    std::unique_ptr<yajl_gen_t, void (*)(yajl_gen)> gen(yajl_gen_alloc(nullptr), yajl_gen_free);
    if (!gen) return writeError("cannot create the JSON writer");
    yajl_gen_config(gen.get(), yajl_gen_validate_utf8, 1);
    if (auto error = write(gen.get(), object)) return *error;
    const unsigned char* text = nullptr;
    std::size_t length = 0;
    yajl_gen_get_buf(gen.get(), &text, &length);
    return platform::Data(text, text + length);
}
