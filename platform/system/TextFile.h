#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>

namespace platform {

// Text files in the encoding they declare: a UTF-16 (either order) or UTF-8 byte-order mark
// decides, else the bytes must be UTF-8. The text comes back as UTF-8, without the mark.
class TextFile {
public:
    enum class Encoding { UTF8, UTF16LittleEndian, UTF16BigEndian };
    struct Contents {
        std::string text;
        Encoding encoding = Encoding::UTF8;
    };
    // An error when the file cannot be read or its bytes are not valid text in the encoding.
    static Result<Contents> stringWithContentsOfFile(const std::filesystem::path& path);
    static Result<Contents> decode(std::string_view bytes);
};

} // namespace platform
