/*
 * Turns comma-separated text into colours. In the first component, the first character picks the
 * kind of colour and the second the format of what follows: "ci,255,0,0" is opaque red.
 * vqf_colorFromString splits the text and hands the parts to one of three builders, and
 * hexadecimal strings take the same path once given a "ch" tag. Unknown tags and missing
 * components give null, while a decimal channel without a number reads as 0, and numeric channels
 * are clamped to 0 to 1.
 */
#include "Classes/ui/UIColor+VQF.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

// Length as the platform counts it: UTF-16 code units.
std::size_t utf16Length(std::string_view text) {
    // Bytes that start a character are counted: a two-byte letter is 1 unit, a four-byte emoji 2.
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue; // continuation byte
        units += (c >= 0xF0) ? 2 : 1;     // four-byte sequences need a surrogate pair
    }
    return units;
}

// Empty pieces are kept: "a,,b" gives three parts and "a," two, which matters where the builders
// count components. Even empty text gives one part, so the first always exists.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

std::size_t skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The platform's integer reading: leading space skipped, optional sign, digits; no number reads
// as 0 and an overflow saturates.
int intValue(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    // The assignment also steps past the sign.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The limit is 2147483648, one above INT_MAX, so that INT_MIN can still be read exactly.
        // Stopping there also keeps a long run of digits from overflowing the wider type.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The platform's floating-point reading: the longest leading decimal number, else 0.
float floatValue(std::string_view text) {
    std::size_t i = skipSpace(text), start = i;
    auto digits = [&] {
        std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i > from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool any = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        // digits() must come first: were it skipped because whole digits were found, "1.5" would
        // be cut to "1." and read as 1.
        any = digits() || any;
    }
    if (!any) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent mark without digits is not part of the number: "2e+" goes back to the mark
        // and reads as 2.
        if (!digits()) i = mark;
    }
    // strtof needs a terminated string, which a view does not promise, hence the copy.
    return std::strtof(std::string(text.substr(start, i - start)).c_str(), nullptr);
}

// The platform's hexadecimal scanner: space skipped, optional "0x", then hex digits. None read
// gives nothing.
std::optional<unsigned> scanHex(std::string_view text) {
    std::size_t i = skipSpace(text);
    // The prefix is skipped when a hex digit follows it. In "0xg" the leading zero is read as the
    // number instead, giving 0 rather than nothing.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < text.size() &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    unsigned long long value = 0;
    std::size_t from = i;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        char c = char(std::tolower(static_cast<unsigned char>(text[i])));
        // Saturates at every step, so a long input stays at UINT_MAX and cannot wrap.
        value = std::min<unsigned long long>(value * 16 + unsigned(c <= '9' ? c - '0' : c - 'a' + 10), UINT_MAX);
    }
    if (i == from) return std::nullopt;
    return unsigned(value);
}

// Channels are clamped in single precision, then widened.
double channel(float value) { return double(std::max(std::min(value, 1.0f), 0.0f)); }

std::optional<float> scaledComponent(const std::string& text, char format) {
    switch (format) {
    case 'i': return float(intValue(text)) * 0.003921569f;
    case 'p': return float(intValue(text)) * 0.01f;
    case 'f': return floatValue(text);
    default: return std::nullopt;
    }
}

} // namespace

platform::ColorPtr vqf_colorFromString(std::optional<std::string_view> colorString) {
    if (!colorString) return nullptr;
    std::vector<std::string> components = split(*colorString);
    if (components.size() < 2) return nullptr;
    const std::string& tag = components[0];
    // Two units mean at least two bytes, so both reads below are in range. Characters after the
    // second are ignored.
    if (utf16Length(tag) < 2) return nullptr;
    const char kind = tag[0], format = tag[1];
    switch (kind) {
    case 'm': return monoColorFromStrings(components, format);
    case 'i': return imageColorFromStrings(components, format);
    case 'c': return rgbaColorFromStrings(components, format);
    default: return nullptr;
    }
}

platform::ColorPtr vqf_colorFromHexString(std::optional<std::string_view> hexString) {
    if (!hexString) return nullptr;
    std::string text(*hexString);
    // Removes '#' wherever it stands: "#FF8000" goes on as "ch,FF8000".
    text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
    return vqf_colorFromString("ch," + text);
}

platform::ColorPtr rgbaColorFromStrings(const std::vector<std::string>& components, char format) {
    float red, green, blue, alpha = 1;
    if (format == 'h') {
        if (components.size() < 2) return nullptr;
        const std::string& hex = components[1];
        const std::size_t length = utf16Length(hex);
        if (length != 6 && length != 8) return nullptr;
        std::optional<unsigned> value = scanHex(hex);
        if (!value) return nullptr; // nothing hexadecimal to read: no colour
        unsigned rgb = *value;
        // With eight digits the alpha comes last: 11223380 gives alpha 128 / 255, and the shift
        // leaves 112233 to be read like a six-digit value.
        if (length == 8) {
            alpha = float(rgb & 0xFF) / 255.0f;
            rgb >>= 8;
        }
        red = float((rgb >> 16) & 0xFF) / 255.0f;
        green = float((rgb >> 8) & 0xFF) / 255.0f;
        blue = float(rgb & 0xFF) / 255.0f;
    } else if (format == 'i' || format == 'p' || format == 'f') {
        if (components.size() < 4) return nullptr;
        red = *scaledComponent(components[1], format);
        green = *scaledComponent(components[2], format);
        blue = *scaledComponent(components[3], format);
        // Alpha is read when there are exactly five components; with any other count it stays 1.
        if (components.size() == 5) alpha = *scaledComponent(components[4], format);
    } else {
        return nullptr;
    }
    return platform::Color::colorWithRed(channel(red), channel(green), channel(blue), channel(alpha));
}

platform::ColorPtr monoColorFromStrings(const std::vector<std::string>& components, char format) {
    // Checked before scaledComponent is called, whose empty result would otherwise be
    // dereferenced.
    if (format != 'i' && format != 'p' && format != 'f') return nullptr;
    if (components.size() < 2) return nullptr;
    float white = *scaledComponent(components[1], format);
    // Exactly three components carry an alpha: "mp,50,20" is mid grey at 0.2.
    float alpha = components.size() == 3 ? *scaledComponent(components[2], format) : 1.0f;
    return platform::Color::colorWithWhite(channel(white), channel(alpha));
}

platform::ColorPtr imageColorFromStrings(const std::vector<std::string>& components, char format) {
    if (format != 'n' || components.size() < 2) return nullptr;
    // A missing image gives no colour rather than a pattern of nothing.
    auto image = platform::Image::imageNamed(components[1] + ".png");
    return image ? platform::Color::colorWithPatternImage(image) : nullptr;
}

bool properHexCharacters(std::string_view text) {
    // Empty text passes, as no character fails the test.
    return std::all_of(text.begin(), text.end(), [](char c) {
        char lower = char(std::tolower(static_cast<unsigned char>(c)));
        return std::string_view("abcdef#0123456789").find(lower) != std::string_view::npos;
    });
}

// The lengths count the '#': "#FF8000" passes, "FF8000" does not.
bool properHexString(std::string_view text) { return properHexCharacters(text) && (text.size() == 7 || text.size() == 9); }

// Alpha is the last pair, so vqf_colorFromHexString reads this back as fully transparent.
std::string vqf_hexStringForClearColor() { return "00000000"; }

bool isEqualToColor(const platform::Color& color, const platform::Color& other) {
    auto normalised = [](const platform::Color& c) {
        double white = 0, alpha = 0;
        if (c.getWhite(&white, &alpha)) return *platform::Color::colorWithRed(white, white, white, alpha);
        return c;
    };
    return normalised(color) == normalised(other);
}
