#include "library/VQFoundation/NSData+Base64.h"

#include <array>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kPadding = 64;
constexpr int kSkipped = -1;

// 6-bit value per character, kPadding for "=", kSkipped for everything else.
constexpr std::array<int, 256> makeDecodingTable() {
    std::array<int, 256> table{};
    table.fill(kSkipped);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    table['='] = kPadding;
    return table;
}

constexpr std::array<int, 256> kDecodingTable = makeDecodingTable();

} // namespace

std::string base64EncodedString(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += kAlphabet[b2 & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const unsigned b0 = bytes[i], b1 = rest == 2 ? bytes[i + 1] : 0;
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += rest == 2 ? kAlphabet[(b1 & 15) << 2] : '=';
        text += '=';
    }
    return text;
}

platform::Result<platform::Data> dataFromBase64String(std::string_view text) {
    platform::Data data;
    data.reserve(text.size() / 4 * 3);
    std::array<int, 4> group{};
    std::size_t filled = 0;
    for (char c : text) {
        const int value = kDecodingTable[static_cast<unsigned char>(c)];
        if (value == kSkipped) {
            continue;
        }
        group[filled++] = value;
        if (filled < 4) {
            continue;
        }
        filled = 0;
        const auto [w, x, y, z] = group;
        if (w == kPadding || x == kPadding) {
            return data;
        }
        data.push_back(static_cast<std::uint8_t>((w << 2) | (x >> 4)));
        if (y == kPadding) {
            return data;
        }
        data.push_back(static_cast<std::uint8_t>(((x & 15) << 4) | (y >> 2)));
        if (z == kPadding) {
            return data;
        }
        data.push_back(static_cast<std::uint8_t>(((y & 3) << 6) | z));
    }
    if (filled > 0) {
        return platform::Error("Base64Error", 0, "Premature end of Base64 string");
    }
    return data;
}
