#pragma once

#include "Classes/cards/VQFPageMap.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <string>

// Reads the header of a page-map document: the version of its "page_map" root.
class VQFPageMapWrapper : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFPageMapWrapper> {
public:
    // None when the text is not well-formed XML.
    static std::shared_ptr<VQFPageMapWrapper> initWithPageMapXML(const std::string& text);

    const std::shared_ptr<VQFMutablePageMap>& pageMap() const { return pageMap_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;

private:
    std::shared_ptr<VQFMutablePageMap> pageMap_ = std::make_shared<VQFMutablePageMap>();
};
