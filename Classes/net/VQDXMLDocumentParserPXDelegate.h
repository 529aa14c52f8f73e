#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

class VQDDataElement;
class VQDXMLDocumentParserPX;

// What a document parser reports while it builds elements. The closing messages are required:
// a failed parse is followed by the end message, which is always the last one.
class VQDXMLDocumentParserPXDelegate {
public:
    virtual ~VQDXMLDocumentParserPXDelegate() = default;

    virtual void XMLDocumentParserDidBeginParsing(VQDXMLDocumentParserPX& parser) {}
    // The attribute map is absent when the root has no attributes.
    virtual void XMLDocumentParserDidFindRootElementName(VQDXMLDocumentParserPX& parser, const std::string& name,
                                                         const std::optional<platform::Dictionary>& attributes) {}
    // A direct child of the root, complete with its descendants and attached to nothing.
    virtual void XMLDocumentParserDidParseTopLevelElement(VQDXMLDocumentParserPX& parser,
                                                          const std::shared_ptr<VQDDataElement>& element) {}
    virtual void XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX& parser, const platform::Error& error) = 0;
    virtual void XMLDocumentParserDidEndParsing(VQDXMLDocumentParserPX& parser) = 0;
};
