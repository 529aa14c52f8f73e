/*
 * Makes an item that remembers an element's name and attributes and, given the running parser,
 * stays its delegate until the matching end tag, ignoring every child. Without a parser nothing
 * changes hands.
 */
#include "Classes/Model/PeravoPlaceholderItem.h"

std::shared_ptr<PeravoPlaceholderItem> PeravoPlaceholderItem::initWithElement(const std::string& elementName,
                                                                              const platform::Dictionary& attributes,
                                                                              platform::XMLParser* parser) {
    auto item = std::make_shared<PeravoPlaceholderItem>();
    item->elementName_ = elementName;
    item->attributes_ = attributes;
    // Only a weak reference is handed over, so someone must hold the returned item until its end
    // tag.
    if (parser) item->handOver_.take(*parser, item);
    return item;
}

void PeravoPlaceholderItem::parserDidStartElement(platform::XMLParser&, const std::string& elementName,
                                                  const std::optional<std::string>&,
                                                  const std::optional<std::string>& qualifiedName,
                                                  const platform::XMLAttributes&) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == elementName_) ++depth_;
}

void PeravoPlaceholderItem::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                                const std::optional<std::string>&,
                                                const std::optional<std::string>& qualifiedName) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != elementName_) return;
    // With an x inside an x, the inner start raises depth_ to 1, the inner end lowers it to 0, and
    // the outer end finds 0 and hands back.
    if (depth_ > 0) {
        --depth_;
        return;
    }
    handOver_.giveBack(parser);
}
