/*
 * Reads a "tag" element's attributes and, when given a parser, its "ad_tracking" child. The
 * factory fills the texts first and then takes the parser, which goes back at the "tag" end tag.
 * Colours stay as text here and are not parsed, so callers receive the strings as the element gave
 * them.
 */
#include "Classes/Model/VQFTag.h"

#include "Classes/Model/PeravoAttributeSlots.h"
#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/VQFAdTracking.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace std::string_view_literals;

namespace {
const bool kVQFTagRegistered = platform::ArchivableRegistry::registerClass<VQFTag>(VQFTag::kClassName);
} // namespace

// Wraps the dictionary and forwards to the other overload, so both kinds of input follow the same
// rules.
std::shared_ptr<VQFTag> VQFTag::initWithXMLAttributes(const platform::Dictionary& attributes, platform::XMLParser* parser) {
    return initWithXMLAttributes(platform::XMLAttributes::of(attributes), parser);
}

std::shared_ptr<VQFTag> VQFTag::initWithXMLAttributes(const platform::XMLAttributes& attributes, platform::XMLParser* parser) {
    auto tag = PeravoObjectPool::make<VQFTag>();
    enum Key : std::size_t { Text, TextColor, Color, TextStyle, KeyCount };
    // The names must follow the order of Key, because texts is indexed by those enumerators:
    // swapping "text_color" and "color" would swap the two colours. Being static, the table is
    // built once, on first use.
    static const PeravoAttributeSlots<KeyCount> kKeys{"text", "text_color", "color", "text_style"};
    const auto texts = kKeys.read(attributes);
    if (texts[Text]) tag->text_ = *texts[Text];
    if (texts[TextColor]) tag->textColor_ = *texts[TextColor];
    if (texts[Color]) tag->color_ = *texts[Color];
    // The match is exact and in lower case, so "Italic" or any other word leaves textStyle_ at its
    // default.
    if (const auto style = texts[TextStyle]) {
        if (*style == "italic"sv)
            tag->textStyle_ = Italic;
        else if (*style == "regular"sv)
            tag->textStyle_ = Regular;
    }
    // A null parser is allowed; the tag then has its attributes but receives no child elements.
    if (parser) tag->handOver_.take(*parser, tag);
    return tag;
}

void VQFTag::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName, const std::optional<std::string>&,
                                   const std::optional<std::string>& qualifiedName, const platform::XMLAttributes& attributes) {
    // A repeated "ad_tracking" child replaces the earlier one.
    if (PeravoParserHandOver::named(PeravoParserHandOver::elementName(elementName, qualifiedName), "ad_tracking"sv))
        ad_ = VQFAdTracking::initWithXMLAttributes(attributes, &parser);
}

void VQFTag::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName, const std::optional<std::string>&,
                                 const std::optional<std::string>& qualifiedName) {
    if (PeravoParserHandOver::named(PeravoParserHandOver::elementName(elementName, qualifiedName), "tag"sv))
        handOver_.giveBack(parser);
}

void VQFTag::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(text_, "text");
    coder.encodeString(textColor_, "textColor");
    coder.encodeString(color_, "color");
    coder.encodeObject(ad_, "ad");
}

// Reads the same keys that encodeWithCoder writes, so a key changed in one must be changed in the
// other.
void VQFTag::initWithCoder(platform::KeyedUnarchiver& coder) {
    text_ = coder.decodeString("text");
    textColor_ = coder.decodeString("textColor");
    color_ = coder.decodeString("color");
    ad_ = coder.decodeObjectOfClass<VQFAdTracking>("ad");
}
