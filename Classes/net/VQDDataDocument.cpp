#include "Classes/net/VQDDataDocument.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

const bool kVQDDataDocumentRegistered = platform::ArchivableRegistry::registerClass<VQDDataDocument>("VQDDataDocument");

} // namespace

void VQDDataDocument::setRootElement(std::shared_ptr<VQDDataElement> rootElement) {
    if (rootElement == rootElement_) return;
    if (rootElement_) rootElement_->setContainer({});
    rootElement_ = std::move(rootElement);
    if (rootElement_) rootElement_->setContainer(weak_from_this());
}

// Header and footer each take a line of their own, whether or not line breaks were asked for.
std::string VQDDataDocument::wrapped(const std::string& rootText) const {
    std::string out;
    if (header_) out += *header_ + "\n";
    out += rootText;
    if (footer_) out += *footer_ + "\n";
    return out;
}

std::string VQDDataDocument::xmlStringRepresentationWithLineBreaksSpacedIndent(bool lineBreaks, unsigned width,
                                                                               bool xmlEncode) const {
    return wrapped(rootElement_ ? rootElement_->xmlStringRepresentationWithLineBreaksSpacedIndent(lineBreaks, width, xmlEncode)
                                : std::string());
}

std::string VQDDataDocument::xmlStringRepresentation() const {
    return xmlStringRepresentationWithLineBreaksSpacedIndent(true, 4, false);
}

std::optional<platform::Data> VQDDataDocument::xmlDataRepresentation() const {
    return VQDDataElement::encodedText(xmlStringRepresentationWithLineBreaksSpacedIndent(false, 0, true), encoding_);
}

std::string VQDDataDocument::stringRepresentation() const {
    return wrapped((rootElement_ ? rootElement_->stringRepresentation() : std::string()) + "\n");
}

std::string VQDDataDocument::stringRepresentationWithTabbedIndent() const {
    return wrapped((rootElement_ ? rootElement_->stringRepresentationWithTabbedIndent() : std::string()) + "\n");
}

std::string VQDDataDocument::stringRepresentationWithSpacedIndent(unsigned width) const {
    return wrapped((rootElement_ ? rootElement_->stringRepresentationWithSpacedIndent(width) : std::string()) + "\n");
}

void VQDDataDocument::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(1, "revision");
    coder.encodeString(header_, "header");
    coder.encodeObject(rootElement_, "rootElement");
    coder.encodeString(footer_, "footer");
}

void VQDDataDocument::initWithCoder(platform::KeyedUnarchiver& coder) {
    header_ = coder.decodeString("header");
    rootElement_ = coder.decodeObjectOfClass<VQDDataElement>("rootElement");
    if (rootElement_) rootElement_->setContainer(weak_from_this());
    footer_ = coder.decodeString("footer");
    encoding_ = VQDDataElement::UTF8StringEncoding;
}
