#include "Classes/net/VQDDataElement.h"

#include "Classes/net/VQDAttributeNodePool.h"
#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDPackedAttributes.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <unicode/utf8.h>

#include <mutex>

namespace {

const bool kVQDDataElementRegistered = platform::ArchivableRegistry::registerClass<VQDDataElement>("VQDDataElement");

const std::string kFourSpaces = "    ";

// Attribute values are normally strings; anything else is written as its textual description.
std::string textOf(const platform::Value& value) {
    if (auto text = value.stringValue()) return *text;
    return value.description();
}

bool isEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }

} // namespace

const VQDDataElement::Elements VQDDataElement::noElements_;
const std::optional<platform::Dictionary> VQDDataElement::noAttributes_;

VQDDataElement::VQDDataElement() = default;

VQDDataElement::~VQDDataElement() {
    // Levels of this destructor on the thread's stack. Up to the limit a tree frees itself as its
    // members go, in document order, which leaves the heap in the order the next parse fills.
    thread_local std::size_t levels = 0;
    if (attributes_ && *attributes_) VQDAttributeNodePool::give(**attributes_);
    if (!innerElements_ || innerElements_->empty()) {
        if (levels == 0) VQDAttributeNodePool::finishGiving(); // a whole tree is gone
        return;
    }
    constexpr std::size_t kLevelsOnTheStack = 64;
    if (levels < kLevelsOnTheStack) {
        ++levels;
        innerElements_.reset();
        --levels;
        if (levels == 0) VQDAttributeNodePool::finishGiving();
        return;
    }
    // Below that, a child that only this tree holds and that has children of its own is set aside
    // and freed here, after its own such children are set aside: each then goes with leaves only.
    Elements pending;
    auto setAside = [&pending](Elements& children) {
        for (auto& child : children)
            if (child && child.use_count() == 1 && child->innerElements_ && !child->innerElements_->empty())
                pending.push_back(std::move(child));
    };
    setAside(*innerElements_);
    while (!pending.empty()) {
        const std::shared_ptr<VQDDataElement> element = std::move(pending.back());
        pending.pop_back();
        setAside(*element->innerElements_);
    }
}

std::shared_ptr<VQDDataElement> VQDDataElement::dataElementWithName(std::string name,
                                                                    std::optional<platform::Dictionary> attributes,
                                                                    std::optional<std::string> body,
                                                                    std::optional<Elements> elements) {
    auto element = std::make_shared<VQDDataElement>();
    element->name_ = std::move(name);
    element->setAttributes(std::move(attributes));
    element->body_ = std::move(body);
    element->innerElements_ = elements ? std::move(*elements) : Elements{};
    for (const auto& child : *element->innerElements_) child->setContainer(element->weak_from_this());
    return element;
}

std::shared_ptr<VQDDataElement> VQDDataElement::dataElementWithName(std::string name,
                                                                    std::optional<platform::Dictionary> attributes) {
    return dataElementWithName(std::move(name), std::move(attributes), std::nullopt, std::nullopt);
}

std::shared_ptr<VQDDataElement> VQDDataElement::dataElementWithName(std::string name) {
    return dataElementWithName(std::move(name), std::nullopt, std::nullopt, std::nullopt);
}

void VQDDataElement::unpackAttributes() const {
    // Readers may ask at once; unpacking is rare enough for one lock for all elements.
    static std::mutex unpacking;
    std::lock_guard lock(unpacking);
    const std::byte* packed = packedAttributes_.load(std::memory_order_relaxed);
    if (!packed) return;
    attributes_ = std::make_unique<std::optional<platform::Dictionary>>(VQDPackedAttributes::dictionary(packed));
    packedAttributes_.store(nullptr, std::memory_order_release);
}

void VQDDataElement::setAttributes(std::optional<platform::Dictionary> attributes) {
    packedAttributes_.store(nullptr, std::memory_order_relaxed);
    if (attributes)
        attributes_ = std::make_unique<std::optional<platform::Dictionary>>(std::move(attributes));
    else
        attributes_.reset();
}

platform::Dictionary& VQDDataElement::attributesToFill() {
    packedAttributes_.store(nullptr, std::memory_order_relaxed);
    attributes_ = std::make_unique<std::optional<platform::Dictionary>>(platform::Dictionary());
    return **attributes_;
}

void VQDDataElement::setAttribute(std::optional<platform::Value> value, const std::string& key) {
    if (packedAttributes_.load(std::memory_order_relaxed)) unpackAttributes();
    if (!attributes_ && !value) return;
    if (!attributes_) attributesToFill();
    if (value)
        (**attributes_)[key] = std::move(*value);
    else
        (*attributes_)->erase(key);
}

void VQDDataElement::appendToBody(std::string_view text) {
    if (body_)
        body_->append(text);
    else
        body_.emplace(text);
}

std::shared_ptr<VQDDataElement> VQDDataElement::containerElement() const {
    if (auto* link = std::get_if<std::weak_ptr<VQDDataElement>>(&container_)) return link->lock();
    return nullptr;
}

std::shared_ptr<VQDDataDocument> VQDDataElement::containerDocument() const {
    if (auto* link = std::get_if<std::weak_ptr<VQDDataDocument>>(&container_)) return link->lock();
    return nullptr;
}

void VQDDataElement::setElements(std::optional<Elements> elements) {
    if (!elements) elements.emplace();
    if (innerElements_ && *innerElements_ == *elements) return; // the same children: links stay as they are
    if (innerElements_)
        for (const auto& child : *innerElements_) child->setContainer({});
    for (const auto& child : *elements) child->setContainer(weak_from_this());
    innerElements_ = std::move(elements);
}

std::size_t VQDDataElement::countOfElements() const { return elements().size(); }

std::shared_ptr<VQDDataElement> VQDDataElement::objectInElementsAtIndex(std::size_t index) const { return elements().at(index); }

void VQDDataElement::insertObjectInElementsAtIndex(std::shared_ptr<VQDDataElement> element, std::size_t index) {
    if (!innerElements_) innerElements_.emplace();
    element->setContainer(weak_from_this());
    innerElements_->insert(innerElements_->begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
}

void VQDDataElement::removeObjectFromElementsAtIndex(std::size_t index) {
    auto& children = innerElements_.value();
    children.at(index)->setContainer({});
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
}

void VQDDataElement::addElement(std::shared_ptr<VQDDataElement> element) {
    insertObjectInElementsAtIndex(std::move(element), countOfElements());
}

std::size_t VQDDataElement::indexOfFirstElementWithName(const std::optional<std::string>& name) const {
    if (!name) return NotFound;
    const Elements& children = elements();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->name() == *name) return i;
    return NotFound;
}

std::vector<std::size_t> VQDDataElement::indexesOfElementsWithName(const std::optional<std::string>& name) const {
    std::vector<std::size_t> indexes;
    if (!name) return indexes;
    const Elements& children = elements();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->name() == *name) indexes.push_back(i);
    return indexes;
}

bool VQDDataElement::isRoot() const { return containerElement() == nullptr; }

bool VQDDataElement::isLeaf() const { return elements().empty(); }

std::size_t VQDDataElement::depth() const {
    std::size_t steps = 0;
    for (auto parent = containerElement(); parent; parent = parent->containerElement()) ++steps;
    return steps;
}

std::shared_ptr<VQDDataElement> VQDDataElement::rootElement() {
    auto element = shared_from_this();
    while (auto parent = element->containerElement()) element = std::move(parent);
    return element;
}

std::shared_ptr<VQDDataDocument> VQDDataElement::document() { return rootElement()->containerDocument(); }

bool VQDDataElement::hasContent() const { return !elements().empty() || !isEmpty(body_); }

std::string VQDDataElement::xmlStringRepresentationWithLineBreaks(bool lineBreaks, std::string_view indentComponent,
                                                                  bool xmlEncode) const {
    std::string out;
    writeXML(out, lineBreaks, indentComponent, xmlEncode);
    return out;
}

std::string VQDDataElement::xmlStringRepresentationWithLineBreaksSpacedIndent(bool lineBreaks, unsigned width,
                                                                              bool xmlEncode) const {
    return xmlStringRepresentationWithLineBreaks(lineBreaks, spaceIndentComponentWithWidth(width), xmlEncode);
}

std::string VQDDataElement::xmlStringRepresentation() const {
    return xmlStringRepresentationWithLineBreaks(true, kFourSpaces, false);
}

std::optional<platform::Data> VQDDataElement::xmlDataRepresentationWithEncoding(unsigned encoding) const {
    return encodedText(xmlStringRepresentationWithLineBreaks(false, "", true), encoding);
}

void VQDDataElement::writeXML(std::string& out, bool lineBreaks, std::string_view indentComponent, bool xmlEncode) const {
    const char* lineBreak = lineBreaks ? "\n" : "";
    const std::string indent = indentStringWithIndentComponent(indentComponent);
    const bool content = hasContent();
    const auto& map = attributes();
    const bool hasAttributes = map && !map->empty();

    out += indent;
    out += '<';
    out += name_;
    if (!content && !hasAttributes) {
        out += " />";
        out += lineBreak;
    } else {
        if (hasAttributes) {
            // The map keeps its keys in byte order, which is the order the writer needs.
            for (const auto& [key, value] : *map) {
                std::string text = textOf(value);
                out += ' ';
                out += key;
                out += "=\"";
                out += xmlEncode ? escapedXML(text) : text;
                out += '"';
            }
        }
        out += content ? ">" : "/>";
        out += lineBreak;
        if (!isEmpty(body_)) {
            out += xmlEncode ? escapedXML(*body_) : *body_;
            out += lineBreak;
        }
    }
    for (const auto& child : elements()) child->writeXML(out, lineBreaks, indentComponent, xmlEncode);
    if (content) {
        out += indent;
        out += "</";
        out += name_;
        out += '>';
        out += lineBreak;
    }
}

std::string VQDDataElement::stringRepresentationWithIndentComponent(std::string_view indentComponent) const {
    std::string out;
    writeDump(out, indentComponent);
    return out;
}

std::string VQDDataElement::stringRepresentation() const { return stringRepresentationWithIndentComponent(kFourSpaces); }

std::string VQDDataElement::stringRepresentationWithTabbedIndent() const {
    return stringRepresentationWithIndentComponent(tabIndentComponent());
}

std::string VQDDataElement::stringRepresentationWithSpacedIndent(unsigned width) const {
    return stringRepresentationWithIndentComponent(spaceIndentComponentWithWidth(width));
}

void VQDDataElement::writeDump(std::string& out, std::string_view indentComponent) const {
    const std::string indent = indentStringWithIndentComponent(indentComponent);
    out += indent + "Name: '" + name_ + "'\n";
    out += indent + "Body: '" + (body_ ? *body_ : std::string("(null)")) + "'\n";
    const auto& map = attributes();
    out += indent + "Attributes (" + std::to_string(map ? map->size() : 0) + "):\n";
    if (map)
        for (const auto& [key, value] : *map) out += indent + "'" + key + "' = '" + textOf(value) + "'\n";
    out += indent + "Elements (" + std::to_string(countOfElements()) + "):\n";
    for (const auto& child : elements()) {
        child->writeDump(out, indentComponent);
        out += '\n';
    }
}

std::string VQDDataElement::indentStringWithIndentComponent(std::string_view indentComponent) const {
    std::string indent;
    for (std::size_t level = depth(); level > 0; --level) indent += indentComponent;
    return indent;
}

std::string VQDDataElement::spaceIndentComponentWithWidth(unsigned width) {
    constexpr unsigned kWidest = 21;
    return std::string(std::min(width, kWidest), ' ');
}

std::optional<platform::Data> VQDDataElement::encodedText(const std::string& text, unsigned encoding) {
    if (encoding == UTF8StringEncoding) return platform::Data(text.begin(), text.end());
    UChar32 highest;
    if (encoding == ASCIIStringEncoding)
        highest = 0x7F;
    else if (encoding == ISOLatin1StringEncoding)
        highest = 0xFF;
    else
        return std::nullopt;
    platform::Data bytes;
    bytes.reserve(text.size());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0 || c > highest) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
}

void VQDDataElement::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(1, "revision");
    coder.encodeString(name_, "name");
    const auto& map = attributes();
    coder.encodeValue(map ? platform::Value(*map) : platform::Value(), "attributes");
    coder.encodeString(body_, "body");
    coder.encodeObject(innerElements_ ? platform::ArchiveNode::fromObjects(*innerElements_) : platform::ArchiveNode(),
                       "elements");
}

void VQDDataElement::initWithCoder(platform::KeyedUnarchiver& coder) {
    name_ = coder.decodeString("name").value_or("");
    platform::Value attributes = coder.decodeValue("attributes");
    if (attributes.isDictionary())
        setAttributes(attributes.dictionary());
    else if (!attributes.isNull())
        coder.failWithError(platform::Error("NSCocoaErrorDomain", 4864, "attributes of an element are not a map"));
    body_ = coder.decodeString("body");
    innerElements_ = coder.decodeArrayOfObjectsOfClass<VQDDataElement>("elements").value_or(Elements{});
    for (const auto& child : *innerElements_) child->setContainer(weak_from_this());
}
