/*
 * Converts between JSON text and value trees, reporting failures as error values. Reading feeds
 * the whole input to a JSONStreamDocument in one piece, ends it and takes its root. Writing walks
 * the tree recursively and hands each value to a YAJL generator, which collects the text in its
 * own buffer; that buffer is copied out once the whole tree has been accepted, so an error yields
 * no partial text.
 */
#include "platform/foundation/JSONSerialization.h"

#include "platform/foundation/JSONStreamDocument.h"

#include <yajl/yajl_gen.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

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
        // JSON has no notation for infinity or NaN, so the check comes before any formatting.
        if (!std::isfinite(real)) return writeError("Invalid number value (infinite or NaN) in JSON write");
        char text[40];
        // The limit stops two characters short of the buffer to leave room for the ".0" added
        // below. The shortest form that reads back exactly is written: 3.0 gives "3" and becomes
        // "3.0", while 1e+22 already has an exponent and stays.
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
            // This leaves only the loop. The failed status then skips the closing bracket and is
            // turned into an error by the switch at the end.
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
            // An error from a nested value is passed up as it is, so the description names the
            // innermost cause.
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
    platform::JSONStreamDocument document;
    if (auto error = document.parse(data.data(), data.size())) return *error;
    // Needed even though all bytes were parsed: text that stops inside a container, such as "[1",
    // is only found incomplete here.
    if (auto error = document.finish()) return *error;
    return document.takeRoot();
}

platform::Result<platform::Data> platform::JSONSerialization::dataWithJSONObject(const platform::Value& object) {
    if (!object.isArray() && !object.isDictionary()) return writeError("Invalid top-level type in JSON write");
    // The deleter frees the generator on every return below, the error returns included.
    std::unique_ptr<yajl_gen_t, void (*)(yajl_gen)> gen(yajl_gen_alloc(nullptr), yajl_gen_free);
    if (!gen) return writeError("cannot create the JSON writer");
    // YAJL does not check strings unless told to; without this the invalid string status would not
    // arise and malformed text would be written out.
    yajl_gen_config(gen.get(), yajl_gen_validate_utf8, 1);
    if (auto error = write(gen.get(), object)) return *error;
    const unsigned char* text = nullptr;
    std::size_t length = 0;
    yajl_gen_get_buf(gen.get(), &text, &length);
    // The buffer belongs to the generator and goes with it, so the text is copied before gen is
    // destroyed.
    return platform::Data(text, text + length);
}
