#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;

// One genre of a chart, read from a "genre" element: its display name, its key and the banner
// link of an "external_link" child. It reads its own subtree and hands the parser back at its
// end tag.
class VQFGenre : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFGenre> {
public:
    // Name and type are trimmed; blank reads as absent.
    static std::shared_ptr<VQFGenre> initWithXMLElementName(const std::string& elementName,
                                                            const platform::Dictionary& attributes, platform::XMLParser& parser);

    const std::string& elementName() const { return elementName_; }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> v) { type_ = std::move(v); }
    const std::shared_ptr<PeravoExternalLink>& externalLink() const { return externalLink_; }
    void setExternalLink(std::shared_ptr<PeravoExternalLink> v) { externalLink_ = std::move(v); }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

private:
    PeravoParserHandOver handOver_;
    std::string elementName_;
    std::optional<std::string> name_;
    std::optional<std::string> type_;
    std::shared_ptr<PeravoExternalLink> externalLink_;
};
