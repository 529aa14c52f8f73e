/*
 * Turns the attributes of one post into an object and maps its network between the feed's text,
 * the stored subtype number and the names for display and logging. No attribute is required: a
 * post is made even when all of them are missing.
 */
#include "Classes/Model/PeravoSocial.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

const bool kPeravoSocialRegistered = platform::ArchivableRegistry::registerClass<PeravoSocial>(PeravoSocial::kClassName);

// Treats an empty attribute like an absent one, so later code has a single case to test.
std::optional<std::string> nonEmpty(const platform::Dictionary& a, std::string_view key) {
    auto text = attributeText(a, key);
    return text && !text->empty() ? text : std::nullopt;
}

} // namespace

std::shared_ptr<PeravoSocial> PeravoSocial::initWithAttributes(const platform::Dictionary& a) {
    auto post = std::make_shared<PeravoSocial>();
    post->subtype_ = subtypeForString(attributeText(a, "type"));
    post->uIdentifier_ = nonEmpty(a, "uid");
    post->title_ = nonEmpty(a, "title");
    post->webURL_ = nonEmpty(a, "url");
    // "post_url" is consulted when "url" is absent or empty; if both are filled, "url" wins.
    if (!post->webURL_) post->webURL_ = nonEmpty(a, "post_url");
    post->text_ = nonEmpty(a, "text");
    // "time" counts seconds since 1970, so "86400" is 2 January 1970 UTC. A missing one is parsed
    // as empty text, so postedDate_ is set for every post made here.
    post->postedDate_ =
        platform::Date::fromTimeIntervalSince1970(platform::stringDoubleValue(attributeText(a, "time").value_or("")));
    post->imageURLString_ = attributeText(a, "image");
    return post;
}

std::uint64_t PeravoSocial::subtypeForString(const std::optional<std::string>& text) {
    // The match is exact, including case. An absent text equals neither literal and ends as
    // SubtypeUnknown.
    if (text == "facebook") return SubtypeFacebook;
    if (text == "twitter") return SubtypeTwitter;
    return SubtypeUnknown;
}

std::string PeravoSocial::localizedServiceNameForType(std::uint64_t subtype) {
    if (subtype == SubtypeFacebook) return VQULocalizedString::facebookServiceNameStringKey();
    if (subtype == SubtypeTwitter) return VQULocalizedString::twitterServiceNameStringKey();
    return "";
}

std::optional<std::string> PeravoSocial::loggingNameForType(std::uint64_t subtype) {
    if (subtype == SubtypeFacebook) return "tb";
    if (subtype == SubtypeTwitter) return "tw";
    return std::nullopt;
}

void PeravoSocial::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInteger(static_cast<std::int64_t>(subtype_), "subtype");
    coder.encodeString(uIdentifier_, "uniqueIdentifier");
    coder.encodeString(title_, "title");
    coder.encodeString(webURL_, "webURL");
    coder.encodeString(text_, "text");
    coder.encodeDate(postedDate_, "postedDate");
    coder.encodeString(imageURLString_, "imageURLString");
}

void PeravoSocial::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Written as a 64-bit integer but read as 32 bits, which is enough for the values 0 to 2 that
    // subtypeForString returns.
    subtype_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("subtype")));
    uIdentifier_ = coder.decodeString("uniqueIdentifier");
    title_ = coder.decodeString("title");
    webURL_ = coder.decodeString("webURL");
    text_ = coder.decodeString("text");
    postedDate_ = coder.decodeDate("postedDate");
    imageURLString_ = coder.decodeString("imageURLString");
}
