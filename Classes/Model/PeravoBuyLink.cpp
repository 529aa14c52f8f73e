/*
 * Reads a run of "buy_link" elements into one object: it takes over the parser, notes the url or
 * failure of the "itunes" entries, and gives the parser back when "buy_links" closes.
 */
#include "Classes/Model/PeravoBuyLink.h"

#include "Classes/Model/PeravoAttributes.h"
#include "library/VQFoundation/NSString+VQF.h"

std::shared_ptr<PeravoBuyLink> PeravoBuyLink::initWithParser(platform::XMLParser& parser) {
    auto link = std::make_shared<PeravoBuyLink>();
    link->handOver_.take(parser, link);
    return link;
}

void PeravoBuyLink::parserDidStartElement(platform::XMLParser&, const std::string& elementName, const std::optional<std::string>&,
                                          const std::optional<std::string>& qualifiedName,
                                          const platform::XMLAttributes& attributes) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != "buy_link") return;
    // A missing store compares unequal to the literal, so such an entry is skipped too.
    if (attributeText(attributes.dictionary(), "store") != "itunes") return;
    if (attributeText(attributes.dictionary(), "status") == "failure") {
        // Returns before the url is read, so itmsUrl_ keeps what an earlier entry gave.
        itmsFailure_ = true;
        return;
    }
    auto url = attributeText(attributes.dictionary(), "url");
    // The last entry read wins, and a missing or blank url clears an earlier one.
    itmsUrl_ = url ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*url) : std::nullopt;
}

void PeravoBuyLink::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                        const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "buy_links") handOver_.giveBack(parser);
}
