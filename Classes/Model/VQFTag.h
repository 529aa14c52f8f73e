/*
 * Carries a label's text, colours, style and optional ad, filled from the attributes of an XML
 * start tag or decoded from an archive. Both factories also take the parser, because the tag is
 * itself a parser delegate and follows the element's children through the start and end callbacks.
 * The hand-over member serves that step, which ends with the parser going back to the reader that
 * met the element. Callers then use the read-only accessors.
 */
#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQFAdTracking;

// A coloured label shown beside an item, read from a "tag" element whose subtree it reads
// itself (an "ad_tracking" child becomes its ad).
class VQFTag : public platform::Archivable, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "VQFTag";
    // The numbers are explicit, and 0 is also the value textStyle_ starts with.
    enum TextStyle : std::uint32_t { CondensedBold = 0, Italic = 1, Regular = 2 };

    static std::shared_ptr<VQFTag> initWithXMLAttributes(const platform::Dictionary& attributes, platform::XMLParser* parser);
    static std::shared_ptr<VQFTag> initWithXMLAttributes(const platform::XMLAttributes& attributes, platform::XMLParser* parser);

    const std::optional<std::string>& text() const { return text_; }
    const std::optional<std::string>& textColor() const { return textColor_; }
    const std::optional<std::string>& color() const { return color_; }
    TextStyle textStyle() const { return textStyle_; }
    // Null while the tag has no ad. The reference points into the tag, so copy the pointer to keep
    // the ad longer than the tag.
    const std::shared_ptr<VQFAdTracking>& ad() const { return ad_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    // The style is not archived: a decoded tag has the condensed-bold style.
    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> text_;
    std::optional<std::string> textColor_;
    std::optional<std::string> color_;
    TextStyle textStyle_ = CondensedBold;
    std::shared_ptr<VQFAdTracking> ad_;
    PeravoParserHandOver handOver_;
};
