#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParser.h"
#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// One promotional panel of a panel card, read from a "panel" element: a title, an optional
// image, the text of its "content" children, its colours and an optional link. It reads its own
// subtree and hands the parser back at its end tag.
class VQFPanel : public platform::Archivable, public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFPanel> {
public:
    static constexpr const char* kClassName = "VQFPanel";

    static std::shared_ptr<VQFPanel> initWithXMLAttributes(const platform::Dictionary& attributes, platform::XMLParser& parser);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& imageURL() const { return imageURL_; }
    const std::optional<std::string>& content() const { return content_; }
    // Black, white and white unless the element gives a proper "#" hex colour.
    const platform::ColorPtr& titleColor() const { return titleColor_; }
    const platform::ColorPtr& contentColor() const { return contentColor_; }
    const platform::ColorPtr& backgroundColor() const { return backgroundColor_; }
    const std::shared_ptr<PeravoExternalLink>& link() const { return link_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;
    void parserFoundCharacters(platform::XMLParser& parser, std::string_view characters) override;

    // A panel lives in its card's array only: a restored card waits for the next page parse.
    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver&) const override {}
    void initWithCoder(platform::KeyedUnarchiver&) override {}

private:
    std::optional<std::string> title_;
    std::optional<std::string> imageURL_;
    std::optional<std::string> content_;
    platform::ColorPtr titleColor_;
    platform::ColorPtr contentColor_;
    platform::ColorPtr backgroundColor_;
    std::shared_ptr<PeravoExternalLink> link_;
    PeravoParserHandOver handOver_;
    bool isInContentElement_ = false;
};
