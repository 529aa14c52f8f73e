/*
 * Holds a page of catalogue items, or a list of such lists, and fills it from XML callbacks, data
 * elements, an existing array or an archive. While parsing, the list acts as the parser's
 * delegate: start tags append items and a closing tag gives the parser back. In grouped mode,
 * lastParsedItem_ remembers the head of the current group, and later tracks are folded into it.
 * The paging fields then drive the next request, and fetched pages are appended to this list or to
 * the sublist of the same type.
 */
#include "Classes/Model/PeravoItemList.h"

#include "Classes/Model/PeravoItemKinds.h"
#include "Classes/Model/PeravoMapMarker.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDPeravoData.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDDataElement.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"

#include <cstdio>

namespace {
// Lists can sit inside another list's array, so the class is registered under its own name like
// any other item.
const bool kPeravoItemListRegistered = platform::ArchivableRegistry::registerClass<PeravoItemList>(PeravoItemList::kClassName);

std::string showListText(const std::optional<std::string>& s) { return s ? *s : "(null)"; }

std::string address(const char* className, const void* object) {
    char text[96];
    std::snprintf(text, sizeof text, "%s <%p>\n", className, object);
    return text;
}

// The number indexes the name table directly, so type 4 gives "Say". Larger values are printed as
// signed, which turns the highest 64-bit value into -1.
std::string queryTypeName(std::uint64_t type) {
    static const char* kNames[] = {
        "None", "OMR", "OMR+OSR", "Sing", "Say", "Text", "Station", "Site", "Needs audio upload", "Needs recognition"};
    if (type < std::size(kNames)) return kNames[type];
    return "Unrecognized query type " + std::to_string(static_cast<std::int64_t>(type));
}

// End tags at which a list that is not grouped gives the parser back. "search_terms" and
// "charts" are among them so that later elements are not read into those lists.
bool endsUngroupedList(const std::string& name) {
    // Names are compared whole. "tracks_grouped" is absent because it closes only grouped lists,
    // which never ask this function.
    static const char* kNames[] = {"items",  "tracks",      "lyric_matches", "users",        "artists",
                                   "albums", "shares",      "profiles",      "sites",        "stations",
                                   "videos", "socialPosts", "map_markers",   "search_terms", "charts"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}
} // namespace

std::shared_ptr<PeravoItemList>
PeravoItemList::initWithTypeGroupedShowListHeaders(std::uint64_t contentType, bool grouped, bool showListHeaders,
                                                   std::optional<std::string> searchId, std::uint64_t recordsPerPage,
                                                   std::uint64_t totalPages, std::uint64_t currentPage,
                                                   std::optional<std::string> searchToken, platform::XMLParser* parser) {
    auto list = std::make_shared<PeravoItemList>();
    list->contentType_ = contentType;
    list->grouped_ = grouped;
    list->showListHeaders_ = showListHeaders;
    list->searchId_ = std::move(searchId);
    list->recordsPerPage_ = recordsPerPage;
    list->totalPages_ = totalPages;
    list->currentPage_ = currentPage;
    // Room for ten items up front; this is no limit on the list's size.
    list->array_.reserve(10);
    list->setSearchToken(std::move(searchToken));
    list->setItemPresentation(VQDItemPresentation());
    // The hand-over comes last because the callbacks read grouped_, searchId_ and the search
    // token, which must be set by then. Without a parser the list simply stays empty.
    if (parser) list->handOver_.take(*parser, list);
    return list;
}

std::shared_ptr<PeravoItemList>
PeravoItemList::initWithTypeGrouped(std::uint64_t contentType, bool grouped, std::optional<std::string> searchId,
                                    std::uint64_t recordsPerPage, std::uint64_t totalPages, std::uint64_t currentPage,
                                    std::optional<std::string> searchToken, platform::XMLParser* parser) {
    return initWithTypeGroupedShowListHeaders(contentType, grouped, true, std::move(searchId), recordsPerPage, totalPages,
                                              currentPage, std::move(searchToken), parser);
}

// For lists filled by the caller and not by a parser; the paging fields are left at their
// defaults.
std::shared_ptr<PeravoItemList> PeravoItemList::initWithTypeSearchTokenSearchId(std::uint64_t contentType,
                                                                                std::optional<std::string> searchToken,
                                                                                std::optional<std::string> searchId) {
    auto list = std::make_shared<PeravoItemList>();
    list->contentType_ = contentType;
    list->searchId_ = std::move(searchId);
    list->array_.reserve(10);
    list->setSearchToken(std::move(searchToken));
    list->setItemPresentation(VQDItemPresentation());
    return list;
}

std::shared_ptr<PeravoItemList> PeravoItemList::initWithArrayContentType(Items items, std::uint64_t contentType) {
    auto list = std::make_shared<PeravoItemList>();
    list->array_ = std::move(items);
    list->contentType_ = contentType;
    list->setItemPresentation(VQDItemPresentation());
    return list;
}

// Only direct children named "track" are read, in document order. A child for which no track could
// be built is skipped, so the list may be shorter than the element, or empty.
std::shared_ptr<PeravoItemList>
PeravoItemList::listContainingTracksFromTracksElement(const VQDDataElement& tracks, const std::optional<std::string>& searchToken,
                                                      const std::optional<std::string>& searchID, bool includeArtists,
                                                      bool includeRecordings, bool includeExternalLinks) {
    auto list = initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, searchToken, searchID);
    for (const auto& child : tracks.elements()) {
        if (!child || child->name() != "track") continue;
        if (auto track = PeravoTrack::initWithSyncDataElement(*child, nullptr, searchToken, includeArtists, includeRecordings,
                                                              includeExternalLinks))
            list->array_.push_back(std::move(track));
    }
    return list;
}

std::shared_ptr<PeravoItemList>
PeravoItemList::listContainingOneTrackFromTrackElement(const VQDDataElement& track, std::shared_ptr<PeravoWebSite> station,
                                                       const std::optional<std::string>& searchToken,
                                                       const std::optional<std::string>& searchID) {
    auto list = initWithTypeSearchTokenSearchId(PeravoDataTypeTrack, searchToken, searchID);
    // The three flags ask for artists, but for neither recordings nor external links. If no track
    // can be built, the caller still gets a list, with nothing in it.
    if (auto item = PeravoTrack::initWithSyncDataElement(track, std::move(station), searchToken, true, false, false))
        list->array_.push_back(std::move(item));
    return list;
}

// A shallow copy: the new list has its own array, but the items and the message are shared with
// the source, so a change to an item shows in both lists. Base URL, title and format 3 query type
// are not carried over. A null source gives an empty list.
std::shared_ptr<PeravoItemList> PeravoItemList::initWithList(const PeravoItemList* other) {
    auto list = std::make_shared<PeravoItemList>();
    if (other) {
        list->searchId_ = other->searchId_;
        list->recordsPerPage_ = other->recordsPerPage_;
        list->totalPages_ = other->totalPages_;
        list->currentPage_ = other->currentPage_;
        list->contentType_ = other->contentType_;
        list->grouped_ = other->grouped_;
        list->msg_ = other->msg_;
        list->showListHeaders_ = other->showListHeaders_;
        list->setSearchToken(other->searchToken());
        list->array_ = other->array_;
    }
    list->setItemPresentation(VQDItemPresentation());
    return list;
}

// The set names this class as well, since a list of lists stores lists in its array.
// PeravoMapMarker is named here because the item kinds' own list does not include it.
platform::KeyedUnarchiver::ClassSet PeravoItemList::archivableClasses() {
    platform::KeyedUnarchiver::ClassSet classes{kClassName,
                                                PeravoItem::kClassName,
                                                VQDPeravoServerMessage::kClassName,
                                                VQDPeravoServerInlineMessage::kClassName,
                                                VQFTag::kClassName,
                                                VQFAdTracking::kClassName,
                                                PeravoMapMarker::kClassName};
    for (auto& name : PeravoItemKinds::archivableClassNames()) classes.insert(std::move(name));
    return classes;
}

// Null means either an index past the end or an empty slot in the array.
std::shared_ptr<PeravoItem> PeravoItemList::objectAtIndex(std::size_t index) const {
    return index < array_.size() ? array_[index] : nullptr;
}

// An item without an ID never matches, not even when the ID asked for is an empty string.
bool PeravoItemList::containsItemWithId(const std::string& itemId) const {
    for (const auto& item : array_)
        if (item && item->itemId() == itemId) return true;
    return false;
}

// Works only on a list of lists and goes one level deep. The block ends the whole walk, not just
// the current sublist, by setting stop.
void PeravoItemList::enumerateTopItemsUsingBlock(const TopItemBlock& block) const {
    if (!block || contentType_ != PeravoDataTypeList) return;
    std::uint64_t index = 0;
    bool stop = false;
    for (const auto& element : array_) {
        auto sublist = std::dynamic_pointer_cast<PeravoItemList>(element);
        if (!sublist) continue;
        for (const auto& item : sublist->array_) {
            if (!item) continue;
            auto entry = PeravoItemKinds::topItemTextAndId(*item, sublist->contentType_);
            if (!entry) continue;
            // The index counts reported entries across all sublists. With two tracks, then three
            // users, then one artist, the block sees 0, 1 and 2, because users yield no entry and
            // use up no number.
            block(entry->first, entry->second, index++, stop);
            if (stop) return;
        }
    }
}

// Items appear by class name only, so a nested list is not expanded.
std::string PeravoItemList::description() const {
    std::string items = "(";
    for (const auto& item : array_) items += "\n\t\t" + (item ? item->className() : std::string("(null)"));
    items += array_.empty() ? ")" : "\n\t)";
    return address(kClassName, this) + "\tcontentType: " + std::to_string(contentType_) +
           "\n\tbaseURL: " + showListText(baseUrl_) + "\n\tsearchId: " + showListText(searchId_) + "\n\tarray: " + items +
           "\n\ttitle: " + showListText(title_) + "\n\tmsg: " + (msg_ ? msg_->description() : "(null)") +
           "\n\tsearch token: " + showListText(searchToken()) + "\n\tformat 3 type: " + std::to_string(format3QueryType_) + " (" +
           queryTypeName(format3QueryType_) + ")\n";
}

std::string PeravoItemList::chartDescription() const {
    std::string text = "Chart count: " + std::to_string(array_.size()) + "\n";
    for (const auto& item : array_) text += "Chart: " + (item ? item->className() : std::string("(null)")) + "\n";
    return text;
}

// A zero in any of the three paging fields means there is no paging to go by, so there is no
// address. The last page is not checked here; moreAvailable() does that.
std::optional<std::string> PeravoItemList::nextPageURLString() const {
    if (recordsPerPage_ == 0 || totalPages_ == 0 || currentPage_ == 0) return std::nullopt;
    // Parameters are joined with "&", so the base URL is expected to have its query started
    // already. A list at page 2 asks for pageNumber=3.
    std::string url = baseUrl_.value_or("") + "&pageNumber=" + std::to_string(currentPage_ + 1);
    if (searchId_) url += "&search_id=" + *searchId_;
    // The page size is added only when the text "recordsPerPage" does not occur in the address
    // yet, so a size already in the base URL is kept.
    if (url.find("recordsPerPage") == std::string::npos) url += "&recordsPerPage=" + std::to_string(recordsPerPage_);
    return url;
}

// Returns null when no address can be formed, so the caller must check before using the grabber.
std::shared_ptr<PeravoGrabber> PeravoItemList::getNextPageFromCaller(std::shared_ptr<PeravoGrabberDelegate> caller) const {
    auto url = nextPageURLString();
    if (!url) return nullptr;
    return PeravoGrabber::initWithUrl(*url, std::move(caller));
}

// A missing or empty page changes nothing, so the same page can be asked for again. Otherwise the
// items go to the end and the page number moves on: 10 items at page 1 plus 5 from page 2 make 15
// items at page 2. Total pages and page size stay as they were.
bool PeravoItemList::addPageFromItems(const std::shared_ptr<PeravoItemList>& page) {
    if (!page || page->array_.empty()) return false;
    currentPage_ = page->currentPage_;
    array_.insert(array_.end(), page->array_.begin(), page->array_.end());
    return true;
}

// In a list of lists the page goes to the first sublist with the page's content type, and that
// sublist's page number advances, not this list's. The result is false when the data gives no page
// or no sublist has its type.
bool PeravoItemList::addPageFromData(const std::optional<platform::Data>& data) {
    auto page = VQDPeravoData::peravoListFromXmlData(data);
    if (contentType_ != PeravoDataTypeList) return addPageFromItems(page);
    // Needed before the loop reads the page's type; the branch above leaves a null page to
    // addPageFromItems().
    if (!page) return false;
    for (const auto& element : array_)
        if (auto sublist = std::dynamic_pointer_cast<PeravoItemList>(element))
            if (sublist->contentType_ == page->contentType_) return sublist->addPageFromItems(page);
    return false;
}

bool PeravoItemList::moreAvailable() const {
    // Pages count from 1, and 0 means unknown. With totalPages_ at 3, pages 1 and 2 have more and
    // page 3 does not.
    if (!baseUrl_ || recordsPerPage_ == 0 || currentPage_ == 0 || currentPage_ >= totalPages_) return false;
    // A base URL that already names a search needs the list to hold a search ID as well; without
    // one, no further page is offered.
    return searchId_ || baseUrl_->find("search_id=") == std::string::npos;
}

// Takes the three counters only. Base URL and search ID stay this list's own, so later page
// requests still go to its own address.
void PeravoItemList::copyPagingInfoFromList(const PeravoItemList* other) {
    if (!other || other == this) return;
    recordsPerPage_ = other->recordsPerPage_;
    totalPages_ = other->totalPages_;
    currentPage_ = other->currentPage_;
}

std::optional<std::string> PeravoItemList::firstBaseURLStringAvailable() const {
    // Walking a copy keeps the elements alive and the loop valid whatever happens to the array
    // meanwhile.
    const Items snapshot = array_;
    bool hasSublist = false;
    for (const auto& element : snapshot) {
        auto sublist = std::dynamic_pointer_cast<PeravoItemList>(element);
        if (!sublist) continue;
        hasSublist = true;
        if (sublist->baseUrl_) return sublist->baseUrl_;
    }
    // The list's own URL counts only when it holds no sublists. If it has sublists but none has a
    // URL, the answer is none, even when the list itself has one.
    return hasSublist ? std::nullopt : baseUrl_;
}

void PeravoItemList::parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                                           const std::optional<std::string>&, const std::optional<std::string>& qualifiedName,
                                           const platform::XMLAttributes& a) {
    namespace kinds = PeravoItemKinds;
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    const auto& token = searchToken();
    std::shared_ptr<PeravoItem> item;
    if (name == "artist_name_group") {
        // A new group starts without a head, so the next track becomes one and is not merged into
        // the group before it.
        lastParsedItem_.reset();
        return;
    }
    if (name == "track" || name == "lyric_match") {
        // The two constructors differ in the attributes they take: a track gets the parser's own
        // form, a lyrics match a dictionary.
        item = name == "track" ? kinds::track(a, token, parser) : kinds::lyricsMatch(a.dictionary(), token, parser);
        if (!item) return;
        // Set before the track is stored, because the pointer is moved away below. Lyrics matches
        // do not get the list's search ID here.
        if (name == "track") kinds::setTrackSearchId(*item, searchId_);
        if (grouped_)
            appendGroupedTrack(std::move(item));
        else
            array_.push_back(std::move(item));
        return;
    }
    if (name == "user")
        item = kinds::user(a.dictionary(), parser);
    else if (name == "artist")
        item = kinds::artist(a.dictionary(), token, parser);
    else if (name == "album")
        item = kinds::album(a.dictionary(), token, parser);
    else if (name == "video")
        item = kinds::video(a.dictionary(), parser);
    else if (name == "search_term")
        item = kinds::searchTerm(a.dictionary());
    else if (name == "chart")
        item = kinds::chart(a.dictionary(), parser);
    else if (name == "site")
        item = kinds::site(a.dictionary(), token);
    else if (name == "station")
        item = kinds::station(a.dictionary(), token, parser);
    else if (name == "socialPost")
        item = kinds::socialPost(a.dictionary());
    else if (name == "map_marker")
        item = PeravoMapMarker::initWithAttributes(a.dictionary());
    // Elements that match no name above leave the item null, as does a kind that yields none, so
    // wrapper tags pass without adding an empty slot.
    if (item) array_.push_back(std::move(item));
}

void PeravoItemList::parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                                         const std::optional<std::string>&, const std::optional<std::string>& qualifiedName) {
    const std::string& name = PeravoParserHandOver::elementName(elementName, qualifiedName);
    // A grouped list passes several inner "tracks" end tags and must keep the parser until
    // "tracks_grouped"; treating them as the ungrouped case does would end it after the first.
    if (grouped_) {
        // Folds in the group's last track, which no following track will trigger. The head is
        // tested first because the merge dereferences it.
        if ((name == "tracks" || name == "lyric_matches") && lastParsedItem_) mergeLastIntoGroupHead();
        if (name == "tracks_grouped") handOver_.giveBack(parser);
        return;
    }
    if (endsUngroupedList(name)) handOver_.giveBack(parser);
}

// Merging runs one track behind. For T1, T2, T3 in a group, T1 becomes the head, T2 is added, and
// T3's arrival folds T2 into T1 before T3 is added; the end tag then folds T3, leaving T1 alone.
// Whatever a track gains between its own start and the next one is thus still merged.
void PeravoItemList::appendGroupedTrack(std::shared_ptr<PeravoItem> track) {
    if (!lastParsedItem_)
        lastParsedItem_ = track;
    else
        mergeLastIntoGroupHead();
    array_.push_back(std::move(track));
}

// One track per group: the head takes what the group's later tracks carry, and they go.
void PeravoItemList::mergeLastIntoGroupHead() {
    // Requires a head in lastParsedItem_. When the head itself is the last element the group has
    // nothing to merge, and going on would merge it with itself and drop it.
    if (array_.empty() || array_.back() == lastParsedItem_) return;
    std::shared_ptr<PeravoItem> last = array_.back();
    if (last) PeravoItemKinds::mergeIntoGroupHead(*lastParsedItem_, *last);
    array_.pop_back();
}

void PeravoItemList::encodeWithCoder(platform::KeyedArchiver& coder) const {
    // Numbers are stored as 32 bits, so larger values lose their upper half. The grouping flag,
    // the title and the format 3 query type are not stored.
    coder.encodeInt32(static_cast<std::int32_t>(contentType_), "contentType");
    coder.encodeObject(platform::ArchiveNode::fromObjects(array_), "array");
    coder.encodeString(searchId_, "searchId");
    coder.encodeString(baseUrl_, "baseUrl");
    coder.encodeInt32(static_cast<std::int32_t>(recordsPerPage_), "recordsPerPage");
    coder.encodeInt32(static_cast<std::int32_t>(totalPages_), "totalPages");
    coder.encodeInt32(static_cast<std::int32_t>(currentPage_), "currentPage");
    coder.encodeString(searchToken(), "searchToken");
    coder.encodeObject(msg_, "messageFormat4_3");
    coder.encodeBool(showListHeaders_, "showListHeaders");
}

void PeravoItemList::initWithCoder(platform::KeyedUnarchiver& coder) {
    showListHeaders_ = false; // an archive without the key shows no headers
    // Going through uint32_t keeps a stored negative from spreading into the upper 32 bits: -1
    // reads back as 4294967295 and not as the highest 64-bit value. The paging fields below do the
    // same.
    contentType_ = static_cast<std::uint32_t>(coder.decodeInt32("contentType"));
    // A missing or unreadable array becomes an empty list, not a failure.
    array_ = coder.decodeArrayOfObjectsOfClass<PeravoItem>("array").value_or(Items());
    searchId_ = coder.decodeString("searchId");
    baseUrl_ = coder.decodeString("baseUrl");
    recordsPerPage_ = static_cast<std::uint32_t>(coder.decodeInt32("recordsPerPage"));
    totalPages_ = static_cast<std::uint32_t>(coder.decodeInt32("totalPages"));
    currentPage_ = static_cast<std::uint32_t>(coder.decodeInt32("currentPage"));
    setSearchToken(coder.decodeString("searchToken"));
    msg_ = coder.decodeObjectOfClass<VQDPeravoServerMessage>("messageFormat4_3");
    // Tried only when the newer key gave no message, so an archive in the older inline form still
    // gets its message.
    if (!msg_) msg_ = VQDPeravoServerMessage::initAs4point2FormatInlineWithCoder(coder);
    if (coder.containsValueForKey("showListHeaders")) showListHeaders_ = coder.decodeBool("showListHeaders");
    setItemPresentation(VQDItemPresentation());
    format3QueryType_ = 0;
}

// For a list of lists this adds up the sublists' counts, so sublists of 3 and 4 items give 7, and
// members that are not lists add nothing. Any other list answers its own count.
std::size_t PeravoItemList::numItems() const {
    if (contentType_ != PeravoDataTypeList) return count();
    std::size_t total = 0;
    for (const auto& item : array_)
        if (auto member = std::dynamic_pointer_cast<PeravoItemList>(item)) total += member->count();
    return total;
}
