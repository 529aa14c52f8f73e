#include "Classes/net/VQDPackedAttributes.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void writeLength(std::byte* at, std::size_t length) {
    const auto value = static_cast<std::uint32_t>(length);
    std::memcpy(at, &value, sizeof value);
}

std::uint32_t readLength(const std::byte*& at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

std::string_view readText(const std::byte*& at, std::size_t length) {
    std::string_view text(reinterpret_cast<const char*>(at), length);
    at += length;
    return text;
}

} // namespace

VQDPackedAttributes::Writer::Writer(std::byte* room) : room_(room), at_(room + HeaderSize) { writeLength(room_, 0); }

void VQDPackedAttributes::Writer::beginValue() {
    writeLength(entry_, static_cast<std::size_t>(at_ - (entry_ + EntryOverhead)));
    value_ = at_;
}

void VQDPackedAttributes::Writer::endEntry() {
    writeLength(entry_ + EntryOverhead / 2, static_cast<std::size_t>(at_ - value_));
    writeLength(room_, ++count_);
}

platform::Dictionary VQDPackedAttributes::dictionary(const std::byte* packed) {
    platform::Dictionary map;
    const std::byte* at = packed;
    for (std::uint32_t left = readLength(at); left > 0; --left) {
        const std::uint32_t keyLength = readLength(at);
        const std::uint32_t valueLength = readLength(at);
        const std::string_view key = readText(at, keyLength);
        map.insert_or_assign(std::string(key), platform::Value(std::string(readText(at, valueLength))));
    }
    return map;
}
