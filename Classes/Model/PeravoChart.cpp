/*
 * Builds a chart from a "chart" element or an archive and holds the item lists that arrive later
 * for its genres. The attributes fill the texts first; then the chart takes the parser, gathers
 * its genre children and gives the parser back when its own element ends. Items come in a separate
 * step: a request is made for one genre key, and the caller stores the resulting list under that
 * key. The lists sit in a map behind a shared pointer, which several charts may hold at once.
 */
#include "Classes/Model/PeravoChart.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace {

const bool kPeravoChartRegistered = platform::ArchivableRegistry::registerClass<PeravoChart>(PeravoChart::kClassName);

// A missing attribute and one holding nothing but whitespace both give no value; "  Top 40 "
// becomes "Top 40".
std::optional<std::string> trimmedChartText(const platform::Dictionary& a, std::string_view key) {
    auto text = attributeText(a, key);
    return text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
}

// An absent list becomes a default Value and not an empty array, so that textsFrom can bring the
// absence back.
platform::Value texts(const std::optional<std::vector<std::string>>& list) {
    return list ? platform::Value(platform::Array(list->begin(), list->end())) : platform::Value();
}

std::optional<std::vector<std::string>> textsFrom(const platform::Value& value) {
    if (!value.isArray()) return std::nullopt;
    // Entries that are not texts are dropped, which shortens the list: three keys beside three
    // names, one of them a number, come back as 3 and 2, and initWithCoder refuses the pair.
    std::vector<std::string> out;
    for (const auto& item : value.array())
        if (item.isString()) out.push_back(item.string());
    return out;
}

} // namespace

std::shared_ptr<PeravoChart> PeravoChart::initWithAttributes(const platform::Dictionary& a, platform::XMLParser* parser) {
    auto chart = std::make_shared<PeravoChart>();
    chart->title_ = trimmedChartText(a, "name");
    chart->chartId_ = trimmedChartText(a, "type");
    chart->dataHash_ = trimmedChartText(a, "hash");
    chart->desc_ = trimmedChartText(a, "description");
    chart->mastHeadImageURL_ = trimmedChartText(a, "masthead");
    chart->autoplayPreviews_ = attributeBool(a, "autoplay");
    chart->setItemPresentation(VQDItemPresentation::initWithAttributeDictionary(a));
    // Comes last, when the attributes are already stored. Without a parser the chart has no
    // genres, because those are read from child elements.
    if (parser) chart->handOver_.take(*parser, chart);
    return chart;
}

// Both values are URL-encoded because a raw "&" in one would start a new parameter. Chart id "top"
// and genre "rock" give "getChart&type=top&genre=rock&recordsPerPage=25"; without an id the type
// is left empty.
std::string PeravoChart::itemsURLStringForGenre(const std::string& genreKey) const {
    return VQServerHosts::apiMethodURL("getChart&type=") + stringByURLEncoding(chartId_.value_or("")) +
           "&genre=" + stringByURLEncoding(genreKey) + "&recordsPerPage=25";
}

std::shared_ptr<PeravoGrabber> PeravoChart::grabItemsForGenre(const std::string& genreKey,
                                                              std::shared_ptr<PeravoGrabberDelegate> caller) const {
    return PeravoGrabber::initWithUrl(itemsURLStringForGenre(genreKey), std::move(caller));
}

bool PeravoChart::setItemsForGenre(const std::string& genreKey, const std::shared_ptr<PeravoItemList>& list) {
    if (!list) return false;
    if (!itemsByGenre_) itemsByGenre_ = std::make_shared<ListsByGenre>();
    (*itemsByGenre_)[genreKey] = list;
    return true;
}

void PeravoChart::setItemsForGenre(const std::string& genreKey, const PeravoChart& other) {
    if (!itemsByGenre_) itemsByGenre_ = std::make_shared<ListsByGenre>();
    if (!other.itemsByGenre_) return;
    auto it = other.itemsByGenre_->find(genreKey);
    // The list itself is shared with the other chart, not copied; a missing or null entry leaves
    // this chart's own list in place.
    if (it != other.itemsByGenre_->end() && it->second) (*itemsByGenre_)[genreKey] = it->second;
}

std::string PeravoChart::description() const {
    std::string out = "Title: " + title_.value_or("(null)") + "\nChart ID: " + chartId_.value_or("(null)") + "\n";
    std::shared_ptr<PeravoItemList> list;
    // Shows the items of the first genre alone; without genres, a map or an entry for that key,
    // the count is 0.
    if (genreKeys_ && !genreKeys_->empty() && itemsByGenre_) {
        auto it = itemsByGenre_->find(genreKeys_->front());
        if (it != itemsByGenre_->end()) list = it->second;
    }
    out += "Count of items: " + std::to_string(list ? list->count() : 0) + "\n";
    if (!list) return out;
    std::size_t index = 0;
    for (const auto& item : *list) {
        char number[16];
        std::snprintf(number, sizeof number, "%2zu", index++);
        out += std::string("Item ") + number + ": " + (item ? item->className() : std::string("(null)")) + "\n";
    }
    return out;
}

void PeravoChart::parserDidStartElement(platform::XMLParser&, const std::string& elementName, const std::optional<std::string>&,
                                        const std::optional<std::string>& qualifiedName,
                                        const platform::XMLAttributes& attributes) {
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) != "genre") return;
    // Both lists are made together on the first genre element, even if that element is then
    // skipped, so they may be present and empty.
    if (!genreKeys_) {
        genreKeys_.emplace().reserve(5);
        genreNames_.emplace().reserve(5);
    }
    auto name = trimmedChartText(attributes.dictionary(), "name");
    auto type = trimmedChartText(attributes.dictionary(), "type");
    // A genre lacking either text adds to neither list; adding just one would shift the pairing of
    // the genres after it.
    if (!name || !type) return;
    genreKeys_->push_back(*type);
    genreNames_->push_back(*name);
}

void PeravoChart::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                      const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    // End tags of the genre children pass through here too and must not end the chart's turn with
    // the parser.
    if (PeravoParserHandOver::elementName(elementName, qualifiedName) == "chart") handOver_.giveBack(parser);
}

void PeravoChart::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(title_, "title");
    coder.encodeString(chartId_, "chartId");
    coder.encodeString(dataHash_, "hash");
    coder.encodeString(desc_, "description");
    coder.encodeValue(texts(genreKeys_), "genreKeys");
    coder.encodeValue(texts(genreNames_), "genreNames");
    coder.encodeObject(itemsByGenre_ ? platform::ArchiveNode::fromObjectMap(*itemsByGenre_) : platform::ArchiveNode(),
                       "itemsByGenre");
    coder.encodeBool(autoplayPreviews_, "autoplayPreviews");
}

void PeravoChart::initWithCoder(platform::KeyedUnarchiver& coder) {
    title_ = coder.decodeString("title");
    chartId_ = coder.decodeString("chartId");
    dataHash_ = coder.decodeString("hash");
    desc_ = coder.decodeString("description");
    genreKeys_ = textsFrom(coder.decodeValue("genreKeys"));
    genreNames_ = textsFrom(coder.decodeValue("genreNames"));
    // The two lists are parallel; an archive where they are not is refused.
    if ((genreKeys_ ? genreKeys_->size() : 0) != (genreNames_ ? genreNames_->size() : 0)) {
        // By now the texts and both genre lists are set, but the item lists and the autoplay mark
        // are not.
        coder.failWithError(platform::Error("NSCocoaErrorDomain", 4864, "Chart with unpaired genres."));
        return;
    }
    if (auto lists = coder.decodeDictionaryOfObjectsOfClass<PeravoItemList>("itemsByGenre"))
        itemsByGenre_ = std::make_shared<ListsByGenre>(std::move(*lists));
    autoplayPreviews_ = coder.decodeBool("autoplayPreviews");
    // The presentation has no archive key of its own; it is rebuilt from the autoplay mark, 1 for
    // on and 0 for off.
    VQDItemPresentation presentation;
    presentation.setAutoplayPreview(autoplayPreviews_ ? 1 : 0);
    setItemPresentation(presentation);
}
