#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLAttributes.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class XMLParser;

// What an event-driven XML parser reports. Every message goes to whoever is the parser's
// delegate when the event happens, so a delegate may hand the parser to another object for a
// subtree and take it back later.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;

    virtual void parserDidStartDocument(XMLParser& parser) {}
    virtual void parserDidEndDocument(XMLParser& parser) {}
    // Without namespace processing the element name is the name as written ("a:b") and the
    // namespace and qualified name are absent; namespace declarations are plain attributes. The
    // attributes hold for this call only.
    virtual void parserDidStartElement(XMLParser& parser, const std::string& elementName,
                                       const std::optional<std::string>& namespaceURI,
                                       const std::optional<std::string>& qualifiedName, const XMLAttributes& attributes) {}
    virtual void parserDidEndElement(XMLParser& parser, const std::string& elementName,
                                     const std::optional<std::string>& namespaceURI,
                                     const std::optional<std::string>& qualifiedName) {}
    // Text may arrive in several pieces; predefined entities and character references arrive
    // already replaced.
    virtual void parserFoundCharacters(XMLParser& parser, std::string_view characters) {}
    // At most once per parse; nothing follows but the parse's return.
    virtual void parserParseErrorOccurred(XMLParser& parser, const Error& parseError) {}
};

} // namespace platform
