/*
 * Turns a legacy result document into a single top object. Both parseClass overloads wrap their
 * input in an XML parser and pass it to run, which sets this object as the delegate and judges the
 * result after the parse. The root's start event fills the search and paging fields, and later
 * start events build lists and items from them, so the fields must be set before the first child
 * arrives. What is built goes through setTopObject, which decides whether it stands alone,
 * replaces a text or joins a list of lists.
 */
#include "Classes/Model/VQDPeravoXMLParser.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoItemKinds.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoParserHandOver.h"

namespace {

// Widening keeps the sign, so a negative attribute becomes a huge number: -1 gives
// 18446744073709551615, not 4294967295.
std::uint64_t widened(std::int32_t value) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(value)); }

// E lists take each paging number from the element's own attribute when it has one.
std::uint64_t ownOrDocument(const platform::Dictionary& a, const char* key, std::uint64_t documentValue) {
    // Presence decides, not the number: an element that states 0 gets its own 0 and not the
    // document's value.
    return attributeText(a, key) ? widened(attributeInt(a, key)) : documentValue;
}

} // namespace

std::optional<VQDPeravoObject> VQDPeravoXMLParser::parseClass(const ExpectedClass& expected,
                                                              const std::optional<platform::Data>& data) {
    // Absent and empty data are turned away before a parser is made. The stream overload has no
    // such test; there, input without elements leaves topObject_ unset and run returns none.
    if (!data || data->empty()) return std::nullopt;
    platform::XMLParser parser(*data);
    return run(expected, parser);
}

std::optional<VQDPeravoObject> VQDPeravoXMLParser::parseClass(const ExpectedClass& expected,
                                                              platform::XMLParser::InputStream input) {
    platform::XMLParser parser(std::move(input));
    return run(expected, parser);
}

std::optional<VQDPeravoObject> VQDPeravoXMLParser::run(const ExpectedClass& expected, platform::XMLParser& parser) {
    parser.setShouldProcessNamespaces(false);
    // Needs this object to be owned by a shared_ptr, as parser() makes it; otherwise
    // weak_from_this() is empty and no events arrive. topObject_ is not cleared here, so a second
    // document read through the same object would be merged into the first one's result.
    parser.setDelegate(weak_from_this());
    bool parsed = parser.parse();
    if (!parsed || !topObject_) return std::nullopt;
    // An empty ExpectedClass means that no check is wanted. It is tested first because calling an
    // empty std::function throws.
    if (expected && !expected(*topObject_)) return std::nullopt;
    return topObject_;
}

std::uint64_t VQDPeravoXMLParser::contentTypeForString(const std::optional<std::string>& text) {
    // 0 stands for an absent text as well as an unknown one. Entries are found by name, so their
    // order has no effect: "station" gives 6 although it comes last.
    if (!text) return 0;
    static const std::pair<const char*, std::uint64_t> kTypes[] = {{"omr", 1},  {"omr+osr", 2}, {"sing", 3},   {"say", 4},
                                                                   {"text", 5}, {"site", 7},    {"station", 6}};
    for (const auto& [name, value] : kTypes)
        if (*text == name) return value;
    return 0;
}

void VQDPeravoXMLParser::setTopObject(VQDPeravoObject object) {
    // For the children "tracks", "artists" and "albums", the track list first becomes the top
    // object, the artist list then causes both to be wrapped in a list of lists, and the album
    // list is appended to that, which gives three entries in document order.
    if (!topObject_) {
        topObject_ = std::move(object);
        return;
    }
    auto* newItem = std::get_if<std::shared_ptr<PeravoItem>>(&object);
    auto* oldItem = std::get_if<std::shared_ptr<PeravoItem>>(&*topObject_);
    // A text top object stands alone: a "link" document holds nothing else. Should one come
    // with items anyway, the items win and the text is dropped.
    if (!newItem) return;
    if (!oldItem) {
        topObject_ = std::move(object);
        return;
    }
    auto top = std::dynamic_pointer_cast<PeravoItemList>(*oldItem);
    // Only a list of type PeravoDataTypeList is extended. An old top object that is a plain track
    // list is wrapped below instead, so its own entries stay apart from the new item.
    if (top && top->contentType() == PeravoDataTypeList) {
        auto items = top->array();
        items.push_back(*newItem);
        top->setArray(std::move(items));
        return;
    }
    // The first object's token wins; the second's is taken only when the first has none.
    const auto& token = (*oldItem)->searchToken() ? (*oldItem)->searchToken() : (*newItem)->searchToken();
    // The wrapper stands for no element in the document, so it gets nullptr in place of a parser
    // and has no subtree to take over. Its paging numbers are the document's.
    auto lists = PeravoItemList::initWithTypeGrouped(PeravoDataTypeList, false, searchId_, recordsPerPage_, totalPages_,
                                                     currentPage_, token, nullptr);
    lists->setArray({*oldItem, *newItem});
    topObject_ = VQDPeravoObject(std::shared_ptr<PeravoItem>(lists));
}

void VQDPeravoXMLParser::readRoot(const platform::Dictionary& a) {
    searchId_ = attributeText(a, "search_id");
    recordsPerPage_ = widened(attributeInt(a, "records_per_page"));
    totalPages_ = widened(attributeInt(a, "total_pages"));
    currentPage_ = widened(attributeInt(a, "current_page"));
    // A missing attribute means true, a 0 turns headers off and other numbers turn them on. Track
    // lists without a setting of their own fall back on this value.
    showListHeaders_ = attributeText(a, "show_list_headers") ? attributeInt(a, "show_list_headers") != 0 : true;
    contentType_ = contentTypeForString(attributeText(a, "content_type"));
    searchToken_ = attributeText(a, "search_token");
}

void VQDPeravoXMLParser::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                               const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                               const platform::XMLAttributes& a) {
    namespace kinds = PeravoItemKinds;
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    if (name == "corvane") {
        readRoot(a.dictionary());
        return;
    }

    enum Paging { Own, Document };
    // Every list gets the document's search ID and token and takes the parser over.
    auto list = [&](std::uint64_t contentType, Paging paging, bool titled, bool grouped = false,
                    std::optional<bool> headers = std::nullopt) {
        std::uint64_t records = recordsPerPage_, total = totalPages_, current = currentPage_;
        // Each number falls back separately: if the root has 20 records per page and 3 total
        // pages, an "artists" element that states only records_per_page="5" gets 5 records and 3
        // pages. Document lists ignore such attributes on the element.
        if (paging == Own) {
            records = ownOrDocument(a.dictionary(), "records_per_page", recordsPerPage_);
            total = ownOrDocument(a.dictionary(), "total_pages", totalPages_);
            current = ownOrDocument(a.dictionary(), "current_page", currentPage_);
        }
        auto made = PeravoItemList::initWithTypeGroupedShowListHeaders(contentType, grouped, headers.value_or(true), searchId_,
                                                                       records, total, current, searchToken_, &parser);
        if (titled) made->setTitle(attributeText(a.dictionary(), "name"));
        return made;
    };
    // Track lists show headers as the element says, else as the document says.
    auto trackHeaders = [&]() -> bool {
        return attributeText(a.dictionary(), "show_list_headers") ? attributeBool(a.dictionary(), "show_list_headers")
                                                                  : showListHeaders_;
    };

    std::shared_ptr<PeravoItem> made;
    if (name == "items")
        made = list(PeravoDataTypeNone, Own, true);
    else if (name == "tracks_grouped")
        made = list(PeravoDataTypeTrack, Own, true, true, trackHeaders());
    else if (name == "tracks")
        made = list(PeravoDataTypeTrack, Own, true, false, trackHeaders());
    else if (name == "lyric_matches")
        made = list(PeravoDataTypeLyricsMatch, Own, true);
    else if (name == "users")
        made = list(PeravoDataTypeUser, Document, true);
    else if (name == "artists")
        made = list(PeravoDataTypeArtist, Own, true);
    else if (name == "albums")
        made = list(PeravoDataTypeAlbum, Document, true);
    else if (name == "videos")
        made = list(PeravoDataTypeVideo, Document, false);
    else if (name == "search_terms")
        made = list(PeravoDataTypeSearchTerm, Document, false);
    else if (name == "sites" || name == "stations")
        made = list(PeravoDataTypeWebsite, Own, true);
    else if (name == "charts")
        made = list(PeravoDataTypeChart, Document, false);
    else if (name == "socialPosts" || name == "map_markers") {
        // Both kinds also take a presentation from the element's attributes, so the list is held
        // in its own variable until that is set.
        auto l = list(name == "socialPosts" ? PeravoDataTypeSocial : PeravoDataTypeMapMarker, Document, false);
        l->setItemPresentation(VQDItemPresentation::initWithAttributeDictionary(a));
        made = l;
    } else if (name == "buy_links")
        made = kinds::buyLink(a.dictionary(), parser);
    else if (name == "track")
        made = kinds::track(a, searchToken_, parser);
    else if (name == "lyric_match")
        made = kinds::lyricsMatch(a.dictionary(), searchToken_, parser);
    else if (name == "user_information")
        made = kinds::user(a.dictionary(), parser);
    else if (name == "artist_information" || name == "artist")
        made = kinds::artist(a.dictionary(), searchToken_, parser);
    else if (name == "album_information" || name == "album")
        made = kinds::album(a.dictionary(), searchToken_, parser);
    else if (name == "site")
        made = kinds::site(a.dictionary(), searchToken_);
    else if (name == "station")
        made = kinds::station(a.dictionary(), searchToken_, parser);
    else if (name == "chart")
        made = kinds::chart(a.dictionary(), parser);
    else if (name == "link") {
        // Both the type and a url are needed; a link that lacks either leaves the top object as it
        // was. The early return is there because a link makes a text, not an item.
        if (attributeText(a.dictionary(), "type") == "youtube_video")
            if (auto url = attributeText(a.dictionary(), "url")) setTopObject(*url);
        return;
    }
    // An element with an unlisted name makes nothing and leaves the delegate unchanged, so
    // elements nested in it are reported to this method too. A "tracks" inside an unknown wrapper
    // is therefore still read.
    if (made) setTopObject(std::move(made));
}
