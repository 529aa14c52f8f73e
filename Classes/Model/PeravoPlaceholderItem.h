#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <string>

// A base item read from an element whose kind has no class of its own yet. It keeps the
// element's name and attributes, and when made with the running parser it reads past its own
// subtree, so the element's children are not taken for items of the enclosing list. It archives
// as the base item.
class PeravoPlaceholderItem : public PeravoItem, public platform::XMLParserDelegate {
public:
    static std::shared_ptr<PeravoPlaceholderItem>
    initWithElement(const std::string& elementName, const platform::Dictionary& attributes, platform::XMLParser* parser);

    const std::string& elementName() const { return elementName_; }
    const platform::Dictionary& attributes() const { return attributes_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

private:
    std::string elementName_;
    platform::Dictionary attributes_;
    PeravoParserHandOver handOver_;
    int depth_ = 0; // open elements of the same name inside this one
};
