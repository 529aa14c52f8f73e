#pragma once

#include "platform/foundation/Value.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

class PeravoItem;

// What a legacy result document becomes: an item (a list included) or, for a "link" document,
// a plain text.
using VQDPeravoObject = std::variant<std::shared_ptr<PeravoItem>, std::string>;

// Reads one legacy result document (root "corvane") into one top object. It is the XML parser's
// delegate only for the root and its direct children: each list or item made from a child takes
// the parser over for its own subtree. A fresh parser is made for every document.
class VQDPeravoXMLParser : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQDPeravoXMLParser> {
public:
    using ExpectedClass = std::function<bool(const VQDPeravoObject&)>;

    static std::shared_ptr<VQDPeravoXMLParser> parser() { return std::make_shared<VQDPeravoXMLParser>(); }

    // The top object, or none when the bytes are absent or empty, the XML is rejected anywhere,
    // or an expected class is given and the top object fails it.
    std::optional<VQDPeravoObject> parseClass(const ExpectedClass& expected, const std::optional<platform::Data>& data);
    // The same over input that arrives in pieces.
    std::optional<VQDPeravoObject> parseClass(const ExpectedClass& expected, platform::XMLParser::InputStream input);

    // Content-type texts of the root, compared whole and case-sensitively; anything else is 0.
    static std::uint64_t contentTypeForString(const std::optional<std::string>& text);

    const std::optional<VQDPeravoObject>& topObject() const { return topObject_; }
    // One object becomes the top object; a second makes a list of lists of both, in order.
    void setTopObject(VQDPeravoObject object);

    const std::optional<std::string>& searchId() const { return searchId_; }
    void setSearchId(std::optional<std::string> v) { searchId_ = std::move(v); }
    std::uint64_t contentType() const { return contentType_; }
    void setContentType(std::uint64_t v) { contentType_ = v; }
    const std::optional<std::string>& searchToken() const { return searchToken_; }
    void setSearchToken(std::optional<std::string> v) { searchToken_ = std::move(v); }
    std::uint64_t recordsPerPage() const { return recordsPerPage_; }
    void setRecordsPerPage(std::uint64_t v) { recordsPerPage_ = v; }
    std::uint64_t totalPages() const { return totalPages_; }
    void setTotalPages(std::uint64_t v) { totalPages_ = v; }
    std::uint64_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::uint64_t v) { currentPage_ = v; }
    bool showListHeaders() const { return showListHeaders_; }
    void setShowListHeaders(bool v) { showListHeaders_ = v; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;

private:
    std::optional<VQDPeravoObject> run(const ExpectedClass& expected, platform::XMLParser& parser);
    void readRoot(const platform::Dictionary& attributes);

    std::optional<std::string> searchId_;
    std::uint64_t recordsPerPage_ = 0;
    std::uint64_t totalPages_ = 0;
    std::uint64_t currentPage_ = 0;
    bool showListHeaders_ = true;
    std::uint64_t contentType_ = 0;
    std::optional<std::string> searchToken_;
    std::optional<VQDPeravoObject> topObject_;
};
