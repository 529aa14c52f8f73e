#pragma once

#include "Classes/net/VQDAttributeNodePool.h"
#include "Classes/net/VQDDataElement.h"
#include "Classes/net/VQDDataElementBlocks.h"
#include "Classes/net/VQDXMLDocumentParserPXDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlParserCtxt;

// Builds elements from libxml2's SAX2 push parser and hands each direct child of the root to
// the delegate as soon as it closes. Namespaces are not processed (names keep their prefixes,
// declarations are plain attributes), nothing is loaded from files or the network, and no
// entity other than the five predefined ones is expanded, so hostile input can neither read
// files nor blow up in memory. Comments, processing instructions and CDATA add nothing.
//
// Character data is kept as libxml2 delimits it around references and markup: each piece is
// trimmed on its own and the pieces are joined, so "a<!--c-->b" gives "ab" and the spaces next
// to "&amp;" are lost. Text that libxml2 merely delivers in several calls (buffer sizes, line
// ends, chunk boundaries) is one piece, so the result does not depend on how the input arrives.
//
// Elements nested deeper than MaxDepth fail the parse: every reader of a tree walks it, and no
// answer a server sends needs more.
class VQDXMLDocumentParserPX : public std::enable_shared_from_this<VQDXMLDocumentParserPX> {
public:
    // Each call gives the next bytes of the input; an empty result marks its end.
    using InputStream = std::function<platform::Data()>;
    using Delegate = VQDXMLDocumentParserPXDelegate;

    static constexpr const char* ErrorDomain = "NSXMLParserErrorDomain";
    static constexpr long DelegateAbortedParseError = 512;

    VQDXMLDocumentParserPX(platform::Data xml, std::weak_ptr<Delegate> delegate);
    VQDXMLDocumentParserPX(InputStream xmlStream, std::weak_ptr<Delegate> delegate);
    ~VQDXMLDocumentParserPX();
    VQDXMLDocumentParserPX(const VQDXMLDocumentParserPX&) = delete;
    VQDXMLDocumentParserPX& operator=(const VQDXMLDocumentParserPX&) = delete;

    static std::shared_ptr<VQDXMLDocumentParserPX> parserWithXML(platform::Data xml, std::weak_ptr<Delegate> delegate);
    static std::shared_ptr<VQDXMLDocumentParserPX> parserWithXMLStream(InputStream xmlStream, std::weak_ptr<Delegate> delegate);

    // Parses all input on this thread, then sends the closing messages.
    void parse();
    // Parses on the current thread's run loop, one chunk per turn; needs shared ownership.
    void parseAsynchronously();
    // Stops at the next opportunity; the parse then ends with DelegateAbortedParseError.
    void abortParsing();

    std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<platform::Data>& xml() const { return xml_; }
    const InputStream& xmlStream() const { return xmlStream_; }

    const std::shared_ptr<VQDDataElement>& rootElement() const { return rootElement_; }
    const std::optional<platform::Error>& parseError() const { return parseError_; }

    // One attribute as libxml2 hands it over: its name in two parts and its raw value.
    struct AttributeText {
        std::string_view prefix, localName, raw;
    };

    // Input is handed to libxml2 in pieces of this size.
    static constexpr std::size_t ChunkSize = 64 * 1024;
    // Levels of elements, the root's included: libxml2's own limit for documents it reads whole.
    static constexpr std::size_t MaxDepth = platform::XMLParser::MaxDepth;

private:
    struct Callbacks;

    void begin();
    bool feedNext(); // false once all input has gone in
    void feed(const std::uint8_t* bytes, std::size_t length, bool last);
    void pass(const std::uint8_t* bytes, std::size_t length, bool last);
    void end(); // frees libxml2's state, sends the closing messages
    void releaseContext();

    void startDocument();
    // libxml2's arrays of namespace declarations and attributes, as its SAX2 handler gives them.
    void startElement(const unsigned char* localName, const unsigned char* prefix, int namespaceCount,
                      const unsigned char** namespaces, int attributeCount, const unsigned char** attributes);
    void endElement();
    void characters(const unsigned char* text, int length);
    // Text gathers in text_, as pieces each trimmed when it ends, and goes into the innermost open
    // element's body when an element starts or ends.
    bool openPiece(); // false outside the root
    void endPiece();
    void dropPiece(); // takes back the text of a piece that never ended
    void flushText();
    bool isReference(const unsigned char* text) const;
    void fail(platform::Error error);
    void failTooDeep();

    std::optional<platform::Data> xml_;
    InputStream xmlStream_;
    std::weak_ptr<Delegate> delegate_;

    _xmlParserCtxt* parser_ = nullptr;
    std::size_t offset_ = 0; // into xml_
    bool aborted_ = false;
    // Until the XML declaration is read: then streamed when it names UTF-8 (or nothing), else
    // held and parsed whole, since libxml2 converts other encodings differently in pieces.
    enum class Intake { Sniffing, Streaming, Holding };
    Intake intake_ = Intake::Sniffing;
    platform::Data held_;
    struct OpenElement {
        std::shared_ptr<VQDDataElement> element;
        std::size_t firstChild; // into closedChildren_
    };
    std::vector<OpenElement> elementStack_;
    // Closed children of the open elements, in document order: each child list is made at its
    // parent's close, in one allocation of its final size.
    std::vector<std::shared_ptr<VQDDataElement>> closedChildren_;
    std::vector<AttributeText> attributeTexts_;         // the element being started's, kept for its room
    VQDDataElementBlocks::Handle blocks_;               // where this parse's elements live
    std::optional<VQDAttributeNodePool::Supply> nodes_; // this parse's attribute map nodes
    std::shared_ptr<VQDDataElement> rootElement_;
    std::optional<platform::Error> parseError_;
    bool pieceOpen_ = false;
    std::string text_;           // the innermost open element's text not yet in its body
    std::size_t pieceStart_ = 0; // where the open piece starts in text_
};
