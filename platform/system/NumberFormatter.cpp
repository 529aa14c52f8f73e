/*
 * Wraps an ICU number format, converting between the UTF-8 of its callers and the UTF-16 ICU works
 * in. The constructor opens the format; setPositiveFormat() changes it for later formatting and
 * parsing alike. If it could not be opened, the object stays usable but its operations report
 * failure or return empty results.
 */
#include "platform/system/NumberFormatter.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <vector>

namespace platform {

// Owns the ICU format and closes it. It is defined here so that the header needs no ICU include.
struct NumberFormatter::Handle {
    UNumberFormat* format = nullptr;
    ~Handle() {
        if (format) unum_close(format);
    }
};

namespace {

std::u16string toUTF16(const std::string& s) {
    // UTF-8 never needs more UTF-16 units than it has bytes, so this fits with a terminator: the 4
    // bytes of "€5" become 2 units in room for 5. Malformed input gives an empty string.
    std::u16string out(s.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, s.data(),
                  static_cast<int32_t>(s.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::string toUTF8(const UChar* s, int32_t length) {
    // One UTF-16 unit takes at most 3 bytes, and a surrogate pair takes 4 for its two, so 2 units
    // get 7 bytes with the terminator.
    std::string out(static_cast<std::size_t>(length) * 3 + 1, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, s, length, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(written) : 0);
    return out;
}

} // namespace

NumberFormatter::NumberFormatter(std::string localeIdentifier, Style style)
    : locale_(std::move(localeIdentifier)), style_(style), handle_(std::make_unique<Handle>()) {
    UErrorCode status = U_ZERO_ERROR;
    handle_->format =
        unum_open(style == Style::Currency ? UNUM_CURRENCY : UNUM_DECIMAL, nullptr, 0, locale_.c_str(), nullptr, &status);
    if (U_FAILURE(status)) handle_->format = nullptr;
}

// Must stay in this file, where Handle is complete and unique_ptr can delete it.
NumberFormatter::~NumberFormatter() = default;

bool NumberFormatter::setPositiveFormat(const std::string& pattern) {
    if (!handle_->format) return false;
    auto text = toUTF16(pattern);
    UErrorCode status = U_ZERO_ERROR;
    unum_applyPattern(handle_->format, false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                      nullptr, &status);
    return U_SUCCESS(status);
}

std::string NumberFormatter::stringFromNumber(double number) const {
    if (!handle_->format) return {};
    std::vector<UChar> buffer(64);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        unum_formatDouble(handle_->format, number, buffer.data(), static_cast<int32_t>(buffer.size()), nullptr, &status);
    // On overflow ICU still returns the full length, so one retry is enough: 1e300 with en_US
    // grouping has 301 digits and 100 commas, and gets 402 units.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        // ICU functions do nothing when the status passed in is already a failure.
        status = U_ZERO_ERROR;
        length = unum_formatDouble(handle_->format, number, buffer.data(), static_cast<int32_t>(buffer.size()), nullptr, &status);
    }
    return U_SUCCESS(status) ? toUTF8(buffer.data(), length) : std::string();
}

std::optional<double> NumberFormatter::numberFromString(const std::string& text) const {
    if (!handle_->format) return std::nullopt;
    auto utf16 = toUTF16(text);
    UErrorCode status = U_ZERO_ERROR;
    int32_t position = 0;
    double value = unum_parseDouble(handle_->format, reinterpret_cast<const UChar*>(utf16.data()),
                                    static_cast<int32_t>(utf16.size()), &position, &status);
    // The whole text has to be a number: "12abc" stops at position 2 of 5 and gives no value.
    if (U_FAILURE(status) || position != static_cast<int32_t>(utf16.size())) return std::nullopt;
    return value;
}

} // namespace platform
