#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/XMLAttributes.h"
#include "platform/foundation/XMLParserDelegate.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlParserCtxt;

namespace platform {

// The event-driven XML parser on libxml2's SAX2 push parser. Input is untrusted: nothing is
// loaded from files or the network, a document type declaration is skipped (no declared entity
// is ever expanded) and only the five predefined entities exist, so a document can neither read
// files nor multiply itself in memory. Elements nested deeper than MaxDepth fail the parse, so a
// reader that follows the nesting needs no more. Parsing is synchronous on the caller's thread.
//
// The delegate is held weakly; a delegate set or exchanged takes over from the next event, so a
// delegate may replace itself in the middle of the document. Each callback runs with the delegate
// kept alive, and a delegate no one else holds any more hears nothing further.
class XMLParser {
public:
    static constexpr const char* ErrorDomain = "NSXMLParserErrorDomain";
    static constexpr long DelegateAbortedParseError = 512;
    static constexpr const char* ErrorLineNumberKey = "NSXMLParserErrorLineNumber";
    static constexpr const char* ErrorColumnNumberKey = "NSXMLParserErrorColumnNumber";
    static constexpr const char* ErrorMessageKey = "NSXMLParserErrorMessage";
    // Levels of elements, the root's included: libxml2's own limit for documents it reads whole
    // (its push parser has none).
    static constexpr std::size_t MaxDepth = 256;
    // The code of a parse that met deeper nesting, libxml2's for its own limit.
    static constexpr long TooDeepError = 1;

    // Each call gives the next bytes of the input; an empty result marks its end.
    using InputStream = std::function<Data()>;

    explicit XMLParser(Data data);
    explicit XMLParser(InputStream stream);
    ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    std::shared_ptr<XMLParserDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<XMLParserDelegate> delegate) {
        delegate_ = std::move(delegate);
        delegateChanged_ = true;
    }
    // Sets the delegate and hands back the one it replaces, neither held nor copied: for a
    // reader taking the parser for its subtree and giving it back, thousands of times a page.
    std::weak_ptr<XMLParserDelegate> exchangeDelegate(std::weak_ptr<XMLParserDelegate> delegate) {
        delegateChanged_ = true;
        return std::exchange(delegate_, std::move(delegate));
    }

    // Off by default: names keep their prefixes. On: the element name is the local name, with
    // its namespace and qualified name; declarations are not reported as attributes.
    bool shouldProcessNamespaces() const { return processNamespaces_; }
    void setShouldProcessNamespaces(bool process) { processNamespaces_ = process; }

    // Data input is handed to libxml2 in pieces of this size.
    std::size_t chunkSize() const { return chunkSize_; }
    void setChunkSize(std::size_t size) { chunkSize_ = size > 0 ? size : 1; }

    // Runs once over the whole input; true when the document was well formed and not aborted.
    [[nodiscard]] bool parse();
    // From a delegate callback: stops the parse, which then fails with DelegateAbortedParseError.
    void abortParsing();
    // From parserDidStartElement: the element's content is read past with no event and nothing
    // made for it, and the delegate next hears the element's own end. For a reader that knows
    // already what the element holds.
    void skipCurrentElement() { skipDepth_ = depth_; }

    const std::optional<Error>& parserError() const { return parserError_; }
    // Position of the event being reported (1-based), or of the error after a failure.
    long lineNumber() const;
    long columnNumber() const;
    // From a delegate callback: the input bytes read so far. A start is reported at the '>' or
    // "/>" that closes its tag, an end just past its tag: a reader may mark where its elements
    // lie in the input with it.
    std::size_t byteOffset() const;
    // The input of a parser made with Data; none for a stream.
    const Data* inputData() const { return data_ ? &*data_ : nullptr; }

private:
    struct Callbacks;

    void readInput();
    void feed(const std::uint8_t* bytes, std::size_t length, bool last);
    bool stopped() const { return parserError_.has_value(); }
    void fail(Error error);
    void failUnconvertible();
    void failUnsupportedEncoding();
    void failTooDeep();
    void startElement(const char* localName, const char* prefix, const char* uri, int namespaceCount, const char** namespaces,
                      int attributeCount, const char** attributes);
    void endElement(const char* localName, const char* prefix, const char* uri);
    void characters(std::string_view text);
    // The maps handed to the delegate are kept by the names of their attributes, in document
    // order: an element with the names of an earlier one (most are: a page repeats its kinds)
    // gets that map with its values overwritten in place, with no map node made or moved. libxml2
    // hands every name of a parse from one dictionary, one address per name, so a list of names
    // is found by hashing their addresses and told by comparing them; a name met at another
    // address only costs a map made anew.
    struct AttributeSet {
        Dictionary map;
        std::vector<const char*> prefixes, names; // as given, in document order
        std::vector<std::string*> values;         // each one's text in the map
        std::uint64_t lastUse = 0;
    };
    // Two places a list of names may be kept in, the one used longer ago given up for a new list.
    static constexpr std::size_t kAttributeSets = 64;
    const Dictionary& attributesFor(int attributeCount, const char** attributes);
    // The element being started, as libxml2 hands it over for the one callback; its namespace
    // declarations only where they are reported as attributes.
    struct Element {
        int namespaceCount = 0;
        const char** namespaces = nullptr;
        int attributeCount = 0;
        const char** attributes = nullptr;
    };
    // Its attributes as views of libxml2's buffer, or of spelled_ where a name is prefixed or a
    // value had an escape to turn back.
    std::span<const XMLAttribute> attributeViews();
    static const Dictionary& elementMap(void* context);
    // An unprefixed attribute name, its length measured once per address (see names_).
    std::string_view attributeName(const char* name) {
        NameLength& entry = nameLengths_[(reinterpret_cast<std::uintptr_t>(name) >> 3) % kNameLengths];
        if (entry.name != name) entry = {name, std::char_traits<char>::length(name)};
        return {name, entry.length};
    }
    Dictionary& rebuiltAttributes(AttributeSet& set, int namespaceCount, const char** namespaces, int attributeCount,
                                  const char** attributes);
    const std::string& assignName(const char* localName, const char* prefix);
    // The delegate for the next event: the held one unless it changed or its owners let it go.
    XMLParserDelegate* currentDelegate() {
        if (!delegateChanged_ && !(held_ && held_.use_count() == 1)) return held_.get();
        return refreshedDelegate();
    }
    XMLParserDelegate* refreshedDelegate();
    void releaseHeldDelegate();

    std::optional<Data> data_;
    InputStream stream_;
    std::weak_ptr<XMLParserDelegate> delegate_;
    // The delegate is locked once per change, not once per event: while the parse holds it, a
    // delegate whose other owners are all gone counts as gone. Released when the parse ends.
    std::shared_ptr<XMLParserDelegate> held_;
    bool delegateChanged_ = true;
    bool processNamespaces_ = false;
    std::size_t chunkSize_ = 64 * 1024;
    bool started_ = false;
    _xmlParserCtxt* context_ = nullptr;
    std::optional<Error> parserError_;
    long lastLine_ = 0;
    long lastColumn_ = 0;
    bool reported_ = false;
    std::size_t depth_ = 0;     // open elements
    std::size_t skipDepth_ = 0; // the depth of the element being read past, 0 when none
    std::array<std::unique_ptr<AttributeSet>, kAttributeSets> attributeSets_;
    std::uint64_t attributeSetUses_ = 0;
    const Dictionary noAttributes_;
    AttributeSet declaredAttributes_; // an element declaring namespaces, which are kept apart
    Element element_;
    std::vector<XMLAttribute> views_;
    std::vector<std::string> spelled_;
    // Names as the delegate gets them, by the addresses libxml2 gives their parts: those come from
    // the parse's dictionary, so one address is one name for the one parse a parser runs.
    struct Name {
        const char* localName = nullptr;
        const char* prefix = nullptr;
        std::string name;
    };
    static constexpr std::size_t kNames = 64;
    std::array<Name, kNames> names_;
    struct NameLength {
        const char* name = nullptr;
        std::size_t length = 0;
    };
    static constexpr std::size_t kNameLengths = 256;
    std::array<NameLength, kNameLengths> nameLengths_;
};

} // namespace platform
