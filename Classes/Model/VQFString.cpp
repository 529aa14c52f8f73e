/*
 * Builds a styled line of text from XML attributes and archives it. Both the factory and
 * initWithCoder pass the colour through one setter, so the text and the colour derived from it
 * stay in step.
 */
#include "Classes/Model/VQFString.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/ui/UIColor+VQF.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// Matching is case-sensitive: "Regular" is recognised, but "regular" gives Unknown, as does an
// absent attribute.
VQFStringTextStyle styledStringStyleFromText(const std::optional<std::string>& text) {
    if (text == "condensed-bold") return VQFStringTextStyleCondensedBold;
    if (text == "italic") return VQFStringTextStyleItalic;
    if (text == "Regular") return VQFStringTextStyleRegular; // capital R, as the server writes it
    return VQFStringTextStyleUnknown;
}
} // namespace

std::shared_ptr<VQFString> VQFString::initWithXMLAttributes(const platform::Dictionary& attributes) {
    auto string = std::make_shared<VQFString>();
    string->text_ = attributeText(attributes, "text");
    string->setTextColorText(attributeText(attributes, "text_color"));
    string->textStyle_ = styledStringStyleFromText(attributeText(attributes, "text_style"));
    string->followUp_ = attributeBool(attributes, "follow_up");
    return string;
}

void VQFString::setTextColorText(std::optional<std::string> text) {
    textColorText_ = std::move(text);
    // Absent text and text the reader cannot turn into a colour both end as white, yet
    // textColorText_ keeps the original, which is what gets archived.
    textColor_ = textColorText_ ? vqf_colorFromHexString(*textColorText_) : nullptr;
    if (!textColor_) textColor_ = platform::Color::whiteColor();
}

void VQFString::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(text_, "text");
    coder.encodeString(textColorText_, "textColor");
    coder.encodeInt32(static_cast<std::int32_t>(textStyle_), "textStyle");
    coder.encodeBool(followUp_, "followUp");
}

void VQFString::initWithCoder(platform::KeyedUnarchiver& coder) {
    text_ = coder.decodeString("text");
    setTextColorText(coder.decodeString("textColor"));
    const std::int32_t style = coder.decodeInt32("textStyle");
    // The range is checked before the cast: 3 is accepted as Unknown itself, while -1 and 4 are
    // replaced by it.
    textStyle_ = style >= 0 && style <= static_cast<std::int32_t>(VQFStringTextStyleUnknown)
                     ? static_cast<VQFStringTextStyle>(style)
                     : VQFStringTextStyleUnknown;
    followUp_ = coder.decodeBool("followUp");
}
