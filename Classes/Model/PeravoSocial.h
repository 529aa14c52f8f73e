/*
 * Declares a post that is filled by initWithAttributes or initWithCoder and otherwise has no
 * setters. The mapping functions are static and work on a bare subtype number, so a caller can
 * name a network without having a post.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One post of a social network shown beside an artist or in a feed: network, identifier, title,
// text, image, link and posting time. Read from the attributes of an element without children.
class PeravoSocial : public PeravoItem {
public:
    static constexpr const char* kClassName = "PeravoSocial";
    // The numbers are written to archives, so existing ones must keep their meaning and a new
    // network needs a new number.
    enum Subtype : std::uint64_t { SubtypeUnknown = 0, SubtypeFacebook = 1, SubtypeTwitter = 2 };

    static std::shared_ptr<PeravoSocial> initWithAttributes(const platform::Dictionary& attributes);
    static std::uint64_t subtypeForString(const std::optional<std::string>& text);
    static std::string localizedServiceNameForType(std::uint64_t subtype);
    static std::optional<std::string> loggingNameForType(std::uint64_t subtype);

    // None when the post had no "uid" or an empty one, so it cannot be relied on as a key.
    std::optional<std::string> itemId() const override { return uIdentifier_; }
    std::uint64_t itemType() const override { return PeravoDataTypeSocial; }

    std::uint64_t subtype() const { return subtype_; }
    const std::optional<std::string>& uIdentifier() const { return uIdentifier_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& webURL() const { return webURL_; }
    const std::optional<std::string>& text() const { return text_; }
    // Set for posts made from attributes; the type stays optional because an archive may supply no
    // date.
    const std::optional<platform::Date>& postedDate() const { return postedDate_; }
    const std::optional<std::string>& imageURLString() const { return imageURLString_; }

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // A plain integer, so an archived number outside the enum is kept; the name functions treat it
    // like the unknown network.
    std::uint64_t subtype_ = SubtypeUnknown;
    std::optional<std::string> uIdentifier_, title_, webURL_, text_;
    std::optional<platform::Date> postedDate_;
    std::optional<std::string> imageURLString_;
};
