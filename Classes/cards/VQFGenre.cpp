#include "Classes/cards/VQFGenre.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemReadings.h"

using namespace std::string_view_literals;

std::shared_ptr<VQFGenre> VQFGenre::initWithXMLElementName(const std::string& elementName, const platform::Dictionary& attributes,
                                                           platform::XMLParser& parser) {
    auto genre = std::make_shared<VQFGenre>();
    genre->elementName_ = elementName;
    genre->name_ = attributeTrimmed(attributes, "name");
    genre->type_ = attributeTrimmed(attributes, "type");
    genre->handOver_.take(parser, genre);
    return genre;
}

void VQFGenre::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                     const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                     const platform::XMLAttributes& attributes) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "external_link"sv)
        externalLink_ = PeravoExternalLink::initWithAttributes(attributes, &parser);
}

void VQFGenre::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName, const std::optional<std::string>&,
                                   const std::optional<std::string>& qualifiedName) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == elementName_) handOver_.giveBack(parser);
}
