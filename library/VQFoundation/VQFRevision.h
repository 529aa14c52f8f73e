#pragma once

#include <optional>
#include <string>

// The application's version as the bundle states it: "major.minor.fix" of
// "CFBundleShortVersionString", the build number of "CFBundleVersion" and the packaging
// suffix of "VQF_PACKAGING_SUFFIX" ("b" for the free edition), the URL-scheme suffix the
// social network's sign-in answers to ("FacebookUrlSchemeSuffix") and whether this is a
// development build (one compiled without NDEBUG).
class VQFRevision {
public:
    enum class Type { Release, Development };

    // The bundle key of the social network's URL-scheme suffix.
    static constexpr const char* kFacebookURLSchemeSuffixKey = "FacebookUrlSchemeSuffix";

    VQFRevision() = default;
    VQFRevision(int major, int minor, int fix, std::string build, std::optional<std::string> packagingSuffix,
                Type type = Type::Release, std::optional<std::string> facebookURLSchemeSuffix = std::nullopt);

    static VQFRevision revisionFromAppBundle();

    int major() const { return major_; }
    int minor() const { return minor_; }
    int fix() const { return fix_; }
    const std::string& build() const { return build_; }
    std::optional<std::string> packagingSuffix() const { return packagingSuffix_; }
    Type type() const { return type_; }
    bool isTypeDevelopment() const { return type_ == Type::Development; }
    // Absent when the bundle configures none (or an empty one).
    std::optional<std::string> facebookURLSchemeSuffix() const { return facebookURLSchemeSuffix_; }

    // "1.2", then ".3" with the fix, the suffix ("1.2.3b") and " (456)" with the build.
    std::string stringRepresentationWithBuild(bool withBuild, bool withBugfix, bool withSuffix) const;

private:
    int major_ = 0;
    int minor_ = 0;
    int fix_ = 0;
    std::string build_;
    std::optional<std::string> packagingSuffix_;
    Type type_ = Type::Release;
    std::optional<std::string> facebookURLSchemeSuffix_;
};
