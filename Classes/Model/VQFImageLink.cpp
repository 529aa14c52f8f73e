/*
 * Builds an image link from one element's attributes, and saves and restores it through keyed
 * archiving. The factory takes no parser, since it reads nothing but attributes. The five texts
 * share one trimming helper, so callers meet either useful text or an absent value.
 */
#include "Classes/Model/VQFImageLink.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// Registration is a side effect of initialising this constant, so it happens during static
// initialisation without an explicit call.
const bool kVQFImageLinkRegistered = platform::ArchivableRegistry::registerClass<VQFImageLink>(VQFImageLink::kClassName);

// An attribute holding " News " gives "News", while a missing one and one of spaces both give
// nullopt.
std::optional<std::string> trimmedLinkText(const platform::Dictionary& attributes, std::string_view key) {
    auto text = attributeText(attributes, key);
    return text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
}
} // namespace

std::shared_ptr<VQFImageLink> VQFImageLink::initWithXMLAttributes(const platform::Dictionary& attributes) {
    auto link = std::make_shared<VQFImageLink>();
    link->title_ = trimmedLinkText(attributes, "title");
    link->subtitle_ = trimmedLinkText(attributes, "subtitle");
    link->imageURL_ = trimmedLinkText(attributes, "image");
    link->URL_ = trimmedLinkText(attributes, "url");
    link->text_ = trimmedLinkText(attributes, "text");
    link->browserType_ =
        VQFDataXMLServerClientUtility::URLBrowserTypeFromURLBrowserString(trimmedLinkText(attributes, "url_browser"));
    return link;
}

void VQFImageLink::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(title_, "title");
    coder.encodeString(subtitle_, "subtitle");
    // Archive keys are separate from the XML names: "image" is stored as "imageURL" and "url" as
    // "URL".
    coder.encodeString(imageURL_, "imageURL");
    coder.encodeString(URL_, "URL");
    coder.encodeString(text_, "text");
    coder.encodeInt32(static_cast<std::int32_t>(browserType_), "browserType");
}

void VQFImageLink::initWithCoder(platform::KeyedUnarchiver& coder) {
    title_ = coder.decodeString("title");
    subtitle_ = coder.decodeString("subtitle");
    imageURL_ = coder.decodeString("imageURL");
    URL_ = coder.decodeString("URL");
    text_ = coder.decodeString("text");
    const std::int32_t type = coder.decodeInt32("browserType"); // 0 when absent
    // Stored numbers are checked before the cast, so -1 or a value above the last enumerator
    // becomes Internal instead of an invalid enum.
    browserType_ = type >= 0 && static_cast<std::uint64_t>(type) <= VQFURLBrowserTypeTwitterAPI
                       ? static_cast<VQFURLBrowserType>(type)
                       : VQFURLBrowserTypeInternal;
}
