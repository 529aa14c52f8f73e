/*
 * Builds web site and station items from parser attributes, a bare station ID or synced data
 * elements, and also stores them in archives and merges them. A site keeps the address it was
 * sent, while a station gets one assembled from its own fields, so those fields must be filled
 * first. A station made with a parser takes that parser over, collects its link children and gives
 * the parser back at its closing tag. A fixed table of address prefixes supplies site IDs for old
 * promotional pages.
 */
#include "Classes/Model/PeravoWebSite.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemReadings.h"
#include "Classes/Model/VQDDataElement+PeravoExternalLinks.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace {

// Evaluated during static initialization, so the class is registered under its archive name
// without any call from other code.
const bool kPeravoWebSiteRegistered = platform::ArchivableRegistry::registerClass<PeravoWebSite>(PeravoWebSite::kClassName);

// Hosts of the old promotional pages: the earlier and the current static hosts, a partner radio
// network, a sponsor's campaign host and an online video service's mobile host.
constexpr const char* kS1 = "static.varnello.com";
constexpr const char* kS2 = "images.varnello.com";
constexpr const char* kRadio = "dialgrove.fm";
constexpr const char* kCampaign = "apollo.campaignhost.net";
constexpr const char* kVideo = "m.vidstream.net";

// One table row: an address that begins with the prefix belongs to the site ID.
struct LegacySite {
    std::string prefix;
    std::string siteId;
};

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid. The initialization of a local static is also safe when two threads make
// the first call together.
const std::vector<LegacySite>& legacySites() {
    static const std::vector<LegacySite> sites = [] {
        // Within a folder the longer page prefix comes first.
        const std::pair<const char*, const char*> events[] = {
            {"/events/sb2013/", "sb2013"},
            {"/events/grammys2013/grammys.html", "gra2013"},
            {"/events/hyundai_superbowl/", "hyusb2013"},
            {"/events/orvandel/presale.html", "ovpresale"},
            {"/events/orvandel/", "ov"},
            {"/events/springbreak2013/springbreak2013.html", "rondspbr2013"},
            {"/events/sxsw2013/sxsw2013.html", "sxsw2013"},
            {"/events/thevoice/dayof0325.html", "voice325"},
            {"/events/thevoice/dayof0326.html", "voice326"},
            {"/events/thevoice/firstlook.html", "voicefl"},
            {"/events/thevoice/", "voice"},
        };
        // Rows are searched in the order they are added here, so a more specific prefix must be
        // added before a shorter one that also covers it.
        std::vector<LegacySite> out;
        auto add = [&](const std::string& host, const std::string& path, std::string id) {
            out.push_back({"http://" + host + path, std::move(id)});
        };
        // Each event page is listed under both static hosts, so the 11 events give 22 rows.
        for (const char* host : {kS1, kS2})
            for (const auto& [path, id] : events) add(host, path, id);
        const std::string www = std::string("www.") + kRadio;
        add(www, "/ext/NCAA/1.php", "dgncaa1");
        add(kRadio, "/ext/HD-Tolvenar/index.html", "dgtolvenar");
        // Adds seven numbered pages; page 3, for example, pairs the file "3.html" with an ID
        // ending in 3.
        for (int page = 1; page <= 7; ++page)
            add(kRadio, "/ext/NFL/" + std::to_string(page) + ".html", "dgnfl" + std::to_string(page));
        // The path is just "/", so every page below this host's root gets the same ID.
        add(kCampaign, "/", "axeapollo");
        // The prefix includes the query, so the same page with a different banner value is not
        // matched.
        add(kVideo, "/acuvue/?banner=2013vq6", "acuvueyt6");
        add(www, "/fourthofjuly", "dg4th2013");
        add(kS1, "/corpus/ad/ChipotleSF/", "chipotlesf");
        add(kS1, "/corpus/ad/ChipotleDenver/", "chipotleden");
        add(www, "/lasvegasmob", "lasvegasmob");
        add(kS1, "/corpus/ad/ChipotleChicago/", "chipotlechicago");
        return out;
    }();
    return sites;
}

// Keeps an absent text, shown as "(null)", apart from an empty one, shown as nothing.
std::string showSiteText(const std::optional<std::string>& text) { return text ? *text : "(null)"; }

} // namespace

// Ends before the "=", which the code building an address adds itself; isStation compares against
// this same text, so both sides change together.
std::string PeravoWebSite::stationAddressPrefix() { return std::string("http://") + VQDPeravoData::kPublicWebHost + "/?st"; }

// Missing attributes leave their fields empty and never stop the site from being made, unlike the
// sync variant, which needs an ID.
std::shared_ptr<PeravoWebSite> PeravoWebSite::initWithAttributes(const platform::Dictionary& a,
                                                                 const std::optional<std::string>& searchToken) {
    auto site = std::make_shared<PeravoWebSite>();
    site->siteId_ = attributeTrimmed(a, "site_id");
    site->title_ = attributeTrimmed(a, "title");
    site->subtitle_ = attributeTrimmed(a, "subtitle");
    site->pageTitle_ = attributeTrimmed(a, "pageTitle");
    site->siteToken_ = attributeTrimmed(a, "token");
    site->siteImageUrl_ = attributeTrimmed(a, "site_image_url");
    site->url_ = attributeTrimmed(a, "url");
    site->readBrowserHint(attributeText(a, "url_browser"));
    site->setSearchToken(searchToken);
    return site;
}

std::shared_ptr<PeravoWebSite> PeravoWebSite::initWithStationAttributes(const platform::Dictionary& a,
                                                                        const std::optional<std::string>& searchToken,
                                                                        platform::XMLParser* parser) {
    auto station = std::make_shared<PeravoWebSite>();
    station->siteId_ = attributeTrimmed(a, "station_id");
    // "station_id" wins; "st" is read only when the first gave nothing. With neither, the station
    // is still made, and its address has an empty "st" value.
    if (!station->siteId_) station->siteId_ = attributeTrimmed(a, "st");
    station->title_ = attributeTrimmed(a, "title");
    station->subtitle_ = attributeTrimmed(a, "subtitle");
    station->siteToken_ = attributeTrimmed(a, "token");
    station->siteImageUrl_ = attributeTrimmed(a, "image_url");
    if (!station->siteImageUrl_) station->siteImageUrl_ = attributeTrimmed(a, "site_image_url");
    // Must follow the ID, title, subtitle and image, because the address is put together from
    // them; a field set later would be missing from it.
    station->buildStationAddress();
    station->setSearchToken(searchToken);
    // The hand-over gets the shared pointer as well as the parser, so this has to happen after
    // make_shared. Without a parser the station simply has no link children.
    if (parser) station->handOver_.take(*parser, station);
    return station;
}

// Makes a station that knows nothing but its ID, so the address has the "st" parameter alone.
std::shared_ptr<PeravoWebSite> PeravoWebSite::initWithStationID(const std::string& stationId) {
    auto station = std::make_shared<PeravoWebSite>();
    station->siteId_ = stationId;
    station->url_ = stationAddressPrefix() + "=" + stringByURLEncoding(stationId);
    return station;
}

std::shared_ptr<PeravoWebSite> PeravoWebSite::initWithStationSyncDataElement(const VQDDataElement& element,
                                                                             const std::optional<std::string>& searchToken,
                                                                             bool includeExternalLinks) {
    const auto& a = elementAttributes(element);
    auto id = attributeTrimmed(a, "station_id");
    // Checked before anything is made, so the caller gets null and not a station without an
    // identity.
    if (!id) return nullptr;
    auto station = std::make_shared<PeravoWebSite>();
    station->siteId_ = std::move(id);
    station->title_ = attributeTrimmed(a, "title");
    station->subtitle_ = attributeTrimmed(a, "subtitle");
    station->siteImageUrl_ = attributeTrimmed(a, "image_url");
    station->buildStationAddress();
    // When the caller does not ask for links, the list stays absent, not empty.
    if (includeExternalLinks) station->externalLinks_ = peravoExternalLinksFromExternalLinksElement(element);
    station->setSearchToken(searchToken);
    return station;
}

// The sync record spells the page title "page_title", whereas the parsed "site" element uses
// "pageTitle"; the two readers can't share their keys.
std::shared_ptr<PeravoWebSite> PeravoWebSite::initWithSiteSyncDataElement(const VQDDataElement& element,
                                                                          const std::optional<std::string>& searchToken) {
    const auto& a = elementAttributes(element);
    auto id = attributeTrimmed(a, "site_id");
    if (!id) return nullptr;
    auto site = std::make_shared<PeravoWebSite>();
    site->siteId_ = std::move(id);
    site->title_ = attributeTrimmed(a, "title");
    site->subtitle_ = attributeTrimmed(a, "subtitle");
    site->pageTitle_ = attributeTrimmed(a, "page_title");
    // Records written by this application carry the image as "image_url" and the address as
    // "action_url".
    site->siteImageUrl_ = attributeTrimmed(a, "site_image_url");
    if (!site->siteImageUrl_) site->siteImageUrl_ = attributeTrimmed(a, "image_url");
    site->url_ = attributeTrimmed(a, "url");
    if (!site->url_) site->url_ = attributeTrimmed(a, "action_url");
    site->readBrowserHint(attributeTrimmed(a, "url_browser"));
    site->setSearchToken(searchToken);
    return site;
}

// The server's values are query values of the address, so each is encoded: a "&" or "#" in a
// title must not end it or start another parameter.
void PeravoWebSite::buildStationAddress() {
    // The ID parameter is always written, even when empty, and the others only when present. With
    // ID "42" and title "A&B" the address ends in "?st=42&title=A%26B", which reads back as two
    // parameters.
    std::string url = stationAddressPrefix() + "=" + stringByURLEncoding(siteId_.value_or(""));
    if (title_) url += "&title=" + stringByURLEncoding(*title_);
    if (subtitle_) url += "&subtitle=" + stringByURLEncoding(*subtitle_);
    if (siteImageUrl_) url += "&image_url=" + stringByURLEncoding(*siteImageUrl_);
    url_ = std::move(url);
}

void PeravoWebSite::readBrowserHint(const std::optional<std::string>& hint) {
    // A prefix test, so "external_itunes" sets this flag and the next one, while "external" sets
    // this one alone. "internal_itunes" sets just the last flag, and an absent hint clears all
    // three.
    useExternalBrowser_ = hint && hint->rfind("external", 0) == 0;
    isExternalItmsLink_ = hint == "external_itunes";
    isInternalItmsLink_ = hint == "internal_itunes";
}

// Decided from the address alone, so an item without an address counts as a site even when its ID
// came from a station.
bool PeravoWebSite::isStation() const { return url_ && url_->rfind(stationAddressPrefix(), 0) == 0; }

// The first matching prefix wins. An address on a static host with the path
// "/events/orvandel/presale.html" gives "ovpresale", and any other page in that folder falls
// through to "ov". The comparison is case-sensitive and covers the "http" scheme, so an "https"
// address gives none.
std::optional<std::string> PeravoWebSite::siteIDForLegacySiteURL(const std::optional<std::string>& url) {
    if (!url) return std::nullopt;
    for (const auto& site : legacySites())
        if (url->rfind(site.prefix, 0) == 0) return site.siteId;
    return std::nullopt;
}

// Replaces the ID and leaves the address as it is, so calling it again finds the same ID. When the
// address is not in the table, the present ID is kept.
bool PeravoWebSite::replaceSiteIDIfLegacySiteURL() {
    auto id = siteIDForLegacySiteURL(url_);
    if (!id) return false;
    siteId_ = std::move(id);
    return true;
}

// Never returns an empty optional: an item with ID "7" logs as "site_7", and one without an ID as
// "site_unknown". Stations get the same "site_" prefix.
std::optional<std::string> PeravoWebSite::GALoggerItemString() const {
    return siteId_ ? "site_" + *siteId_ : std::string("site_unknown");
}

std::optional<std::string> PeravoWebSite::HTMLEncodedLocalizedStringRepresentation() const {
    // The title is encoded before it goes into the pattern, so the pattern's own text is not
    // encoded by this step. A missing title is replaced by the localized wording for an unknown
    // one.
    auto title = vqf_stringByEncodingForMailTo(title_ ? *title_ : VQULocalizedString::mailMessageUnknownTitleStringKey());
    return fillFormat(VQULocalizedString::mailMessageStationByStringKey(), {title});
}

// Meant for reading in logs: links are given as a count, and the flags print as 0 or 1.
std::string PeravoWebSite::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string links = "(null)";
    if (externalLinks_) links = "(" + std::to_string(externalLinks_->size()) + " links)";
    return className() + " (" + address + ") -\n   title: " + showSiteText(title_) + "\n   subtitle: " + showSiteText(subtitle_) +
           "\n   siteId: " + showSiteText(siteId_) + "\n   siteToken: " + showSiteText(siteToken_) +
           "\n   siteImageUrl: " + showSiteText(siteImageUrl_) + "\n   url: " + showSiteText(url_) +
           "\n   useExternalBrowser: " + std::to_string(useExternalBrowser_) +
           "\n   isExternalItmsLink: " + std::to_string(isExternalItmsLink_) +
           "\n   isInternalItmsLink: " + std::to_string(isInternalItmsLink_) + "\n   externalLinks: " + links +
           "\n   searchToken: " + showSiteText(searchToken()) + "\n";
}

void PeravoWebSite::mergeWithItem(const PeravoItem& item) {
    // Items of another class skip this block and get the base merge alone. For a site, every field
    // is overwritten, so a value absent in the other item also clears it here.
    if (const auto* other = dynamic_cast<const PeravoWebSite*>(&item)) {
        siteId_ = other->siteId_;
        title_ = other->title_;
        subtitle_ = other->subtitle_;
        pageTitle_ = other->pageTitle_;
        siteToken_ = other->siteToken_;
        siteImageUrl_ = other->siteImageUrl_;
        url_ = other->url_;
        useExternalBrowser_ = other->useExternalBrowser_;
        isExternalItmsLink_ = other->isExternalItmsLink_;
        isInternalItmsLink_ = other->isInternalItmsLink_;
        // Copies the list but shares the link objects, so a later change to one link shows in both
        // items.
        externalLinks_ = other->externalLinks_;
    }
    PeravoItem::mergeWithItem(item);
}

void PeravoWebSite::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                          const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                          const platform::XMLAttributes& attributes) {
    // Receives the start of each element while the station holds the parser; anything other than a
    // link child is ignored.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != "external_link") return;
    if (auto link = PeravoExternalLink::initWithAttributes(attributes, &parser)) {
        // The list comes into being with the first link, so a station without link children keeps
        // an absent list. A null link is not added, so the list holds no null entries from here.
        if (!externalLinks_) externalLinks_.emplace().reserve(2);
        externalLinks_->push_back(std::move(link));
    }
}

void PeravoWebSite::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                        const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    // The end of a link child must not release the parser, since more links may follow; the
    // closing "station" tag does.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "station") handOver_.giveBack(parser);
}

// The keys must stay equal to those in initWithCoder, as a renamed key would leave the field
// unread in existing archives. The parser hand-over is not stored, being of use only during
// parsing.
void PeravoWebSite::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(siteId_, "siteId");
    coder.encodeString(title_, "title");
    coder.encodeString(subtitle_, "subtitle");
    coder.encodeString(pageTitle_, "pageTitle");
    coder.encodeString(siteToken_, "siteToken");
    coder.encodeString(siteImageUrl_, "siteImageUrl");
    coder.encodeString(url_, "url");
    coder.encodeBool(useExternalBrowser_, "useExternalBrowser");
    coder.encodeBool(isExternalItmsLink_, "isExternalItmsLink");
    coder.encodeBool(isInternalItmsLink_, "isInternalItmsLink");
    // An absent list writes no key at all, which keeps it distinct from a stored empty list.
    if (externalLinks_) coder.encodeObject(platform::ArchiveNode::fromObjects(*externalLinks_), "externalLinks");
    coder.encodeString(searchToken(), "searchToken");
}

// Reads the stored address as it is and does not rebuild it, so a restored station is recognised
// by the prefix its address had when it was archived.
void PeravoWebSite::initWithCoder(platform::KeyedUnarchiver& coder) {
    siteId_ = coder.decodeString("siteId");
    title_ = coder.decodeString("title");
    subtitle_ = coder.decodeString("subtitle");
    pageTitle_ = coder.decodeString("pageTitle");
    siteToken_ = coder.decodeString("siteToken");
    siteImageUrl_ = coder.decodeString("siteImageUrl");
    url_ = coder.decodeString("url");
    useExternalBrowser_ = coder.decodeBool("useExternalBrowser");
    isExternalItmsLink_ = coder.decodeBool("isExternalItmsLink");
    isInternalItmsLink_ = coder.decodeBool("isInternalItmsLink");
    externalLinks_ = coder.decodeArrayOfObjectsOfClass<PeravoExternalLink>("externalLinks");
    setSearchToken(coder.decodeString("searchToken"));
}
