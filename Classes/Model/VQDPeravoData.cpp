/*
 * Turns XML documents into catalogue objects and builds log fragments, share links and comparisons
 * from an item's type and ID. The list functions give the parser a class predicate, then hand the
 * result and the document's content type to postProcess, which removes empty sublists and unwraps
 * a lone one. Fragments and links look up one table by item type, so a type absent from it yields
 * an empty string or no link.
 */
#include "Classes/Model/VQDPeravoData.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "library/VQFoundation/NSString+VQF.h"

namespace {

// Gives null both for a variant that holds another alternative, such as a string, and for a null
// item pointer, so callers need a single check.
std::shared_ptr<PeravoItem> itemOf(const VQDPeravoObject& object) {
    auto* item = std::get_if<std::shared_ptr<PeravoItem>>(&object);
    return item ? *item : nullptr;
}

bool isItemList(const VQDPeravoObject& object) { return std::dynamic_pointer_cast<PeravoItemList>(itemOf(object)) != nullptr; }

struct Fragments {
    const char* log;
    const char* shortLog;
    const char* webQuery;
};

// A null member means the type has no fragment of that kind: a chart has a log fragment but
// neither a short one nor a web query.
const Fragments* fragmentsFor(std::uint64_t type) {
    static const Fragments kTrack{"&track_id=", "&t=", "?t="}, kArtist{"&artist_id=", "&ar=", "?ar="},
        kAlbum{"&album_id=", "&al=", "?al="}, kUser{"&username=", "&u=", "?un="},
        kRecording{"&recording_id=", "&recording_id=", "?r="}, kChart{"&chart_id=", nullptr, nullptr},
        kWebsite{"&station_id=", "&st=", "?st="};
    switch (type) {
    case PeravoDataTypeTrack: return &kTrack;
    case PeravoDataTypeArtist: return &kArtist;
    case PeravoDataTypeAlbum: return &kAlbum;
    case PeravoDataTypeUser: return &kUser;
    case PeravoDataTypeRecording: return &kRecording;
    case PeravoDataTypeChart: return &kChart;
    case PeravoDataTypeWebsite: return &kWebsite;
    default: return nullptr;
    }
}

// Item IDs come from the server and become query values: encoded, so an ID cannot add parameters.
std::string encodedItemId(const PeravoItem& item) {
    auto id = item.itemId();
    return id ? stringByURLEncoding(*id) : std::string("(null)");
}

// The member pointer selects the table column: for a track with ID 12, log gives &track_id=12 and
// shortLog gives &t=12. A null item, an unlisted type or a null column gives an empty string.
std::string fragment(const PeravoItem* item, const char* Fragments::*which) {
    if (!item) return {};
    const Fragments* f = fragmentsFor(item->itemType());
    if (!f || !(f->*which)) return {};
    return std::string(f->*which) + encodedItemId(*item);
}

} // namespace

std::optional<VQDPeravoObject> VQDPeravoData::peravoObjectFromXmlData(const std::optional<platform::Data>& data) {
    if (!data) return std::nullopt;
    return VQDPeravoXMLParser::parser()->parseClass(nullptr, data);
}

std::shared_ptr<PeravoItemList> VQDPeravoData::peravoListFromXmlData(const std::optional<platform::Data>& data) {
    // Held in a local because its content type is read after the parse.
    auto parser = VQDPeravoXMLParser::parser();
    auto object = parser->parseClass(isItemList, data);
    return postProcess(object, parser->contentType());
}

std::shared_ptr<PeravoItemList> VQDPeravoData::peravoListFromXmlStream(platform::XMLParser::InputStream input) {
    auto parser = VQDPeravoXMLParser::parser();
    auto object = parser->parseClass(isItemList, std::move(input));
    return postProcess(object, parser->contentType());
}

std::shared_ptr<PeravoItemList> VQDPeravoData::postProcess(const std::optional<VQDPeravoObject>& object,
                                                           std::uint64_t documentContentType) {
    auto list = object ? std::dynamic_pointer_cast<PeravoItemList>(itemOf(*object)) : nullptr;
    if (!list) return nullptr;
    // Content types 1 to 7 pass through as the query type and other values become 0, so 7 stays 7
    // and 8 becomes 0.
    std::uint64_t queryType = documentContentType >= 1 && documentContentType <= 7 ? documentContentType : 0;
    list->setFormat3QueryType(queryType);
    if (list->contentType() == PeravoDataTypeList) {
        PeravoItemList::Items kept;
        for (const auto& element : list->array()) {
            auto sublist = std::dynamic_pointer_cast<PeravoItemList>(element);
            // Elements that are not lists are kept; sublists are dropped when empty. With sublists
            // of 0, 4 and 0 items one remains, and it is returned in place of the outer list.
            if (!sublist || sublist->count() > 0) kept.push_back(element);
        }
        list->setArray(std::move(kept));
        if (list->count() == 1)
            if (auto only = std::dynamic_pointer_cast<PeravoItemList>(list->array().front())) list = only;
    }
    // Set again because list may now point to the unwrapped sublist, which the first call did not
    // reach.
    list->setFormat3QueryType(queryType);
    return list;
}

std::shared_ptr<PeravoItem> VQDPeravoData::parseItem(const std::optional<platform::Data>& data,
                                                     const std::function<bool(const PeravoItem&)>& isExpected) {
    auto object = VQDPeravoXMLParser::parser()->parseClass(
        [&](const VQDPeravoObject& o) {
            auto item = itemOf(o);
            return item && isExpected(*item);
        },
        data);
    return object ? itemOf(*object) : nullptr;
}

std::optional<std::string> VQDPeravoData::youTubeUrlFromXmlData(const std::optional<platform::Data>& data) {
    auto object = VQDPeravoXMLParser::parser()->parseClass(
        [](const VQDPeravoObject& o) { return std::holds_alternative<std::string>(o); }, data);
    if (!object) return std::nullopt;
    // std::get throws on another alternative, so this line relies on the predicate having limited
    // the result to strings.
    return std::get<std::string>(*object);
}

// The search record's fragments come with its class; until then a query names nothing.
std::string VQDPeravoData::logIdOfItem(const PeravoItem* item) { return fragment(item, &Fragments::log); }

std::string VQDPeravoData::shortLogIdOfItem(const PeravoItem* item) { return fragment(item, &Fragments::shortLog); }

std::optional<std::string> VQDPeravoData::getPeravoUrlForItem(const PeravoItem* item) {
    if (!item) return std::nullopt;
    const Fragments* f = fragmentsFor(item->itemType());
    if (!f || !f->webQuery) return std::nullopt;
    return std::string("http://") + kPublicWebHost + "/" + f->webQuery + encodedItemId(*item);
}

bool VQDPeravoData::peravoItemIsSameAsItem(const PeravoItem* a, const PeravoItem* b) {
    if (!a || !b) return false;
    auto idA = a->itemId(), idB = b->itemId();
    // Two items without IDs do not count as the same, even when both pointers are equal.
    return idA && idB && a->itemType() == b->itemType() && *idA == *idB;
}

std::shared_ptr<PeravoItemList> VQDPeravoData::combineListWithList(std::shared_ptr<PeravoItemList> a,
                                                                   std::shared_ptr<PeravoItemList> b) {
    // With one list absent the other is returned unwrapped, and with both absent the result is
    // null.
    if (!a) return b;
    if (!b) return a;
    auto token = a->searchToken() ? a->searchToken() : b->searchToken();
    auto lists = PeravoItemList::initWithTypeGrouped(PeravoDataTypeList, false, std::nullopt, 0, 0, 0, token, nullptr);
    lists->setArray({a, b});
    return lists;
}
