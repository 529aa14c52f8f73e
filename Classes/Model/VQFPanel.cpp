/*
 * Reads one "panel" element, taking texts and colours from its attributes and the body text from
 * its "content" children. After the factory takes the parser, a flag set and cleared by the
 * "content" tags decides which characters belong to the body. The "panel" end tag gives the parser
 * back.
 */
#include "Classes/Model/VQFPanel.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/ui/UIColor+VQF.h"

using namespace std::string_view_literals;

namespace {
// The colour of the attribute when it is a proper hex colour the colour reader accepts.
platform::ColorPtr panelColor(const platform::Dictionary& attributes, std::string_view key, platform::ColorPtr fallback) {
    // Missing, empty and malformed values, and those the colour reader rejects, all end in the
    // fallback, so a null colour can come out only if the fallback itself is null.
    const std::string* text = attributeString(attributes, key);
    if (!text || text->empty() || !properHexString(*text)) return fallback;
    platform::ColorPtr color = vqf_colorFromHexString(*text);
    return color ? color : fallback;
}
} // namespace

std::shared_ptr<VQFPanel> VQFPanel::initWithXMLAttributes(const platform::Dictionary& attributes, platform::XMLParser& parser) {
    auto panel = std::make_shared<VQFPanel>();
    panel->title_ = attributeText(attributes, "title");
    panel->imageURL_ = attributeText(attributes, "imageURL");
    panel->titleColor_ = panelColor(attributes, "title_color", platform::Color::blackColor());
    panel->contentColor_ = panelColor(attributes, "content_color", platform::Color::whiteColor());
    panel->backgroundColor_ = panelColor(attributes, "bg_color", platform::Color::whiteColor());
    panel->handOver_.take(parser, panel);
    return panel;
}

void VQFPanel::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                     const std::optional<std::string>&, const std::optional<std::string>&,
                                     const platform::XMLAttributes& attributes) {
    if (elementName == "external_link"sv)
        link_ = PeravoExternalLink::initWithAttributes(attributes, &parser);
    else if (elementName == "content"sv)
        isInContentElement_ = true;
}

void VQFPanel::parserFoundCharacters(platform::XMLParser&, std::string_view characters) {
    // Drops the white space between child elements, which the parser also reports as characters.
    if (!isInContentElement_) return;
    // Text is appended because a parser may deliver one run in pieces: "Lis" and then "ten" give
    // "Listen". Several "content" children are joined the same way, with no separator. Without any
    // characters content_ stays nullopt.
    if (!content_) content_.emplace();
    content_->append(characters);
}

void VQFPanel::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName, const std::optional<std::string>&,
                                   const std::optional<std::string>&) {
    if (elementName == "content"sv)
        isInContentElement_ = false;
    else if (elementName == "panel"sv)
        handOver_.giveBack(parser);
}
