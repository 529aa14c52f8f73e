#pragma once

#include "Classes/net/VQDDataElement.h"

#include <memory>
#include <optional>
#include <string>

// An XML document: a root element between an optional header and footer, each written verbatim
// on a line of its own. The root's container is the document.
class VQDDataDocument : public platform::Archivable, public std::enable_shared_from_this<VQDDataDocument> {
public:
    VQDDataDocument() = default;
    ~VQDDataDocument() override = default;
    VQDDataDocument(const VQDDataDocument&) = delete;
    VQDDataDocument& operator=(const VQDDataDocument&) = delete;

    // Made as the requested type, so a subtype gets its own kind of document.
    template <typename Document = VQDDataDocument>
    static std::shared_ptr<Document> documentWithRootElement(std::shared_ptr<VQDDataElement> rootElement) {
        auto document = std::make_shared<Document>();
        document->setRootElement(std::move(rootElement));
        return document;
    }

    const std::shared_ptr<VQDDataElement>& rootElement() const { return rootElement_; }
    // Detaches the old root and attaches the new one.
    void setRootElement(std::shared_ptr<VQDDataElement> rootElement);

    const std::optional<std::string>& header() const { return header_; }
    void setHeader(std::optional<std::string> header) { header_ = std::move(header); }
    const std::optional<std::string>& footer() const { return footer_; }
    void setFooter(std::optional<std::string> footer) { footer_ = std::move(footer); }
    unsigned encoding() const { return encoding_; }
    void setEncoding(unsigned encoding) { encoding_ = encoding; }

    std::string xmlStringRepresentationWithLineBreaksSpacedIndent(bool lineBreaks, unsigned width, bool xmlEncode) const;
    std::string xmlStringRepresentation() const;
    // The compact, escaped form sent as a request body; absent when it has no form in `encoding`.
    std::optional<platform::Data> xmlDataRepresentation() const;

    std::string stringRepresentation() const;
    std::string stringRepresentationWithTabbedIndent() const;
    std::string stringRepresentationWithSpacedIndent(unsigned width) const;
    std::string description() const { return stringRepresentation(); }

    std::string className() const override { return "VQDDataDocument"; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::string wrapped(const std::string& rootText) const;

    std::optional<std::string> header_;
    std::shared_ptr<VQDDataElement> rootElement_;
    std::optional<std::string> footer_;
    unsigned encoding_ = VQDDataElement::UTF8StringEncoding;
};
