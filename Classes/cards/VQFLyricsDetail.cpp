#include "Classes/cards/VQFLyricsDetail.h"

#include "Classes/Model/PeravoAlignedLyrics.h"

std::shared_ptr<VQFLyricsDetail> VQFLyricsDetail::initWithXMLAttributes(const platform::Dictionary&,
                                                                        platform::XMLParser& parser) {
    auto detail = std::make_shared<VQFLyricsDetail>();
    detail->handOver_.take(parser, detail);
    return detail;
}

void VQFLyricsDetail::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                            const std::optional<std::string>&, const std::optional<std::string>&,
                                            const platform::XMLAttributes& attributes) {
    if (elementName == "lyrics") {
        fullLyricsContainerString_.clear();
        fullLyricsContainerString_.reserve(200);
        parsingLyricsTag_ = true;
    } else if (elementName == "aligned_lyrics") {
        alignedLyrics_ = PeravoAlignedLyrics::initWithAttributes(attributes.dictionary(), &parser);
    }
}

void VQFLyricsDetail::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                          const std::optional<std::string>&, const std::optional<std::string>&) {
    if (elementName == "lyrics" && parsingLyricsTag_) {
        parsingLyricsTag_ = false;
        fullLyrics_ = std::move(fullLyricsContainerString_);
        fullLyricsContainerString_.clear();
    } else if (elementName == "lyrics_detail") {
        handOver_.giveBack(parser);
    }
}

void VQFLyricsDetail::parserFoundCharacters(platform::XMLParser&, std::string_view characters) {
    if (parsingLyricsTag_) fullLyricsContainerString_.append(characters);
}
