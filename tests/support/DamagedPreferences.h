#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Preference files damaged in the ways seen in the field. Each one that holds a value names
// "background_timeout", so a test can tell whether any of it was read.
struct DamagedPreferences {
    const char* name;
    std::string bytes;
};

inline std::vector<DamagedPreferences> damagedPreferenceFiles() {
    using namespace std::string_literals;
    // A key in UTF-16 with a U+0000 inside: the property-list library aborted reading it.
    const std::string nulKey =
        "bplist00\xd2\x01\x02\x03\x04\x63\x00\x61\x00\x00\x00\xe9\x5f\x10\x12"
        "background_timeout"
        "\x10\x01\x52\x39\x39\x08\x0d\x14\x29\x2b\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00"
        "\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x2e"s;
    // The same in a value.
    const std::string nulValue =
        "bplist00\xd1\x01\x02\x5f\x10\x12"
        "background_timeout"
        "\x63\x00\x61\x00\x00\x00\xe9\x08\x0b\x20"
        "\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x27"s;
    std::string badOffset = nulKey;
    badOffset[badOffset.size() - 1] = '\x7f'; // the offset table points past the objects
    std::string badReference = nulKey;
    badReference[10] = '\x09'; // a dictionary entry names an object that does not exist
    return {
        {"key with U+0000", nulKey},
        {"value with U+0000", nulValue},
        {"offset table out of bounds", badOffset},
        {"reference out of bounds", badReference},
        {"cut short", nulKey.substr(0, 40)},
        {"header only", "bplist00"},
        {"empty", ""},
        {"an array, not a dictionary",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>99</string></array></plist>"},
        {"unclosed XML", "<plist><dict><key>background_timeout</key><string>99"},
        {"not a property list", "background_timeout = 99"},
        // Text that is not UTF-8 reads, but a save would write it as UTF-16 no reader takes back.
        {"key not UTF-8", "<plist><dict><key>\x8c"
                          "x</key><string>1</string><key>background_timeout</key><string>99</string></dict></plist>"},
    };
}

} // namespace testsupport
