/*
 * Reads the version, build and suffixes from the main bundle's info dictionary into a value object
 * and puts them together again as display text. Missing entries fall back to zeros, an empty build
 * or an absent suffix, so reading yields a revision in those cases too.
 */
#include "library/VQFoundation/VQFRevision.h"

#include "platform/system/Bundle.h"

#include <cstdlib>

VQFRevision::VQFRevision(int major, int minor, int fix, std::string build, std::optional<std::string> packagingSuffix, Type type,
                         std::optional<std::string> facebookURLSchemeSuffix)
    : major_(major), minor_(minor), fix_(fix), build_(std::move(build)), packagingSuffix_(std::move(packagingSuffix)),
      type_(type), facebookURLSchemeSuffix_(std::move(facebookURLSchemeSuffix)) {}

VQFRevision VQFRevision::revisionFromAppBundle() {
    auto bundle = platform::Bundle::mainBundle();
    std::string version = bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue().value_or("");
    int numbers[3] = {0, 0, 0};
    const char* p = version.c_str();
    // Parsing stops at the first number not followed by a dot, and the rest stay 0: "2.5" gives 2,
    // 5, 0, and an empty string gives 0, 0, 0.
    for (int& n : numbers) {
        char* end = nullptr;
        n = int(std::strtol(p, &end, 10));
        if (*end != '.') break;
        p = end + 1;
    }
    auto suffix = bundle->objectForInfoDictionaryKey("VQF_PACKAGING_SUFFIX").stringValue();
    auto schemeSuffix = bundle->objectForInfoDictionaryKey(kFacebookURLSchemeSuffixKey).stringValue();
    // An empty scheme suffix counts as none, so callers need to test only for absence.
    if (schemeSuffix && schemeSuffix->empty()) schemeSuffix.reset();
#ifdef NDEBUG
    constexpr Type type = Type::Release;
#else
    constexpr Type type = Type::Development;
#endif
    return VQFRevision(numbers[0], numbers[1], numbers[2],
                       bundle->objectForInfoDictionaryKey("CFBundleVersion").stringValue().value_or(""), suffix, type,
                       schemeSuffix);
}

std::string VQFRevision::stringRepresentationWithBuild(bool withBuild, bool withBugfix, bool withSuffix) const {
    std::string out = std::to_string(major_) + "." + std::to_string(minor_);
    if (withBugfix) out += "." + std::to_string(fix_);
    if (withSuffix && packagingSuffix_) out += *packagingSuffix_;
    // An empty build is left out, which avoids a bare " ()" at the end.
    if (withBuild && !build_.empty()) out += " (" + build_ + ")";
    return out;
}
