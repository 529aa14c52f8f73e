#pragma once

#include "platform/foundation/Value.h"
#include "platform/foundation/XMLAttributes.h"

#include <cstdint>
#include <optional>
#include <string>

class VQDDataElement;

// The server's hints on presenting an item, or every item of a list. Each hint may be left not
// set so that an item's hints can be completed from its list's. A plain value: copying copies
// every hint. Not archived.
class VQDItemPresentation {
public:
    static constexpr std::uint64_t kNotSet = 9223372036854775807ULL;
    enum SocialPostsPosition : std::uint64_t { None = 0, Top = 1, Bottom = 2 };

    VQDItemPresentation() = default; // every hint not set
    static VQDItemPresentation initWithAttributeDictionary(const platform::Dictionary& attributes);
    static VQDItemPresentation initWithAttributeDictionary(const platform::XMLAttributes& attributes);
    // Reads only the three counts; the other hints stay not set.
    static VQDItemPresentation initWithSyncDataElement(const VQDDataElement& element);

    void applyInitialValues() { *this = VQDItemPresentation(); }
    // Fills the hints not set here from the default, in place.
    void combineWithDefaultPresentation(const VQDItemPresentation& defaultPresentation);

    // Class-level readers of one attribute value; absent or empty gives not set.
    static std::uint64_t socialPostsPositionFromString(const std::optional<std::string>& text);
    static std::optional<std::string> socialPostsTitleFromString(const std::optional<std::string>& text);
    static std::optional<std::string> socialPostsTokenFromString(const std::optional<std::string>& text);
    static std::uint64_t socialPostsLinesShownFromString(const std::optional<std::string>& text);
    static std::uint64_t socialPostsAvailableCountFromString(const std::optional<std::string>& text);
    static std::uint64_t socialPostsShownCountFromString(const std::optional<std::string>& text);
    static std::uint64_t autoplayFromString(const std::optional<std::string>& text);
    static std::optional<std::string> socialPostsMoreURLStringFromString(const std::optional<std::string>& text);
    static std::string stringFromSocialPostsPosition(std::uint64_t position);

    // This presentation's value, or the default's when one is given and this one is not set.
    std::uint64_t autoplayPreviewApplyingDefault(const VQDItemPresentation* d) const;
    std::uint64_t socialPostsPositionApplyingDefault(const VQDItemPresentation* d) const;
    std::uint64_t socialPostsShownCountApplyingDefault(const VQDItemPresentation* d) const;
    std::uint64_t socialPostsAvailableCountApplyingDefault(const VQDItemPresentation* d) const;
    std::uint64_t socialPostsLinesShownApplyingDefault(const VQDItemPresentation* d) const;
    std::optional<std::string> socialPostsTitleApplyingDefault(const VQDItemPresentation* d) const;
    std::optional<std::string> socialPostsTokenApplyingDefault(const VQDItemPresentation* d) const;
    std::optional<std::string> socialPostsMoreURLStringApplyingDefault(const VQDItemPresentation* d) const;

    std::string description() const;

    const std::optional<std::string>& itemID() const { return itemID_; }
    void setItemID(std::optional<std::string> v) { itemID_ = std::move(v); }
    std::uint64_t autoplayPreview() const { return autoplayPreview_; }
    void setAutoplayPreview(std::uint64_t v) { autoplayPreview_ = v; }
    std::uint64_t socialPostsPosition() const { return socialPostsPosition_; }
    void setSocialPostsPosition(std::uint64_t v) { socialPostsPosition_ = v; }
    std::uint64_t socialPostsShownCount() const { return socialPostsShownCount_; }
    void setSocialPostsShownCount(std::uint64_t v) { socialPostsShownCount_ = v; }
    std::uint64_t socialPostsAvailableCount() const { return socialPostsAvailableCount_; }
    void setSocialPostsAvailableCount(std::uint64_t v) { socialPostsAvailableCount_ = v; }
    std::uint64_t socialPostsLinesShown() const { return socialPostsLinesShown_; }
    void setSocialPostsLinesShown(std::uint64_t v) { socialPostsLinesShown_ = v; }
    const std::optional<std::string>& socialPostsTitle() const { return socialPostsTitle_; }
    void setSocialPostsTitle(std::optional<std::string> v) { socialPostsTitle_ = std::move(v); }
    const std::optional<std::string>& socialPostsToken() const { return socialPostsToken_; }
    void setSocialPostsToken(std::optional<std::string> v) { socialPostsToken_ = std::move(v); }
    const std::optional<std::string>& socialPostsMoreURLString() const { return socialPostsMoreURLString_; }
    void setSocialPostsMoreURLString(std::optional<std::string> v) { socialPostsMoreURLString_ = std::move(v); }

    bool operator==(const VQDItemPresentation&) const = default;

private:
    std::optional<std::string> itemID_;
    std::uint64_t autoplayPreview_ = kNotSet;
    std::uint64_t socialPostsPosition_ = kNotSet;
    std::uint64_t socialPostsShownCount_ = kNotSet;
    std::uint64_t socialPostsAvailableCount_ = kNotSet;
    std::uint64_t socialPostsLinesShown_ = kNotSet;
    std::optional<std::string> socialPostsTitle_;
    std::optional<std::string> socialPostsToken_;
    std::optional<std::string> socialPostsMoreURLString_;
};
