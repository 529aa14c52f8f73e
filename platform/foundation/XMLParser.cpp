#include "platform/foundation/XMLParser.h"

#include "platform/foundation/XMLAttributeValue.h"
#include "platform/foundation/XMLAttributes.h"

#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <string_view>

namespace platform {

namespace {

std::string_view view(const char* text) { return text ? text : ""; }

std::string prefixed(const char* localName, const char* prefix) {
    std::string name;
    if (prefix) {
        name = prefix;
        name += ':';
    }
    name += view(localName);
    return name;
}

constexpr std::size_t kUndecided = static_cast<std::size_t>(-1);

// Where the declaration (or another processing instruction) opening the document ends, past its
// "?>" as libxml2 finds it; 0 when the document opens otherwise, kUndecided while bytes to come
// could still tell. The "?>" is looked for from `from` on (bytes before it were searched).
std::size_t declarationEnd(std::span<const std::uint8_t> bytes, bool ended, std::size_t from) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF", kOpening = "<?xml";
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ended && text.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(text)) return kUndecided;
    const std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const std::string_view head = text.substr(at, kOpening.size());
    if (!kOpening.starts_with(head)) return 0;
    const std::size_t close = head.size() < kOpening.size() ? std::string_view::npos : text.find("?>", std::max(at, from));
    if (close == std::string_view::npos) return ended ? 0 : kUndecided;
    return close + 2;
}

// libxml2 converts every piece pushed to it as if no more followed. iconv and libxml2's own
// converters keep a character cut at a piece's end for the next; an ICU converter drops it (and
// resets its shift state), so the document would read differently wherever it was cut.
bool convertsEachPieceAlone(const xmlParserCtxt* context) {
#ifdef LIBXML_ICU_ENABLED
    const xmlParserInputBuffer* buffer = context && context->input ? context->input->buf : nullptr;
    return buffer && buffer->encoder && buffer->encoder->uconv_in;
#else
    (void)context;
    return false;
#endif
}

void initialiseLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

} // namespace

// libxml2 calls these with the parser as its user data.
struct XMLParser::Callbacks {
    static XMLParser& self(void* context) { return *static_cast<XMLParser*>(context); }
    static const char* text(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

    static void startDocument(void* context) {
        XMLParser& parser = self(context);
        if (parser.stopped()) return;
        if (XMLParserDelegate* delegate = parser.currentDelegate()) delegate->parserDidStartDocument(parser);
    }

    static void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount, int,
                             const xmlChar** attributes) {
        self(context).startElement(text(localName), text(prefix), text(uri), namespaceCount,
                                   reinterpret_cast<const char**>(namespaces), attributeCount,
                                   reinterpret_cast<const char**>(attributes));
    }

    static void endElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
        self(context).endElement(text(localName), text(prefix), text(uri));
    }

    static void characters(void* context, const xmlChar* chars, int length) {
        self(context).characters({text(chars), static_cast<std::size_t>(length)});
    }

    // CDATA is text to the delegate.
    static void cdata(void* context, const xmlChar* chars, int length) { characters(context, chars, length); }

    // Only the predefined entities exist: declared ones are never expanded.
    static xmlEntityPtr entity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }

    static void error(void* context, xmlErrorPtr error) {
        // Namespace and validity complaints are not fatal, and libxml2 goes on after them.
        if (!error || error->level != XML_ERR_FATAL) return;
        std::string message = error->message ? error->message : "XML parse error";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        XMLParser& parser = self(context);
        parser.lastLine_ = error->line;
        parser.lastColumn_ = error->int2;
        Dictionary info{{ErrorLineNumberKey, static_cast<long>(error->line)},
                        {ErrorColumnNumberKey, static_cast<long>(error->int2)},
                        {ErrorMessageKey, message}};
        parser.fail(Error(ErrorDomain, error->code,
                          "line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ": " + message,
                          std::move(info)));
    }

    // Bytes that do not convert from the document's encoding are reported without the parser's
    // context, so the handler above never hears of them; libxml2 then goes on with what it
    // converted, or halts. Either way the document is not what was sent.
    static void conversionError(void* context, xmlErrorPtr error) {
        if (!error) return;
        if (error->domain == XML_FROM_I18N || (error->domain == XML_FROM_IO && error->code == XML_IO_ENCODER))
            self(context).failUnconvertible();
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
        sax.cdataBlock = cdata;
        sax.getEntity = entity;
        sax.serror = error;
        // No internal or external subset handlers: declarations are read past and dropped.
        return sax;
    }
};

XMLParser::XMLParser(Data data) : data_(std::move(data)) { initialiseLibxml(); }

XMLParser::XMLParser(InputStream stream) : stream_(std::move(stream)) { initialiseLibxml(); }

XMLParser::~XMLParser() {
    if (context_) {
        if (context_->myDoc) xmlFreeDoc(context_->myDoc);
        xmlFreeParserCtxt(context_);
    }
}

bool XMLParser::parse() {
    if (started_) return !parserError_;
    started_ = true;
    depth_ = 0;
    xmlSAXHandler sax = Callbacks::handler();
    context_ = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
    if (!context_) {
        fail(Error(ErrorDomain, XML_ERR_NO_MEMORY, "cannot create the XML parser"));
    } else {
        xmlCtxtUseOptions(context_, XML_PARSE_NONET);
        // This thread's handler for errors raised without a context, put back afterwards (a
        // delegate may parse another document from inside a callback).
        const xmlStructuredErrorFunc previousHandler = xmlStructuredError;
        void* const previousContext = xmlStructuredErrorContext;
        xmlSetStructuredErrorFunc(this, &Callbacks::conversionError);
        readInput();
        xmlSetStructuredErrorFunc(previousContext, previousHandler);
        lastLine_ = context_->input ? context_->input->line : lastLine_;
        lastColumn_ = context_->input ? context_->input->col : lastColumn_;
        if (context_->myDoc) xmlFreeDoc(context_->myDoc); // where libxml2 keeps declarations in SAX mode
        context_->myDoc = nullptr;
        xmlFreeParserCtxt(context_);
        context_ = nullptr;
    }
    releaseHeldDelegate();
    auto delegate = delegate_.lock();
    if (parserError_) {
        if (delegate && !reported_) delegate->parserParseErrorOccurred(*this, *parserError_);
        reported_ = true;
        return false;
    }
    if (delegate) delegate->parserDidEndDocument(*this);
    return true;
}

std::size_t XMLParser::byteOffset() const {
    const long consumed = context_ ? xmlByteConsumed(context_) : 0;
    return consumed > 0 ? static_cast<std::size_t>(consumed) : 0;
}

void XMLParser::readInput() {
    // Data is there whole; a stream is held back only until its declaration is complete.
    Data held;
    std::span<const std::uint8_t> read;
    bool ended = data_.has_value();
    if (data_) read = *data_;
    std::size_t declaration;
    std::size_t searched = 0;
    while ((declaration = declarationEnd(read, ended, searched)) == kUndecided) {
        searched = held.empty() ? 0 : held.size() - 1;
        Data piece = stream_ ? stream_() : Data();
        ended = piece.empty();
        held.insert(held.end(), piece.begin(), piece.end());
        read = held;
    }
    // The declaration is a piece of its own, so the converter it names starts on the bytes after
    // it however the input is cut; one that cannot take them in pieces gets them in one.
    bool last = false;
    bool whole = false;
    if (declaration > 0) {
        last = ended && declaration == read.size();
        feed(read.data(), declaration, last);
        read = read.subspan(declaration);
        whole = !stopped() && convertsEachPieceAlone(context_);
    }
    if (whole && !ended) {
        Data rest(read.begin(), read.end());
        for (Data piece; !(piece = stream_()).empty();) rest.insert(rest.end(), piece.begin(), piece.end());
        held = std::move(rest);
        read = held;
        ended = true;
    }
    const std::size_t pieceSize = whole ? read.size() : chunkSize_;
    while (!last && !stopped()) {
        const std::size_t length = std::min(pieceSize, read.size());
        last = ended && length == read.size();
        if (!last && length == 0) break; // the rest is still in the stream
        feed(read.data(), length, last);
        read = read.subspan(length);
    }
    while (!last && !stopped()) {
        Data piece = stream_ ? stream_() : Data();
        last = piece.empty();
        feed(piece.data(), piece.size(), last);
    }
    // Named past a declaration not read on its own (after an encoding sniffed from the first
    // bytes), such a converter has had the input in whatever pieces it came.
    if (!whole && !stopped() && convertsEachPieceAlone(context_)) failUnsupportedEncoding();
}

void XMLParser::feed(const std::uint8_t* bytes, std::size_t length, bool last) {
    // Input may come in larger pieces than libxml2 takes in one call.
    do {
        int part = static_cast<int>(std::min<std::size_t>(length, INT_MAX / 2));
        length -= static_cast<std::size_t>(part);
        xmlParseChunk(context_, reinterpret_cast<const char*>(bytes), part, last && length == 0);
        // A halt without an error event: the events so far must not pass as a whole document.
        if (context_->disableSAX && !stopped()) failUnconvertible();
        bytes += part;
    } while (length > 0 && !stopped());
    if (stopped() && !reported_) {
        reported_ = true;
        releaseHeldDelegate();
        if (auto delegate = delegate_.lock()) delegate->parserParseErrorOccurred(*this, *parserError_);
    }
}

void XMLParser::abortParsing() {
    if (!context_ || stopped()) return;
    lastLine_ = lineNumber();
    lastColumn_ = columnNumber();
    fail(Error(ErrorDomain, DelegateAbortedParseError, "parsing was aborted",
               {{ErrorLineNumberKey, lastLine_}, {ErrorColumnNumberKey, lastColumn_}}));
    xmlStopParser(context_);
}

long XMLParser::lineNumber() const {
    if (context_ && !stopped() && context_->input) return context_->input->line;
    return lastLine_;
}

long XMLParser::columnNumber() const {
    if (context_ && !stopped() && context_->input) return context_->input->col;
    return lastColumn_;
}

void XMLParser::failUnconvertible() {
    if (stopped()) return;
    lastLine_ = context_ && context_->input ? context_->input->line : lastLine_;
    lastColumn_ = context_ && context_->input ? context_->input->col : lastColumn_;
    fail(Error(ErrorDomain, XML_ERR_INVALID_ENCODING, "the document's bytes do not match its encoding",
               {{ErrorLineNumberKey, lastLine_}, {ErrorColumnNumberKey, lastColumn_}}));
}

void XMLParser::failUnsupportedEncoding() {
    lastLine_ = context_->input ? context_->input->line : lastLine_;
    lastColumn_ = context_->input ? context_->input->col : lastColumn_;
    fail(Error(ErrorDomain, XML_ERR_UNSUPPORTED_ENCODING, "the document's encoding cannot be read in pieces",
               {{ErrorLineNumberKey, lastLine_}, {ErrorColumnNumberKey, lastColumn_}}));
}

void XMLParser::failTooDeep() {
    lastLine_ = lineNumber();
    lastColumn_ = columnNumber();
    const std::string message = "elements nest deeper than " + std::to_string(MaxDepth) + " levels";
    fail(Error(ErrorDomain, TooDeepError,
               "line " + std::to_string(lastLine_) + ", column " + std::to_string(lastColumn_) + ": " + message,
               {{ErrorLineNumberKey, lastLine_}, {ErrorColumnNumberKey, lastColumn_}, {ErrorMessageKey, message}}));
    xmlStopParser(context_);
}

void XMLParser::fail(Error error) {
    if (!parserError_) parserError_ = std::move(error);
}

void XMLParser::startElement(const char* localName, const char* prefix, const char* uri, int namespaceCount,
                             const char** namespaces, int attributeCount, const char** attributes) {
    if (stopped()) return;
    if (++depth_ > MaxDepth) return failTooDeep();
    if (skipDepth_ != 0) return;
    XMLParserDelegate* delegate = currentDelegate();
    if (!delegate) return;
    element_ = {processNamespaces_ ? 0 : namespaceCount, namespaces, attributeCount, attributes};
    const XMLAttributes list(attributeViews(), &XMLParser::elementMap, this);
    if (processNamespaces_) {
        std::optional<std::string> space;
        if (uri) space = uri;
        delegate->parserDidStartElement(*this, localName, space, prefixed(localName, prefix), list);
    } else {
        delegate->parserDidStartElement(*this, assignName(localName, prefix), std::nullopt, std::nullopt, list);
    }
}

std::span<const XMLAttribute> XMLParser::attributeViews() {
    const Element element = element_;
    const std::size_t declared = element.namespaceCount > 0 ? static_cast<std::size_t>(element.namespaceCount) : 0;
    const std::size_t count = element.attributeCount > 0 ? static_cast<std::size_t>(element.attributeCount) : 0;
    if (declared + count == 0) return {};
    // Both only grow. The strings before any view of them is taken: a string moved may move its
    // characters.
    if (views_.size() < declared + count) views_.resize(declared + count);
    if (spelled_.size() < declared + 2 * count) spelled_.resize(declared + 2 * count);
    XMLAttribute* const views = views_.data();
    std::string* spelled = spelled_.data();
    auto prefixedName = [&spelled](const char* name, const char* prefix) -> std::string_view {
        std::string& text = *spelled++;
        text.assign(prefix).append(1, ':').append(view(name));
        return text;
    };
    XMLAttribute* out = views;
    for (std::size_t i = 0; i < declared; ++i, ++out) {
        const char* name = element.namespaces[2 * i];
        *out = {name ? prefixedName(name, "xmlns") : std::string_view("xmlns"), view(element.namespaces[2 * i + 1])};
    }
    // local name, prefix, URI, value, value end
    for (const char **attribute = element.attributes, **end = attribute + 5 * count; attribute != end; attribute += 5, ++out) {
        const std::string_view raw(attribute[3], static_cast<std::size_t>(attribute[4] - attribute[3]));
        out->name = attribute[1] ? prefixedName(attribute[0], attribute[1]) : attributeName(attribute[0]);
        if (raw.empty() || !std::memchr(raw.data(), '&', raw.size())) {
            out->value = raw;
            continue;
        }
        std::string& text = *spelled++;
        assignXMLAttributeValue(text, raw);
        out->value = text;
    }
    return {views, declared + count};
}

const Dictionary& XMLParser::elementMap(void* context) {
    XMLParser& parser = *static_cast<XMLParser*>(context);
    const Element& element = parser.element_;
    if (element.namespaceCount > 0)
        return parser.rebuiltAttributes(parser.declaredAttributes_, element.namespaceCount, element.namespaces,
                                        element.attributeCount, element.attributes);
    return parser.attributesFor(element.attributeCount, element.attributes);
}

const Dictionary& XMLParser::attributesFor(int attributeCount, const char** attributes) {
    if (attributeCount <= 0) return noAttributes_;
    const std::size_t count = static_cast<std::size_t>(attributeCount);
    // local name, prefix, URI, value, value end
    auto name = [attributes](std::size_t i) { return attributes[5 * i]; };
    auto prefix = [attributes](std::size_t i) { return attributes[5 * i + 1]; };
    std::uintptr_t hash = count;
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(name(i)) ^ (reinterpret_cast<std::uintptr_t>(prefix(i)) << 1)) *
               0x9E3779B97F4A7C15ull;
    const std::size_t first = (hash >> 32) & (kAttributeSets - 2);
    ++attributeSetUses_;
    for (std::size_t index : {first, first + 1}) {
        AttributeSet* set = attributeSets_[index].get();
        if (!set || set->names.size() != count) continue;
        bool same = true;
        for (std::size_t i = 0; i < count && same; ++i) same = set->names[i] == name(i) && set->prefixes[i] == prefix(i);
        if (!same) continue;
        for (std::size_t i = 0; i < count; ++i) {
            const char** attribute = attributes + 5 * i;
            assignXMLAttributeValue(*set->values[i], {attribute[3], static_cast<std::size_t>(attribute[4] - attribute[3])});
        }
        set->lastUse = attributeSetUses_;
        return set->map;
    }
    std::size_t index = first;
    if (attributeSets_[first] &&
        (!attributeSets_[first + 1] || attributeSets_[first + 1]->lastUse < attributeSets_[first]->lastUse))
        index = first + 1;
    if (!attributeSets_[index]) attributeSets_[index] = std::make_unique<AttributeSet>();
    attributeSets_[index]->lastUse = attributeSetUses_;
    return rebuiltAttributes(*attributeSets_[index], 0, nullptr, attributeCount, attributes);
}

Dictionary& XMLParser::rebuiltAttributes(AttributeSet& set, int namespaceCount, const char** namespaces, int attributeCount,
                                         const char** attributes) {
    set.map.clear();
    set.prefixes.clear();
    set.names.clear();
    set.values.clear();
    for (int i = 0; i < namespaceCount; ++i) {
        const char* declared = namespaces[2 * i];
        set.map[declared ? prefixed(declared, "xmlns") : std::string("xmlns")] = std::string(view(namespaces[2 * i + 1]));
    }
    for (int i = 0; i < attributeCount; ++i) {
        const char** attribute = attributes + 5 * i;
        // A later equal name wins.
        std::string& value = set.map[prefixed(attribute[0], attribute[1])].mutableString();
        assignXMLAttributeValue(value, {attribute[3], static_cast<std::size_t>(attribute[4] - attribute[3])});
        set.names.push_back(attribute[0]);
        set.prefixes.push_back(attribute[1]);
        set.values.push_back(&value);
    }
    return set.map;
}

const std::string& XMLParser::assignName(const char* localName, const char* prefix) {
    Name& entry = names_[(reinterpret_cast<std::uintptr_t>(localName) >> 3) % kNames];
    if (entry.localName == localName && entry.prefix == prefix && localName) return entry.name;
    entry.localName = localName;
    entry.prefix = prefix;
    entry.name.clear();
    if (prefix) {
        entry.name += prefix;
        entry.name += ':';
    }
    entry.name += view(localName);
    return entry.name;
}

XMLParserDelegate* XMLParser::refreshedDelegate() {
    // Called between callbacks only, so letting the held one go never ends a running callback.
    if (held_ && held_.use_count() == 1) releaseHeldDelegate(); // its owners let it go
    if (delegateChanged_) {
        held_ = delegate_.lock();
        delegateChanged_ = false;
    }
    return held_.get();
}

void XMLParser::releaseHeldDelegate() {
    held_.reset();
    delegateChanged_ = true;
}

void XMLParser::endElement(const char* localName, const char* prefix, const char* uri) {
    if (stopped()) return;
    if (skipDepth_ != 0) {
        if (depth_-- > skipDepth_) return;
        skipDepth_ = 0;
    } else {
        --depth_;
    }
    XMLParserDelegate* delegate = currentDelegate();
    if (!delegate) return;
    if (processNamespaces_) {
        std::optional<std::string> space;
        if (uri) space = uri;
        delegate->parserDidEndElement(*this, localName, space, prefixed(localName, prefix));
    } else {
        delegate->parserDidEndElement(*this, assignName(localName, prefix), std::nullopt, std::nullopt);
    }
}

void XMLParser::characters(std::string_view text) {
    if (stopped() || text.empty() || skipDepth_ != 0) return;
    if (XMLParserDelegate* delegate = currentDelegate()) delegate->parserFoundCharacters(*this, text);
}

} // namespace platform
