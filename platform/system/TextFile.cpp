/*
 * Reads a file whole and decodes it by its leading byte-order mark. UTF-16 goes through ICU
 * converters, while UTF-8, marked or not, is only checked and copied. Every failure, from opening
 * the file to a malformed sequence, comes back as the same error code with its own description.
 */
#include "platform/system/TextFile.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace platform {

namespace {

Error textFileError(const std::string& description) { return Error{"NSCocoaErrorDomain", 264, description, {}}; }

// Converts strictly: an unmappable or malformed sequence is an error, never a replacement.
Result<std::string> textFileConvert(const char* from, std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> source(ucnv_open(from, &status), ucnv_close);
    if (U_FAILURE(status)) return textFileError("no converter");
    // ICU's default callback would put a substitute character for malformed input and carry on;
    // the stop callback turns it into a failed status.
    ucnv_setToUCallBack(source.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::unique_ptr<UConverter, void (*)(UConverter*)> target(ucnv_open("UTF-8", &status), ucnv_close);
    // Covers the callback call too: ICU functions do nothing when handed a status that has already
    // failed.
    if (U_FAILURE(status)) return textFileError("no converter");
    // Two bytes of UTF-16 become at most three of UTF-8, and a four-byte surrogate pair stays
    // four, so twice the input always suffices: 10 bytes need at most 15 and get 24.
    std::string out(bytes.size() * 2 + 4, '\0');
    char* write = out.data();
    const char* read = bytes.data();
    ucnv_convertEx(target.get(), source.get(), &write, out.data() + out.size(), &read, bytes.data() + bytes.size(), nullptr,
                   nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status)) return textFileError("the file is not valid text in its encoding");
    // The conversion moved write to the end of its output; the unused rest of the buffer is cut
    // off.
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

// UTF-8 stays as it is once every sequence is well formed.
bool textFileIsUTF8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // U8_NEXT moves i past the sequence and sets c negative when it is ill formed.
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

} // namespace

Result<TextFile::Contents> TextFile::decode(std::string_view bytes) {
    Contents contents;
    // substr shortens itself to what is there, so input shorter than a mark simply does not match.
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    const char* converter = "UTF-8";
    if (starts("\xFF\xFE")) {
        contents.encoding = Encoding::UTF16LittleEndian;
        converter = "UTF-16LE";
        // The converters with a fixed byte order would pass the mark on as a character, so it is
        // removed first.
        bytes.remove_prefix(2);
    } else if (starts("\xFE\xFF")) {
        contents.encoding = Encoding::UTF16BigEndian;
        converter = "UTF-16BE";
        bytes.remove_prefix(2);
    } else if (starts("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    if (contents.encoding == Encoding::UTF8) {
        if (!textFileIsUTF8(bytes)) return textFileError("the file is not valid UTF-8");
        contents.text.assign(bytes);
        return contents;
    }
    auto text = textFileConvert(converter, bytes);
    if (!text) return text.error();
    contents.text = std::move(*text);
    return contents;
}

Result<TextFile::Contents> TextFile::stringWithContentsOfFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return textFileError("the file cannot be read");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return textFileError("the file cannot be read");
    return decode(bytes);
}

} // namespace platform
