#include "Classes/Model/PeravoItemKinds.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoBuyLink.h"
#include "Classes/Model/PeravoChart.h"
#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/Model/PeravoPlaceholderItem.h"
#include "Classes/Model/PeravoSocial.h"
#include "Classes/Model/PeravoVideo.h"

namespace PeravoItemKinds {

namespace {
// A base item for a kind without its own class yet, carrying the search token it was given.
std::shared_ptr<PeravoItem> placeholder(const char* element, const Attributes& a, const Token& searchToken,
                                        platform::XMLParser* parser) {
    auto item = PeravoPlaceholderItem::initWithElement(element, a, parser);
    item->setSearchToken(searchToken);
    return item;
}
} // namespace

std::shared_ptr<PeravoItem> track(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return placeholder("track", a, t, &p);
}
std::shared_ptr<PeravoItem> lyricsMatch(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return placeholder("lyric_match", a, t, &p);
}
std::shared_ptr<PeravoItem> user(const Attributes& a, platform::XMLParser& p) {
    return placeholder("user", a, std::nullopt, &p);
}
std::shared_ptr<PeravoItem> artist(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return PeravoArtist::initWithAttributes(a, t, &p);
}
std::shared_ptr<PeravoItem> album(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return placeholder("album", a, t, &p);
}
std::shared_ptr<PeravoItem> video(const Attributes& a, platform::XMLParser& p) {
    return PeravoVideo::initWithAttributes(a, &p);
}
std::shared_ptr<PeravoItem> searchTerm(const Attributes& a) { return PeravoSearchTerm::initWithAttributes(a); }
std::shared_ptr<PeravoItem> chart(const Attributes& a, platform::XMLParser& p) {
    return PeravoChart::initWithAttributes(a, &p);
}
std::shared_ptr<PeravoItem> site(const Attributes& a, const Token& t) { return placeholder("site", a, t, nullptr); }
std::shared_ptr<PeravoItem> station(const Attributes& a, const Token& t, platform::XMLParser& p) {
    return placeholder("station", a, t, &p);
}
std::shared_ptr<PeravoItem> socialPost(const Attributes& a) { return PeravoSocial::initWithAttributes(a); }
std::shared_ptr<PeravoItem> buyLink(const Attributes&, platform::XMLParser& p) { return PeravoBuyLink::initWithParser(p); }

void setTrackSearchId(PeravoItem&, const std::optional<std::string>&) {}

void mergeIntoGroupHead(PeravoItem&, const PeravoItem&) {}

std::optional<std::pair<std::string, std::string>> topItemTextAndId(const PeravoItem& item,
                                                                    std::uint64_t listContentType) {
    if (listContentType == PeravoDataTypeArtist) {
        if (const auto* artist = dynamic_cast<const PeravoArtist*>(&item))
            return std::pair(artist->name().value_or(""), artist->artistId().value_or(""));
    }
    return std::nullopt;
}

} // namespace PeravoItemKinds
