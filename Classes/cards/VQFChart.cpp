#include "Classes/cards/VQFChart.h"

#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/cards/VQFGenre.h"
#include "platform/foundation/StringValues.h"

using namespace std::string_view_literals;

std::shared_ptr<VQFChart> VQFChart::initWithAttributes(const platform::Dictionary& attributes) {
    auto chart = std::make_shared<VQFChart>();
    chart->readAttributes(attributes);
    return chart;
}

std::shared_ptr<VQFChart> VQFChart::initWithXMLElementName(const std::string& elementName, const platform::Dictionary& attributes,
                                                           platform::XMLParser& parser) {
    auto chart = initWithAttributes(attributes);
    chart->elementName_ = elementName;
    chart->handOver_.take(parser, chart);
    return chart;
}

void VQFChart::readAttributes(const platform::Dictionary& attributes) {
    name_ = attributeTrimmed(attributes, "name");
    type_ = attributeTrimmed(attributes, "type");
    activeGenre_ = attributeTrimmed(attributes, "active_genre");
    auto share = attributeTrimmed(attributes, "show_share");
    showShare_ = share && platform::stringBoolValue(*share);
}

void VQFChart::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                     const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                     const platform::XMLAttributes& attributes) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (name == "genres"sv) {
        readingGenres_.emplace().reserve(5);
    } else if (name == "genre"sv && readingGenres_) {
        readingGenres_->push_back(VQFGenre::initWithXMLElementName(name, attributes.dictionary(), parser));
    }
}

void VQFChart::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName, const std::optional<std::string>&,
                                   const std::optional<std::string>& qualifiedName) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (name == "genres"sv && readingGenres_) {
        genres_ = std::move(*readingGenres_);
        readingGenres_.reset();
    } else if (name == elementName_) {
        handOver_.giveBack(parser);
    }
}
