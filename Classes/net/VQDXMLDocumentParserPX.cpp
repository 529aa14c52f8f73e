#include "Classes/net/VQDXMLDocumentParserPX.h"

#include "Classes/net/VQDAttributeNodePool.h"
#include "Classes/net/VQDPackedAttributes.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/XMLAttributeValue.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstring>
#include <mutex>

namespace {

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view withoutLeadingSpace(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view view(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

std::string_view view(const xmlChar* begin, const xmlChar* end) {
    return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)};
}

using AttributeText = VQDXMLDocumentParserPX::AttributeText;

// Into the string's own room when it fits. Names and values are short, and assign() takes the
// general path of a replacement, overlaps and all.
void copyText(std::string& to, std::string_view text) {
    to.clear();
    to.append(text.data(), text.size());
}

void assignName(std::string& name, std::string_view prefix, std::string_view localName) {
    if (prefix.empty()) {
        copyText(name, localName);
        return;
    }
    copyText(name, prefix);
    name += ':';
    name += localName;
}

// Declarations first, as attributes named by "xmlns"; names keep their prefixes, and of equal
// names the later one's value stays. libxml2's arrays: a prefix (or none) and a URI per
// declaration; a local name, prefix, URI, value and value end per attribute. Each name is
// measured once here, for both the size and the copy of its set.
void collectAttributeTexts(std::vector<AttributeText>& texts, int namespaceCount, const xmlChar** namespaces, int attributeCount,
                           const xmlChar** attributes) {
    texts.clear();
    for (int i = 0; i < namespaceCount; ++i) {
        const xmlChar* declared = namespaces[2 * i];
        if (declared)
            texts.push_back({"xmlns", view(declared), view(namespaces[2 * i + 1])});
        else
            texts.push_back({"", "xmlns", view(namespaces[2 * i + 1])});
    }
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        texts.push_back({view(attribute[1]), view(attribute[0]), view(attribute[3], attribute[4])});
    }
}

void fillAttributeMap(platform::Dictionary& map, VQDAttributeNodePool::Supply& nodes, const std::vector<AttributeText>& texts) {
    static const std::size_t kInlineRoom = std::string().capacity();
    for (const AttributeText& text : texts) {
        VQDAttributeNodePool::Node node = nodes.take(text.raw.size() > kInlineRoom);
        assignName(node.key(), text.prefix, text.localName);
        platform::assignXMLAttributeValue(node.mapped().mutableString(), text.raw);
        // Names often come in ascending order: then the end is the place, found without a search.
        const auto position = map.insert(map.end(), std::move(node));
        if (!node) continue;
        position->second.mutableString().swap(node.mapped().mutableString());
        nodes.putBack(std::move(node));
    }
}

// The same attributes packed into the parse's blocks, in document order (a later equal name wins
// when they are unpacked); none when they take more room than the blocks give.
const std::byte* packAttributes(VQDDataElementBlocks& blocks, const std::vector<AttributeText>& texts) {
    std::size_t size = VQDPackedAttributes::HeaderSize;
    for (const AttributeText& text : texts)
        size += VQDPackedAttributes::EntryOverhead + text.prefix.size() + 1 + text.localName.size() + text.raw.size();
    std::byte* room = blocks.makeBytes(size);
    if (!room) return nullptr;
    VQDPackedAttributes::Writer out(room);
    for (const AttributeText& text : texts) {
        out.beginKey();
        if (!text.prefix.empty()) {
            out.append(text.prefix);
            out.append(':');
        }
        out.append(text.localName);
        out.beginValue();
        // As assignXMLAttributeValue turns it back: "&#38;" is the one escaped sequence.
        constexpr std::string_view kEscaped = "&#38;";
        std::string_view raw = text.raw;
        for (std::size_t at; (at = raw.find(kEscaped)) != std::string_view::npos; raw.remove_prefix(at + kEscaped.size())) {
            out.append(raw.substr(0, at));
            out.append('&');
        }
        out.append(raw);
        out.endEntry();
    }
    return room;
}

// The texts libxml2 hands over for the predefined entity references.
const std::array<const xmlChar*, 5>& predefinedEntityTexts() {
    static const std::array<const xmlChar*, 5> texts = [] {
        std::array<const xmlChar*, 5> out{};
        const char* names[] = {"amp", "lt", "gt", "quot", "apos"};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = xmlGetPredefinedEntity(reinterpret_cast<const xmlChar*>(names[i]))->content;
        return out;
    }();
    return texts;
}

void initialiseLibxml() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        predefinedEntityTexts();
    });
}

} // namespace

// libxml2 calls these with the parser as its user data.
struct VQDXMLDocumentParserPX::Callbacks {
    static VQDXMLDocumentParserPX& self(void* context) { return *static_cast<VQDXMLDocumentParserPX*>(context); }

    static void startDocument(void* context) { self(context).startDocument(); }

    static void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int namespaceCount,
                             const xmlChar** namespaces, int attributeCount, int, const xmlChar** attributes) {
        VQDXMLDocumentParserPX& parser = self(context);
        if (parser.elementStack_.size() >= MaxDepth) return parser.failTooDeep();
        parser.startElement(localName, prefix, namespaceCount, namespaces, attributeCount, attributes);
    }

    static void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) { self(context).endElement(); }

    static void characters(void* context, const xmlChar* text, int length) { self(context).characters(text, length); }

    // Comments, processing instructions and CDATA sections add no text but end a piece.
    static void boundary(void* context) { self(context).endPiece(); }
    static void comment(void* context, const xmlChar*) { boundary(context); }
    static void instruction(void* context, const xmlChar*, const xmlChar*) { boundary(context); }
    static void cdata(void* context, const xmlChar*, int) { boundary(context); }

    // Only the predefined entities exist: declared ones are never expanded.
    static xmlEntityPtr entity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }

    static void error(void* context, xmlErrorPtr error) {
        // Namespace and validity complaints are not fatal; with namespaces off they do not matter.
        if (!error || error->level != XML_ERR_FATAL) return;
        std::string message = error->message ? error->message : "XML parse error";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        platform::Dictionary info{{"NSXMLParserErrorLineNumber", error->line},
                                  {"NSXMLParserErrorColumnNumber", error->int2},
                                  {"NSXMLParserErrorMessage", message}};
        self(context).fail(
            platform::Error(ErrorDomain, error->code, "line " + std::to_string(error->line) + ": " + message, std::move(info)));
    }

    static xmlSAXHandler handler() {
        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startDocument = startDocument;
        sax.startElementNs = startElement;
        sax.endElementNs = endElement;
        sax.characters = characters;
        sax.ignorableWhitespace = characters;
        sax.comment = comment;
        sax.processingInstruction = instruction;
        sax.cdataBlock = cdata; // without it libxml2 would report CDATA as characters
        sax.getEntity = entity;
        sax.serror = error;
        return sax;
    }
};

VQDXMLDocumentParserPX::VQDXMLDocumentParserPX(platform::Data xml, std::weak_ptr<Delegate> delegate)
    : xml_(std::move(xml)), delegate_(std::move(delegate)) {
    initialiseLibxml();
}

VQDXMLDocumentParserPX::VQDXMLDocumentParserPX(InputStream xmlStream, std::weak_ptr<Delegate> delegate)
    : xmlStream_(std::move(xmlStream)), delegate_(std::move(delegate)) {
    initialiseLibxml();
}

VQDXMLDocumentParserPX::~VQDXMLDocumentParserPX() {
    delegate_.reset();
    releaseContext();
}

std::shared_ptr<VQDXMLDocumentParserPX> VQDXMLDocumentParserPX::parserWithXML(platform::Data xml,
                                                                              std::weak_ptr<Delegate> delegate) {
    return std::make_shared<VQDXMLDocumentParserPX>(std::move(xml), std::move(delegate));
}

std::shared_ptr<VQDXMLDocumentParserPX> VQDXMLDocumentParserPX::parserWithXMLStream(InputStream xmlStream,
                                                                                    std::weak_ptr<Delegate> delegate) {
    return std::make_shared<VQDXMLDocumentParserPX>(std::move(xmlStream), std::move(delegate));
}

void VQDXMLDocumentParserPX::parse() {
    auto keepAlive = weak_from_this().lock(); // a delegate may drop its reference in a callback
    begin();
    while (feedNext()) {}
    end();
}

void VQDXMLDocumentParserPX::parseAsynchronously() {
    auto self = shared_from_this();
    begin();
    auto loop = platform::RunLoop::currentLoop();
    auto step = std::make_shared<std::function<void()>>();
    *step = [self, loop, step] {
        if (self->feedNext()) {
            loop->perform(*step);
            return;
        }
        self->end();
        *step = nullptr; // breaks the cycle through the captured step
    };
    loop->perform(*step);
}

void VQDXMLDocumentParserPX::abortParsing() {
    if (!parser_) return;
    aborted_ = true;
    xmlStopParser(parser_);
    fail(platform::Error(ErrorDomain, DelegateAbortedParseError, "parsing was aborted"));
}

void VQDXMLDocumentParserPX::begin() {
    releaseContext();
    xmlSAXHandler sax = Callbacks::handler();
    parser_ = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
    offset_ = 0;
    aborted_ = false;
    intake_ = Intake::Sniffing;
    held_.clear();
    blocks_ = VQDDataElementBlocks::create();
    nodes_.emplace();
    parseError_.reset();
    pieceOpen_ = false;
    if (!parser_) {
        fail(platform::Error(ErrorDomain, XML_ERR_NO_MEMORY, "cannot create the XML parser"));
        return;
    }
    xmlCtxtUseOptions(parser_, XML_PARSE_NONET);
}

bool VQDXMLDocumentParserPX::feedNext() {
    if (!parser_ || aborted_) return false;
    if (xml_) {
        std::size_t length = std::min(ChunkSize, xml_->size() - offset_);
        bool last = offset_ + length == xml_->size();
        feed(xml_->data() + offset_, length, last);
        offset_ += length;
        return !last;
    }
    platform::Data chunk = xmlStream_ ? xmlStream_() : platform::Data();
    feed(chunk.data(), chunk.size(), chunk.empty());
    return !chunk.empty();
}

namespace {

constexpr std::size_t kDeclarationLimit = 512;

// What the start of a document says about streaming it: nothing yet, or whether its bytes are
// UTF-8 (no declaration, or one that names UTF-8 or no encoding). Only the first
// kDeclarationLimit bytes decide, so the answer is the same however the bytes arrive; a
// declaration that does not close within them is held and parsed whole.
std::optional<bool> declaresUTF8(const std::uint8_t* start, std::size_t length, bool complete) {
    const std::string_view text(reinterpret_cast<const char*>(start), std::min(length, kDeclarationLimit));
    constexpr std::string_view kOpen = "<?xml";
    if (text.size() < kOpen.size() && kOpen.starts_with(text) && !complete) return std::nullopt;
    if (!text.starts_with(kOpen)) return true;
    const auto close = text.find("?>");
    if (close == std::string_view::npos) {
        if (text.size() < kDeclarationLimit && !complete) return std::nullopt;
        return false;
    }
    const std::string_view declaration = text.substr(0, close);
    const auto at = declaration.find("encoding");
    if (at == std::string_view::npos) return true;
    const auto quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos) return false;
    const auto end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string_view::npos) return false;
    std::string label(declaration.substr(quote + 1, end - quote - 1));
    for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return label == "UTF-8" || label == "UTF8";
}

} // namespace

void VQDXMLDocumentParserPX::feed(const std::uint8_t* bytes, std::size_t length, bool last) {
    // The first piece nearly always settles it, and then goes in without a copy.
    if (intake_ == Intake::Sniffing && held_.empty() && declaresUTF8(bytes, length, last) == true) intake_ = Intake::Streaming;
    if (intake_ == Intake::Streaming) return pass(bytes, length, last);
    held_.insert(held_.end(), bytes, bytes + length);
    if (intake_ == Intake::Sniffing) {
        const auto utf8 = declaresUTF8(held_.data(), held_.size(), last);
        if (!utf8) return;
        intake_ = *utf8 ? Intake::Streaming : Intake::Holding;
    }
    if (intake_ == Intake::Holding && !last) return;
    const platform::Data start = std::move(held_);
    held_.clear();
    pass(start.data(), start.size(), last);
}

void VQDXMLDocumentParserPX::pass(const std::uint8_t* bytes, std::size_t length, bool last) {
    // Streams may hand over more than libxml2 takes in one call.
    do {
        int part = static_cast<int>(std::min<std::size_t>(length, INT_MAX / 2));
        length -= static_cast<std::size_t>(part);
        xmlParseChunk(parser_, reinterpret_cast<const char*>(bytes), part, last && length == 0);
        bytes += part;
    } while (length > 0 && !aborted_);
}

void VQDXMLDocumentParserPX::end() {
    // libxml2 may stop on bytes its encoder cannot convert without a fatal error; a document
    // whose root never closed is then reported, not handed over as if it were whole.
    if (parser_ && !parseError_ && (!rootElement_ || !elementStack_.empty()))
        fail(platform::Error(ErrorDomain, XML_ERR_TAG_NOT_FINISHED,
                             "line " + std::to_string(xmlSAX2GetLineNumber(parser_)) +
                                 ": the document stopped before its root element closed"));
    releaseContext();
    // What a failed parse left open is of no use; finished elements keep their blocks alive. Text
    // of a piece that never ended was never added.
    dropPiece();
    flushText();
    if (text_.capacity() > ChunkSize) std::string().swap(text_); // one long text is not kept for the next parse
    elementStack_.clear();
    closedChildren_.clear();
    blocks_.reset();
    nodes_.reset();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (parseError_) delegate->XMLDocumentParserDidFailWithError(*this, *parseError_);
    if (auto still = delegate_.lock()) still->XMLDocumentParserDidEndParsing(*this);
}

void VQDXMLDocumentParserPX::releaseContext() {
    if (!parser_) return;
    xmlStopParser(parser_);
    if (parser_->myDoc) xmlFreeDoc(parser_->myDoc); // where libxml2 keeps declarations in SAX mode
    parser_->myDoc = nullptr;
    xmlFreeParserCtxt(parser_);
    parser_ = nullptr;
}

void VQDXMLDocumentParserPX::startDocument() {
    dropPiece();
    text_.clear();
    elementStack_.clear();
    closedChildren_.clear();
    rootElement_.reset();
    if (auto delegate = delegate_.lock()) delegate->XMLDocumentParserDidBeginParsing(*this);
}

void VQDXMLDocumentParserPX::startElement(const xmlChar* localName, const xmlChar* prefix, int namespaceCount,
                                          const xmlChar** namespaces, int attributeCount, const xmlChar** attributes) {
    endPiece();
    flushText();
    // The root stays with the parser after the parse, so does not hold the blocks.
    std::shared_ptr<VQDDataElement> element = elementStack_.empty() ? std::make_shared<VQDDataElement>() : blocks_->makeElement();
    assignName(element->name_, view(prefix), view(localName));
    if (namespaceCount > 0 || attributeCount > 0) {
        collectAttributeTexts(attributeTexts_, namespaceCount, namespaces, attributeCount, attributes);
        const std::byte* packed = elementStack_.empty() ? nullptr : packAttributes(*blocks_, attributeTexts_);
        if (packed)
            element->packedAttributes_.store(packed, std::memory_order_relaxed);
        else
            fillAttributeMap(element->attributesToFill(), *nodes_, attributeTexts_);
    }
    if (elementStack_.empty()) {
        rootElement_ = element;
        if (auto delegate = delegate_.lock())
            delegate->XMLDocumentParserDidFindRootElementName(*this, element->name(), element->attributes());
    }
    elementStack_.push_back({std::move(element), closedChildren_.size()});
}

void VQDXMLDocumentParserPX::endElement() {
    endPiece();
    if (elementStack_.empty()) return;
    flushText();
    OpenElement& open = elementStack_.back();
    if (closedChildren_.size() > open.firstChild) {
        const auto first = closedChildren_.begin() + static_cast<std::ptrdiff_t>(open.firstChild);
        VQDDataElement::Elements& children =
            open.element->innerElements_.emplace(std::make_move_iterator(first), std::make_move_iterator(closedChildren_.end()));
        closedChildren_.resize(open.firstChild);
        // Fresh children, linked to no one yet: each link is made in place from the parent's
        // reference, one count each, without a temporary link to copy from and drop.
        for (const auto& child : children) child->container_.emplace<std::weak_ptr<VQDDataElement>>(open.element);
    }
    if (elementStack_.size() == 2) {
        // Direct children of the root stay detached: they go to the delegate whole.
        if (auto delegate = delegate_.lock()) delegate->XMLDocumentParserDidParseTopLevelElement(*this, open.element);
    } else if (elementStack_.size() > 2) {
        closedChildren_.push_back(std::move(open.element));
    }
    elementStack_.pop_back();
}

void VQDXMLDocumentParserPX::characters(const unsigned char* text, int length) {
    std::string_view piece(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    // White space at the start of a piece is trimmed anyway, and with no piece open, white space
    // alone adds nothing whether it came from a reference or not: most runs between tags end here.
    if (!pieceOpen_ && withoutLeadingSpace(piece).empty()) return;
    if (!isReference(text)) {
        if (!pieceOpen_) {
            if (!openPiece()) return;
            piece = withoutLeadingSpace(piece);
        }
        text_.append(piece);
        return;
    }
    endPiece();
    piece = withoutLeadingSpace(piece);
    if (piece.empty() || !openPiece()) return;
    text_.append(piece);
    endPiece();
}

// A reference's text is a piece of its own: a predefined entity arrives as libxml2's own copy of
// its text, a character reference from a scratch buffer just after the input consumed "&#...;".
// Plain text either points into the input or was not preceded by a complete reference.
bool VQDXMLDocumentParserPX::isReference(const unsigned char* text) const {
    const xmlParserInputPtr input = parser_ ? parser_->input : nullptr;
    if (!input || !input->base || !input->cur) return false;
    if (text >= input->base && text < input->end) return false;
    for (const xmlChar* predefined : predefinedEntityTexts())
        if (text == predefined) return true;
    const xmlChar* p = input->cur;
    if (p - input->base < 4 || p[-1] != ';') return false;
    --p;
    const xmlChar* digitsEnd = p;
    while (p > input->base && digitsEnd - p < 12 && std::isxdigit(p[-1])) --p;
    if (p == digitsEnd) return false;
    if (p > input->base && (p[-1] == 'x' || p[-1] == 'X')) --p;
    return p - input->base >= 2 && p[-1] == '#' && p[-2] == '&';
}

bool VQDXMLDocumentParserPX::openPiece() {
    if (elementStack_.empty()) return false; // text outside the root adds nothing
    pieceStart_ = text_.size();
    pieceOpen_ = true;
    return true;
}

void VQDXMLDocumentParserPX::endPiece() {
    if (!pieceOpen_) return;
    pieceOpen_ = false;
    // A piece starts with no ASCII white space; here it loses that at its end too. The
    // Unicode-aware trim is needed only when a non-ASCII character is left at either end.
    std::string_view piece = std::string_view(text_).substr(pieceStart_);
    while (!piece.empty() && isAsciiSpace(piece.back())) piece.remove_suffix(1);
    if (!piece.empty() && static_cast<unsigned char>(piece.front()) < 0x80 && static_cast<unsigned char>(piece.back()) < 0x80) {
        text_.resize(pieceStart_ + piece.size());
        return;
    }
    std::optional<std::string> trimmed = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(piece);
    text_.resize(pieceStart_);
    if (trimmed) text_.append(*trimmed);
}

void VQDXMLDocumentParserPX::flushText() {
    if (text_.empty() || elementStack_.empty()) {
        text_.clear();
        return;
    }
    std::optional<std::string>& body = elementStack_.back().element->body_;
    if (body)
        body->append(text_);
    else
        body.emplace(text_); // of its final size: a text that grew in pieces would have moved as it grew
    text_.clear();
}

void VQDXMLDocumentParserPX::dropPiece() {
    if (!pieceOpen_) return;
    pieceOpen_ = false;
    text_.resize(pieceStart_);
}

void VQDXMLDocumentParserPX::failTooDeep() {
    const long line = xmlSAX2GetLineNumber(parser_);
    const std::string message = "elements nest deeper than " + std::to_string(MaxDepth) + " levels";
    fail(platform::Error(ErrorDomain, platform::XMLParser::TooDeepError, "line " + std::to_string(line) + ": " + message,
                         {{"NSXMLParserErrorLineNumber", line}, {"NSXMLParserErrorMessage", message}}));
    aborted_ = true; // nothing more goes in
    xmlStopParser(parser_);
}

void VQDXMLDocumentParserPX::fail(platform::Error error) {
    if (!parseError_) parseError_ = std::move(error);
}
