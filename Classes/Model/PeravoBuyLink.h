#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>

// A track's store link as a "buy_links" element gives it: the store URL, or the mark that the
// store lookup failed (both may be set). Reads its element's subtree; not archived.
class PeravoBuyLink : public PeravoItem, public platform::XMLParserDelegate {
public:
    static std::shared_ptr<PeravoBuyLink> initWithParser(platform::XMLParser& parser);

    const std::optional<std::string>& itmsUrl() const { return itmsUrl_; }
    bool itmsFailure() const { return itmsFailure_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

private:
    std::optional<std::string> itmsUrl_;
    bool itmsFailure_ = false;
    PeravoParserHandOver handOver_;
};
