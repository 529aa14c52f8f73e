#pragma once

#include "Classes/cards/VQFPageMapEntry.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <string>

// Reads one "page" element of a page-map document into an entry.
class VQFPageMapEntryWrapper : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFPageMapEntryWrapper> {
public:
    // None when the text is not well-formed XML.
    static std::shared_ptr<VQFPageMapEntryWrapper> initWithPageXML(const std::string& text);

    const std::shared_ptr<VQFMutablePageMapEntry>& entry() const { return entry_; }
    const std::string& pageXML() const { return pageXML_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;

private:
    std::shared_ptr<VQFMutablePageMapEntry> entry_ = std::make_shared<VQFMutablePageMapEntry>();
    std::string pageXML_;
};
