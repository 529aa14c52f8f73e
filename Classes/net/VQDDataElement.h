#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Value.h"

#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class VQDDataDocument;

// One element of the generic XML tree: a name, attributes, an optional body text and child
// elements in document order. Children are owned by their parent's list; the link back to the
// parent (or, for a root, to its document) never owns, so it reads as empty once that is gone.
//
// Absent and empty differ in storage (an element made with the plain constructor has no child
// list at all), but every test of content treats an empty body, map or list as absent.
//
// Reading is safe from several threads at once; changes need the usual exclusion.
class VQDDataElement : public platform::Archivable, public std::enable_shared_from_this<VQDDataElement> {
public:
    using Elements = std::vector<std::shared_ptr<VQDDataElement>>;
    using Container = std::variant<std::monostate, std::weak_ptr<VQDDataElement>, std::weak_ptr<VQDDataDocument>>;

    static constexpr std::size_t NotFound = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());

    // String encoding identifiers of the platform.
    static constexpr unsigned ASCIIStringEncoding = 1;
    static constexpr unsigned UTF8StringEncoding = 4;
    static constexpr unsigned ISOLatin1StringEncoding = 5;

    // Every field absent, the child list included. Defined out of line: a parse makes tens of
    // thousands, and an inline default would have each zeroed before it is constructed.
    VQDDataElement();
    // Frees the elements below without recursion, however deep the tree.
    ~VQDDataElement() override;
    VQDDataElement(const VQDDataElement&) = delete;
    VQDDataElement& operator=(const VQDDataElement&) = delete;

    // The children are shared, not copied, and get the new element as their container.
    static std::shared_ptr<VQDDataElement> dataElementWithName(std::string name, std::optional<platform::Dictionary> attributes,
                                                               std::optional<std::string> body, std::optional<Elements> elements);
    static std::shared_ptr<VQDDataElement> dataElementWithName(std::string name, std::optional<platform::Dictionary> attributes);
    static std::shared_ptr<VQDDataElement> dataElementWithName(std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::optional<platform::Dictionary>& attributes() const {
        if (packedAttributes_.load(std::memory_order_acquire)) unpackAttributes();
        return attributes_ ? *attributes_ : noAttributes_;
    }
    void setAttributes(std::optional<platform::Dictionary> attributes);
    // An absent value removes the key; a map is made on the first value stored.
    void setAttribute(std::optional<platform::Value> value, const std::string& key);

    const std::optional<std::string>& body() const { return body_; }
    void setBody(std::optional<std::string> body) { body_ = std::move(body); }
    // Appends to the body, starting one when there is none.
    void appendToBody(std::string_view text);

    const Container& container() const { return container_; }
    void setContainer(Container container) { container_ = std::move(container); }
    std::shared_ptr<VQDDataElement> containerElement() const;
    std::shared_ptr<VQDDataDocument> containerDocument() const;

    // The child list as stored; the setter fixes no back links.
    const std::optional<Elements>& innerElements() const { return innerElements_; }
    void setInnerElements(std::optional<Elements> elements) { innerElements_ = std::move(elements); }

    // The children (empty when there is no list). Replacing them detaches the old children and
    // attaches the new ones; an element taken from another parent stays in that parent's list.
    const Elements& elements() const { return innerElements_ ? *innerElements_ : noElements_; }
    void setElements(std::optional<Elements> elements);

    // The to-many accessors every change of the child list goes through; indexes must be in range.
    std::size_t countOfElements() const;
    std::shared_ptr<VQDDataElement> objectInElementsAtIndex(std::size_t index) const;
    void insertObjectInElementsAtIndex(std::shared_ptr<VQDDataElement> element, std::size_t index);
    void removeObjectFromElementsAtIndex(std::size_t index);
    // Appending through the list proxy: an insertion at the end.
    void addElement(std::shared_ptr<VQDDataElement> element);

    // Direct children only, exact name match. NotFound when nothing matches.
    std::size_t indexOfFirstElementWithName(const std::optional<std::string>& name) const;
    std::vector<std::size_t> indexesOfElementsWithName(const std::optional<std::string>& name) const;

    bool isRoot() const;
    bool isLeaf() const;
    std::size_t depth() const;
    std::shared_ptr<VQDDataElement> rootElement();
    std::shared_ptr<VQDDataDocument> document();

    // XML text. Indentation follows the element's depth in its whole tree.
    std::string xmlStringRepresentationWithLineBreaks(bool lineBreaks, std::string_view indentComponent, bool xmlEncode) const;
    std::string xmlStringRepresentationWithLineBreaksSpacedIndent(bool lineBreaks, unsigned width, bool xmlEncode) const;
    std::string xmlStringRepresentation() const;
    // Compact, escaped; absent when the text has no form in that encoding.
    std::optional<platform::Data> xmlDataRepresentationWithEncoding(unsigned encoding) const;

    // The multi-line debugging dump.
    std::string stringRepresentationWithIndentComponent(std::string_view indentComponent) const;
    std::string stringRepresentation() const;
    std::string stringRepresentationWithTabbedIndent() const;
    std::string stringRepresentationWithSpacedIndent(unsigned width) const;
    std::string description() const { return stringRepresentation(); }

    std::string indentStringWithIndentComponent(std::string_view indentComponent) const;
    static std::string spaceIndentComponentWithWidth(unsigned width);
    static std::string tabIndentComponent() { return "\t"; }

    // Bytes of text in the given encoding; absent when a character has no form in it.
    static std::optional<platform::Data> encodedText(const std::string& text, unsigned encoding);

    std::string className() const override { return "VQDDataElement"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    // The parser fills fresh elements in place, without the setters' temporaries and checks.
    friend class VQDXMLDocumentParserPX;

    bool hasContent() const;
    // A fresh, empty map in place of any other.
    platform::Dictionary& attributesToFill();
    // Makes the map of the packed attributes, once whichever thread reads first.
    void unpackAttributes() const;
    void writeXML(std::string& out, bool lineBreaks, std::string_view indentComponent, bool xmlEncode) const;
    void writeDump(std::string& out, std::string_view indentComponent) const;

    static const Elements noElements_;
    static const std::optional<platform::Dictionary> noAttributes_;

    // What a walk over the tree reads of each element sits together, on one cache line mostly.
    // The map is held apart, and only when there is one: inline, it made every element of a parse
    // a quarter larger, and most never have one (see below). Its nodes go to VQDAttributeNodePool
    // with the element. Never an empty optional: no map is no pointer.
    mutable std::unique_ptr<std::optional<platform::Dictionary>> attributes_;
    // A parse leaves the attributes packed in its blocks, and the map is made on the first read:
    // most elements of a page are read for a few attributes, or not at all.
    mutable std::atomic<const std::byte*> packedAttributes_{nullptr};
    std::optional<Elements> innerElements_;
    std::string name_;
    std::optional<std::string> body_;
    Container container_;
};
