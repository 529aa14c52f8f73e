/*
 * Feeds the text card its text colour, height and link, and the link's title and subtitle as
 * styled text. Attributes set the colour and height, and parsed objects bring the link and the
 * subtitle's style dictionary. The two styled texts are built on first request and then kept, so
 * the link and style have to be in place before that. The colour and link are archived; the height
 * and the style dictionary are not.
 */
#include "Classes/cardkinds/item/VQFTextCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQUTextCardRow.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIColor+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/StringValues.h"

#include <cmath>
#include <cstdio>

namespace {
const bool kVQFTextCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFTextCardContentDataSource>(VQFTextCardContentDataSource::kClassName);

// A missing key and a value that is not a string both read as empty, which subtitleBaseFont takes
// as not given.
std::string styleText(const platform::Dictionary& dictionary, std::string_view key) {
    auto found = dictionary.find(key);
    return found != dictionary.end() && found->second.isString() ? found->second.string() : std::string();
}

// A colour as the colour strings the archive reads back: "ch,RRGGBBAA".
std::optional<std::string> colorString(const platform::ColorPtr& color) {
    if (!color) return std::nullopt;
    const auto c = color->rgba();
    // Clamping keeps each channel within 0 to 255 and so within two hex digits; 0.5 becomes 127.5
    // and rounds to 128, written 80.
    auto byte = [](double v) { return unsigned(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char text[16];
    // Red 1, green 0.5, blue 0 and alpha 1 give "ch,FF8000FF": 11 characters and the terminator,
    // which fit the 16 bytes.
    std::snprintf(text, sizeof text, "ch,%02X%02X%02X%02X", byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha));
    return std::string(text);
}
} // namespace

platform::ColorPtr VQFTextCardContentDataSource::UIColorFromHexString(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return vqf_colorFromHexString(*text);
}

void VQFTextCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    textColor_ = UIColorFromHexString(attributeText(attributes, "text_color"));
    const auto height = attributeInteger(attributes, "height");
    // The sign is tested before the cast, because a negative number would turn into a huge
    // unsigned one. A height of -5 gives 0, the same as 0 itself.
    height_ = height > 0 ? std::uint64_t(height) : 0;
}

void VQFTextCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    // The base gets every object first, null and the two types handled below included.
    VQFCardContentDataSource::setParsedDataObject(dataObject);
    if (!dataObject) return;
    if (dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
        // A payload of another class keeps the earlier link.
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) externalLink_ = std::move(link);
    } else if (dataObject->dataType() == VQFDataObjectDataTypeDictionary) {
        if (const auto* dictionary = std::any_cast<platform::Dictionary>(&dataObject->dataObject()))
            subtitleAttributes_ = *dictionary;
    }
}

void VQFTextCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // The link is copied without a test, so a newer text content that has none removes this one's.
    if (auto text = std::dynamic_pointer_cast<VQFTextCardContentDataSource>(other)) externalLink_ = text->externalLink_;
}

const platform::AttributedString& VQFTextCardContentDataSource::externalLinkTitle() {
    // With no link or no title, the empty text is parsed and kept just the same, so the returned
    // reference has a value behind it.
    if (!externalLinkTitle_) {
        const auto title = externalLink_ ? externalLink_->title() : std::nullopt;
        externalLinkTitle_ =
            vq_attributedStringFromSimpleHTMLWithBaseFont(title.value_or(""), VQUTextCardRow::titleDefaultFont());
    }
    return *externalLinkTitle_;
}

// The markup's faces give way to the card's subtitle face; its other attributes stay.
const platform::AttributedString& VQFTextCardContentDataSource::externalLinkSubtitle() {
    if (!externalLinkSubtitle_) {
        const auto subtitle = externalLink_ ? externalLink_->subtitle() : std::nullopt;
        const auto font = subtitleBaseFont();
        const auto parsed = vq_attributedStringFromSimpleHTMLWithBaseFont(subtitle.value_or(""), font);
        platform::AttributedString out;
        // Each run is copied with its font replaced, so a bold stretch in the markup ends up in
        // the card's face while attributes such as its colour are carried over.
        for (const auto& run : parsed.runs()) {
            auto attributes = run.attributes;
            attributes.font = font;
            out.append(run.text, attributes);
        }
        externalLinkSubtitle_ = std::move(out);
    }
    return *externalLinkSubtitle_;
}

platform::FontPtr VQFTextCardContentDataSource::subtitleBaseFont() const {
    const auto defaultFont = VQUTextCardRow::subtitleDefaultFont();
    const std::string size = styleText(subtitleAttributes_, "subtitle_text_size");
    const std::string style = styleText(subtitleAttributes_, "subtitle_text_style");
    // With neither size nor style given, the default font is returned untouched, its fractional
    // size included. Without a default font there is nothing to derive from.
    if ((size.empty() && style.empty()) || !defaultFont) return defaultFont;
    double points = platform::stringIntValue(size);
    // A missing, zero or negative size falls back to the default's, cut to whole points: 13.5
    // becomes 13. A style given alone can therefore still change the size slightly.
    if (points <= 0) points = std::trunc(defaultFont->pointSize());
    // Stays null for an empty or unknown style, which then means the default face at the chosen
    // size. "bold" with "15" gives the default's bold face at 15 points. "light" is looked up by
    // font name at that size and returned at once, so the fallback to the default face does not
    // cover it.
    platform::FontPtr font;
    if (style == "condensed-bold")
        font = defaultFont->fontWithSymbolicTraits(platform::Font::Bold | platform::Font::Condensed);
    else if (style == "bold")
        font = defaultFont->fontWithSymbolicTraits(platform::Font::Bold);
    else if (style == "italic")
        font = defaultFont->fontWithSymbolicTraits(platform::Font::Italic);
    else if (style == "light")
        return platform::Font::fontWithName("HelveticaNeue-Light", points);
    else if (style == "regular")
        font = defaultFont->fontWithSymbolicTraits(0);
    // A face the family lacks keeps the default face.
    return (font ? font : defaultFont)->fontWithSize(points);
}

void VQFTextCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // Written in the "ch," form of colorString; no colour passes on an empty optional.
    coder.encodeString(colorString(textColor_), "textColor");
    coder.encodeObject(externalLink_, "externalLink");
}

void VQFTextCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    // The archived form differs from the attribute's hex text, so it is read with
    // vqf_colorFromString and not UIColorFromHexString.
    textColor_ = vqf_colorFromString(coder.decodeString("textColor"));
    externalLink_ = coder.decodeObjectOfClass<PeravoExternalLink>("externalLink");
}
