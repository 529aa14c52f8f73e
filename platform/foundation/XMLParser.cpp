#include "platform/foundation/XMLParser.h"

#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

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

// Without entity replacement libxml2 hands an ampersand in an attribute value over as "&#38;"
// (a literal ampersand cannot occur there), so that is the one sequence to turn back.
void assignAttributeValue(std::string& value, std::string_view raw) {
    constexpr std::string_view kEscaped = "&#38;";
    value.clear();
    std::size_t from = 0;
    for (std::size_t at; (at = raw.find(kEscaped, from)) != std::string_view::npos; from = at + kEscaped.size()) {
        value.append(raw.substr(from, at - from));
        value += '&';
    }
    value.append(raw.substr(from));
}

bool sameName(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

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
        if (auto delegate = parser.delegate()) delegate->parserDidStartDocument(parser);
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
        if (data_) {
            std::size_t offset = 0;
            do {
                std::size_t length = std::min(chunkSize_, data_->size() - offset);
                bool last = offset + length == data_->size();
                feed(data_->data() + offset, length, last);
                offset += length;
                if (last) break;
            } while (!stopped());
        } else {
            while (!stopped()) {
                Data chunk = stream_ ? stream_() : Data();
                feed(chunk.data(), chunk.size(), chunk.empty());
                if (chunk.empty()) break;
            }
        }
        xmlSetStructuredErrorFunc(previousContext, previousHandler);
        lastLine_ = context_->input ? context_->input->line : lastLine_;
        lastColumn_ = context_->input ? context_->input->col : lastColumn_;
        if (context_->myDoc) xmlFreeDoc(context_->myDoc); // where libxml2 keeps declarations in SAX mode
        context_->myDoc = nullptr;
        xmlFreeParserCtxt(context_);
        context_ = nullptr;
    }
    auto delegate = delegate_.lock();
    if (parserError_) {
        if (delegate && !reported_) delegate->parserParseErrorOccurred(*this, *parserError_);
        reported_ = true;
        return false;
    }
    if (delegate) delegate->parserDidEndDocument(*this);
    return true;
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
    const Dictionary& map = !processNamespaces_ && namespaceCount > 0
                                ? rebuiltAttributes(declaredAttributes_, namespaceCount, namespaces, attributeCount, attributes)
                                : attributesFor(attributeCount, attributes);
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (processNamespaces_) {
        std::optional<std::string> space;
        if (uri) space = uri;
        delegate->parserDidStartElement(*this, localName, space, prefixed(localName, prefix), map);
    } else {
        delegate->parserDidStartElement(*this, assignName(localName, prefix), std::nullopt, std::nullopt, map);
    }
}

Dictionary& XMLParser::attributesFor(int attributeCount, const char** attributes) {
    const std::size_t count = static_cast<std::size_t>(attributeCount);
    const std::size_t sets = attributeSets_.size();
    // Kinds of elements tend to follow each other in the same order: the search starts after
    // the last set used.
    for (std::size_t tried = 0; tried < sets; ++tried) {
        const std::size_t index = (lastAttributeSet_ + 1 + tried) % sets;
        AttributeSet& set = *attributeSets_[index];
        if (set.names.size() != count) continue;
        bool same = true;
        for (std::size_t i = 0; i < count && same; ++i) {
            const char** attribute = attributes + 5 * i; // local name, prefix, URI, value, value end
            same = sameName(set.names[i], attribute[0]) && sameName(set.prefixes[i], attribute[1]);
        }
        if (!same) continue;
        for (std::size_t i = 0; i < count; ++i) {
            const char** attribute = attributes + 5 * i;
            assignAttributeValue(set.values[i]->mutableString(),
                                 {attribute[3], static_cast<std::size_t>(attribute[4] - attribute[3])});
        }
        lastAttributeSet_ = index;
        return set.map;
    }
    std::size_t index = sets;
    if (sets < kAttributeSets) {
        attributeSets_.push_back(std::make_unique<AttributeSet>());
    } else {
        index = nextAttributeSet_;
        nextAttributeSet_ = (nextAttributeSet_ + 1) % kAttributeSets;
    }
    lastAttributeSet_ = index;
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
        Value& value = set.map[prefixed(attribute[0], attribute[1])];
        assignAttributeValue(value.mutableString(), {attribute[3], static_cast<std::size_t>(attribute[4] - attribute[3])});
        set.names.push_back(attribute[0]);
        set.prefixes.push_back(attribute[1]);
        set.values.push_back(&value);
    }
    return set.map;
}

const std::string& XMLParser::assignName(const char* localName, const char* prefix) {
    name_.clear();
    if (prefix) {
        name_ += prefix;
        name_ += ':';
    }
    name_ += view(localName);
    return name_;
}

void XMLParser::endElement(const char* localName, const char* prefix, const char* uri) {
    if (stopped()) return;
    --depth_;
    auto delegate = delegate_.lock();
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
    if (stopped() || text.empty()) return;
    if (auto delegate = delegate_.lock()) delegate->parserFoundCharacters(*this, text);
}

} // namespace platform
