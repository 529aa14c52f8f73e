/*
 * Turns parser events into a page model by keeping open elements on a stack: a card or page-level
 * marker, a data object above it, and that object's data element on top. A closing data object
 * takes in its element and goes to the card beneath, or its content goes into the page's shared
 * objects. Byte ranges of cards are recorded on the way, so that a card repeating one of the shown
 * page can be left unread and its content moved over afterwards. The order is setShownPage, then
 * the parse, then takeOverShownCards.
 */
#include "Classes/cards/VQFPageContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemKinds.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoObjectPool.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/Model/VQFArrayXMLData.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/Model/VQFDataXMLServerClientUtility.h"
#include "Classes/Model/VQFImageLink.h"
#include "Classes/Model/VQFTag.h"
#include "Classes/Model/VQFXMLSubtreeSkipper.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFLyricsDetail.h"
#include "Classes/cards/VQFSponsor.h"
#include "Classes/cards/VQFTutorial.h"

#include <algorithm>
#include <cstring>

using namespace std::string_view_literals;

namespace {

using Archivable = std::shared_ptr<platform::Archivable>;

// A name added here needs its own branch in listDataType too, which otherwise types it as images;
// startDataElement reads these names as a VQFDataObjectList.
constexpr std::string_view kListElements[] = {"track_list", "album_list", "artist_list", "video_list", "item_list", "image_list"};

bool isListElement(const std::string& name) {
    for (std::string_view list : kListElements)
        if (name == list) return true;
    return false;
}

VQFDataObjectDataType listDataType(const std::string& name) {
    if (name == "track_list"sv) return VQFDataObjectDataTypeTracks;
    if (name == "album_list"sv) return VQFDataObjectDataTypeAlbums;
    if (name == "artist_list"sv) return VQFDataObjectDataTypeArtists;
    if (name == "video_list"sv) return VQFDataObjectDataTypeVideos;
    if (name == "item_list"sv) return VQFDataObjectDataTypeItems;
    return VQFDataObjectDataTypeImages;
}

// Elements the page reads as data elements, with their data type; arrays come last, by name.
bool isDataElement(const std::string& name, VQFDataObjectDataType& type) {
    static const std::map<std::string, VQFDataObjectDataType, std::less<>> kElements = {
        {"track", VQFDataObjectDataTypeTracks},
        {"artist", VQFDataObjectDataTypeArtists},
        {"album", VQFDataObjectDataTypeAlbums},
        {"video", VQFDataObjectDataTypeVideos},
        {"tag", VQFDataObjectDataTypeTag},
        {"external_link", VQFDataObjectDataTypeExternalLinks},
        {"station", VQFDataObjectDataTypeStation},
        {"image_link", VQFDataObjectDataTypeImages},
        {"lyrics_detail", VQFDataObjectDataTypeLyricsDetail},
        {"browser_content", VQFDataObjectDataTypeBrowserContent},
        {"ad_tracking", VQFDataObjectDataTypeAdTracking},
        {"share_messages", VQFDataObjectDataTypeShareMessages},
        {"chart", VQFDataObjectDataTypeChart},
        {"dictionary", VQFDataObjectDataTypeDictionary},
        {"tutorial", VQFDataObjectDataTypeTutorial},
    };
    if (auto it = kElements.find(name); it != kElements.end()) {
        type = it->second;
        return true;
    }
    if (isListElement(name)) {
        type = listDataType(name);
        return true;
    }
    return VQFArrayXMLData::canParseXMLElementWithName(name, &type);
}

VQFPageObject arrayObject(const VQFArrayData& data) {
    if (const auto* items = std::get_if<std::vector<Archivable>>(&data)) return *items;
    if (const auto* list = std::get_if<std::shared_ptr<PeravoItemList>>(&data)) return Archivable(*list);
    return VQFPageObject();
}

// Whether two byte ranges, each checked to lie within its input, hold the same bytes.
bool sameBytes(const platform::Data& a, std::size_t aBegin, std::size_t aEnd, const platform::Data& b, std::size_t bBegin,
               std::size_t bEnd) {
    // Ranges are half open. The bounds are tested first so that no iterator is formed past the
    // data: 300 to 360 in an input of 350 bytes is simply unequal. Two empty ranges count as
    // equal.
    if (aBegin > aEnd || aEnd > a.size() || bBegin > bEnd || bEnd > b.size() || aEnd - aBegin != bEnd - bBegin) return false;
    return std::equal(a.begin() + long(aBegin), a.begin() + long(aEnd), b.begin() + long(bBegin));
}

// An empty range counts as blank. Unlike sameBytes this does not test its bounds, so callers must
// pass ranges that are in order and inside the data.
bool blank(const platform::Data& data, std::size_t begin, std::size_t end) {
    return std::all_of(data.begin() + long(begin), data.begin() + long(end),
                       [](std::uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
}

std::string_view textAt(const platform::Data& data, std::size_t begin, std::size_t end) {
    return {reinterpret_cast<const char*>(data.data()) + begin, end - begin};
}

} // namespace

// The parser takes the bytes over, and they are read again through inputBytes when pages are
// compared. The page has to sit in a shared_ptr from the start, because parsing calls
// shared_from_this.
std::shared_ptr<VQFPageContentDataSource> VQFPageContentDataSource::initWithXMLData(platform::Data data) {
    auto page = std::make_shared<VQFPageContentDataSource>();
    page->parser_ = std::make_unique<platform::XMLParser>(std::move(data));
    page->parser_->setDelegate(page);
    return page;
}

void VQFPageContentDataSource::parsePageWithCompletionHandler(CompletionHandler handler,
                                                              std::shared_ptr<platform::DispatchQueue> queue) {
    if (!queue) queue = platform::DispatchQueue::main();
    // The exchange lets exactly one of several concurrent calls see false and go on to parse; the
    // others get the error, still asynchronously on their queue.
    if (hasAlreadyParsed_.exchange(true)) {
        if (handler)
            queue->async([handler = std::move(handler)] {
                handler(false, platform::Error(kParseErrorDomain, kAlreadyParsedErrorCode, "The page was parsed already"));
            });
        return;
    }
    parseQueue_ = platform::DispatchQueue::create(kParseQueueLabel);
    parseQueue_->async([self = shared_from_this(), handler = std::move(handler), queue]() mutable {
        const bool ok = self->parser_->parse();
        std::optional<platform::Error> error = ok ? std::nullopt : self->parser_->parserError();
        self->skipper_.reset();
        self->contentClasses_ = {};
        // Emptied while shown_ is still held, since the keys are views into that page's bytes.
        self->shownPlacesByTag_ = {};
        self->shownPlaceKept_ = {};
        // Stored after the other writes to the page: the release pairs with the acquire in
        // setShownPage, so a thread that reads true there also sees the cards and places this one
        // wrote.
        self->parseFinished_.store(true, std::memory_order_release);
        // What this thread took for the page's objects and did not use serves other pages.
        PeravoObjectPool::giveBackThreadSpares();
        // The page is let go on the completion queue, not on its own parse queue.
        queue->async([self = std::move(self), handler = std::move(handler), ok, error] {
            if (handler) handler(ok, error);
        });
    });
}

std::shared_ptr<VQFCardSpecifier>
VQFPageContentDataSource::createCardSpecifierWithCardTypeString(const std::optional<std::string>& typeString,
                                                                std::shared_ptr<VQFCardContentDataSource> contentDataSource) {
    auto specifier = std::make_shared<VQFCardSpecifier>();
    specifier->cardTypeString = typeString;
    specifier->cardType = cardTypeWithCardTypeString(typeString);
    specifier->contentDataSource = std::move(contentDataSource);
    return specifier;
}

VQFPageObject VQFPageContentDataSource::sharedObjectForKey(const std::string& key) const {
    auto it = pageLevelData_.find(key);
    return it == pageLevelData_.end() ? VQFPageObject() : it->second;
}

// The cards hear first, then the map changes, then they hear again with both objects. The old
// object is copied up front, because its map entry is overwritten or erased before the second
// round.
void VQFPageContentDataSource::setSharedObject(VQFPageObject object, const std::string& key) {
    const VQFPageObject old = sharedObjectForKey(key);
    // Set on any call, even one that stores an equal object. From then on no later page takes this
    // one's cards over or counts as reading the same.
    sharedObjectsChanged_ = true;
    const auto cards = cards_; // a card may change the page while it hears
    for (const auto& card : cards)
        if (card->contentDataSource) card->contentDataSource->sharedObjectWillBeUpdatedWithKey(key);
    if (object.has_value())
        pageLevelData_[key] = object;
    else
        pageLevelData_.erase(key);
    for (const auto& card : cards)
        if (card->contentDataSource) card->contentDataSource->sharedObjectDidUpdateWithKey(key, old, object);
}

std::vector<std::string> VQFPageContentDataSource::sharedObjectKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, object] : pageLevelData_) keys.push_back(key);
    return keys;
}

VQFCardType VQFPageContentDataSource::cardTypeWithCardTypeString(const std::optional<std::string>& text) {
    return VQFDataXMLServerClientUtility::cardTypeWithCardTypeString(text);
}

VQFPageType VQFPageContentDataSource::pageTypeWithPageTypeString(const std::optional<std::string>& text) {
    return VQFDataXMLServerClientUtility::pageTypeWithPageTypeString(text);
}

std::optional<VQFCardContentDataSourceClass> VQFPageContentDataSource::cardContentDataSourceWithCardType(VQFCardType type) {
    return VQFCardContentDataSourceRegistry::classWithCardType(type);
}

std::optional<VQFCardContentDataSourceClass>
VQFPageContentDataSource::cardContentDataSourceWithCardTypeString(const std::optional<std::string>& text) {
    return cardContentDataSourceWithCardType(cardTypeWithCardTypeString(text));
}

// An absent class is cached as well, so an unsupported type costs one lookup. The result refers
// into a vector that may grow at the next new type, so use it before asking again.
const std::optional<VQFCardContentDataSourceClass>& VQFPageContentDataSource::contentClassOfCardType(VQFCardType type) {
    // A page has cards of a few types: each is looked up in the registry once a parse.
    for (const auto& [known, contentClass] : contentClasses_)
        if (known == type) return contentClass;
    return contentClasses_.emplace_back(type, cardContentDataSourceWithCardType(type)).second;
}

void VQFPageContentDataSource::skip(platform::XMLParser& parser) { skipper_ = VQFXMLSubtreeSkipper::skipCurrentElement(parser); }

void VQFPageContentDataSource::parserDidStartElement(platform::XMLParser& parser, const std::string& name,
                                                     const std::optional<std::string>&, const std::optional<std::string>&,
                                                     const platform::XMLAttributes& attributes) {
    if (state_ == SkippingCard) return;
    if (name == "page"sv) {
        pageAttributes_ = std::make_shared<VQFPageAttributes>(attributes.dictionary());
    } else if (name == "card"sv) {
        // Cards do not nest: a card inside a card is read past whole.
        if (state_ != Outside) return skip(parser);
        // Marked before the type is looked up, so that cards without a content class get a place
        // too and the bytes after them are measured from their end.
        markCardBegin(parser);
        auto typeString = attributeText(attributes.dictionary(), "type");
        const VQFCardType type = cardTypeWithCardTypeString(typeString);
        const auto& contentClass = contentClassOfCardType(type);
        if (!contentClass) {
            state_ = SkippingCard;
            return parser.skipCurrentElement();
        }
        auto specifier = std::make_shared<VQFCardSpecifier>();
        specifier->cardTypeString = std::move(typeString);
        specifier->cardType = type;
        // Asked before any content is made, since a repeat needs none. The specifier pushed here
        // has no contentDataSource; it holds the card's slot in document order until
        // takeOverShownCards fills it.
        if (const auto place = shownPlaceRepeated(parser)) {
            // The shown page's card stands for it: nothing of it is made.
            state_ = KeepingCard;
            keptShownPlace_ = *place;
            stack_.pushObject(std::move(specifier));
            return parser.skipCurrentElement();
        }
        state_ = BuildingCard;
        specifier->contentDataSource = contentClass->make();
        specifier->contentDataSource->initWithXMLAttributes(attributes.dictionary());
        stack_.pushObject(std::move(specifier));
    } else if (name == "data_objects"sv) {
        // Inside a card no marker is pushed, so the card itself stays beneath the data objects and
        // becomes their owner.
        if (state_ == Outside) stack_.pushObject(PageLevel{});
    } else if (name == "data_object"sv) {
        stack_.pushObject(VQFDataObject::initWithXMLAttributes(attributes.dictionary()));
    } else if (name == "corvane"sv) {
        // Passed to the track, artist and album elements that start before the closing tag, which
        // clears it.
        searchToken_ = attributeText(attributes.dictionary(), "search_token");
    } else if (name == "share_message"sv || name == "entry"sv) {
        Open* top = stack_.topInPlace();
        auto* element = top ? std::get_if<Element>(top) : nullptr;
        // Only an open share_messages or dictionary element has a dictionary to fill; under
        // anything else these children are ignored.
        if (!element || !element->dictionary) return;
        platform::Dictionary& dictionary = *element->dictionary;
        // Stored under its type with its attributes as the value; a repeated type replaces the
        // earlier one, and without a type it is dropped.
        if (name == "share_message"sv) {
            if (auto type = attributeText(attributes.dictionary(), "type"))
                dictionary[*type] = platform::Value(attributes.dictionary());
        } else if (auto key = attributeText(attributes.dictionary(), "key"),
                   value = attributeText(attributes.dictionary(), "value");
                   key && value) {
            dictionary[*key] = platform::Value(*value);
        }
    } else {
        startDataElement(parser, name, attributes);
    }
}

// A data element is read only as the first element of a data object; any other one is read past
// whole, so that it can never be taken for the card or data object enclosing it.
void VQFPageContentDataSource::startDataElement(platform::XMLParser& parser, const std::string& name,
                                                const platform::XMLAttributes& attributes) {
    VQFDataObjectDataType type = VQFDataObjectDataTypeNone;
    // Names turned away here are not skipped, so their children are still reported. A sponsor is
    // read from an external_link in a data object named sponsor.
    if (name == "sponsor"sv || !isDataElement(name, type)) return;
    Open* top = stack_.topInPlace();
    auto* dataObjectRef = top ? std::get_if<std::shared_ptr<VQFDataObject>>(top) : nullptr;
    // With a track already read, the stack is card, data object, Element; a second track finds the
    // Element on top and is skipped, leaving the first in place.
    if (!dataObjectRef) return skip(parser);
    VQFDataObject* const dataObject = dataObjectRef->get(); // held by the stack below the element

    Element element;
    const std::optional<std::string> noToken;
    if (name == "track"sv)
        element.object = Archivable(PeravoItemKinds::track(attributes, searchToken_, parser));
    else if (name == "artist"sv)
        element.object = Archivable(PeravoItemKinds::artist(attributes.dictionary(), searchToken_, parser));
    else if (name == "album"sv)
        element.object = Archivable(PeravoItemKinds::album(attributes.dictionary(), searchToken_, parser));
    else if (name == "video"sv)
        element.object = Archivable(PeravoItemKinds::video(attributes.dictionary(), parser));
    else if (name == "tag"sv)
        element.object = Archivable(VQFTag::initWithXMLAttributes(attributes, &parser));
    else if (name == "external_link"sv) {
        // One element name gives two kinds of object: the enclosing data object's name decides,
        // and type is changed from the external-link type isDataElement gave.
        if (dataObject->name() == "sponsor"sv) {
            type = VQFDataObjectDataTypeSponsor;
            element.object = Archivable(VQFSponsor::initWithXMLAttributes(attributes.dictionary(), &parser));
        } else {
            element.object = Archivable(PeravoExternalLink::initWithAttributes(attributes, &parser));
        }
    } else if (name == "station"sv)
        element.object = Archivable(PeravoItemKinds::station(attributes.dictionary(), noToken, parser));
    else if (name == "image_link"sv)
        element.object = Archivable(VQFImageLink::initWithXMLAttributes(attributes.dictionary()));
    else if (isListElement(name))
        element.object = VQFDataObjectList::initWithAttributes(attributes.dictionary(), parser, name);
    else if (name == "browser_content"sv)
        element.object = Archivable(PeravoBrowserContent::initWithAttributes(attributes.dictionary()));
    else if (name == "ad_tracking"sv)
        element.object = Archivable(VQFAdTracking::initWithXMLAttributes(attributes, &parser));
    else if (name == "chart"sv)
        element.object = Archivable(VQFChart::initWithXMLElementName(name, attributes.dictionary(), parser));
    else if (name == "share_messages"sv) {
        element.dictionary = std::make_shared<platform::Dictionary>();
        (*element.dictionary)["global"] = platform::Value(attributes.dictionary());
    } else if (name == "dictionary"sv) {
        element.dictionary = std::make_shared<platform::Dictionary>();
    } else if (name == "lyrics_detail"sv) {
        element.object = VQFLyricsDetail::initWithXMLAttributes(attributes.dictionary(), parser);
    } else if (name == "tutorial"sv) {
        element.object = VQFTutorial::initWithXMLAttributes(attributes.dictionary());
    } else {
        // Names in kElements and the lists have branches above, so what arrives here was accepted
        // by VQFArrayXMLData. A name added to kElements needs a branch as well.
        element.array = VQFArrayXMLData::initWithXMLElementName(name, attributes.dictionary(), parser);
        stack_.pushObject(std::move(element));
        return; // the array's own type is taken at the data object's end
    }
    // Nothing made means nothing pushed: the data object stays on top, and the next data element
    // in it can still be its first.
    if (!element.object.has_value() && !element.dictionary) return;
    dataObject->setParsedDataType(type);
    stack_.pushObject(std::move(element));
}

void VQFPageContentDataSource::parserDidEndElement(platform::XMLParser& parser, const std::string& name,
                                                   const std::optional<std::string>&, const std::optional<std::string>&) {
    if (name == "corvane"sv) {
        searchToken_.reset();
    } else if (name == "card"sv) {
        // Called for skipped cards too: it clears the open mark and records their place, whose
        // card index stays kNoCard.
        const auto range = markCardEnd(parser);
        if (state_ == BuildingCard || state_ == KeepingCard) {
            Open* top = stack_.topInPlace();
            if (top && std::holds_alternative<std::shared_ptr<VQFCardSpecifier>>(*top)) {
                auto specifier = std::get<std::shared_ptr<VQFCardSpecifier>>(*stack_.popObject());
                if (state_ == KeepingCard) {
                    // Taken before the push below, so cards_.size() is the index this card is
                    // about to get, while its place has already been added. With two cards listed
                    // and three places recorded, the entry names card 2 and place 2.
                    keptCards_.push_back({cards_.size(), keptShownPlace_, range ? cardPlaces_.size() - 1 : kNoCard});
                } else {
                    specifier->contentDataSource->setOwnerPageContentDataSource(weak_from_this());
                    if (range) specifier->contentDataSource->setXMLRange(*range);
                }
                if (range) cardPlaces_.back().card = cards_.size();
                cards_.push_back(std::move(specifier));
            }
        }
        state_ = Outside;
    } else if (state_ == SkippingCard) {
        return;
    } else if (name == "data_object"sv) {
        endDataObject();
    } else if (name == "data_objects"sv) {
        Open* top = stack_.topInPlace();
        if (top && std::holds_alternative<PageLevel>(*top)) stack_.popObject();
    }
}

// Finds where the start tag begins by searching back from the parser's position, no further than
// the end of the last recorded card. If that fails, cardOpen_ stays false: the card is still read,
// but gets no range and cannot match a shown one.
void VQFPageContentDataSource::markCardBegin(const platform::XMLParser& parser) {
    const platform::Data* input = parser.inputData();
    cardOpen_ = false;
    if (!input) return;
    // The event comes at the close of the start tag, whose '<' is the last before it: no '<' can
    // stand inside a tag.
    const std::size_t floor = cardPlaces_.empty() ? 0 : cardPlaces_.back().range.end;
    const std::size_t at = std::min(parser.byteOffset(), input->size());
    const void* found = at > floor ? ::memrchr(input->data() + floor, '<', at - floor) : nullptr;
    if (!found) return;
    cardBegin_ = std::size_t(static_cast<const std::uint8_t*>(found) - input->data());
    cardTagEnd_ = at;
    // Take a page tag of 6 bytes, a card in bytes 6 to 28, a space, and a second card from 29. The
    // first card finds the page tag before it and the count goes to 1; the second finds byte 28
    // blank, so the count stays at 1.
    if (!blank(*input, floor, cardBegin_)) ++runsAround_;
    cardOpen_ = true;
}

std::optional<VQFCardContentDataSource::XMLRange> VQFPageContentDataSource::markCardEnd(const platform::XMLParser& parser) {
    if (!std::exchange(cardOpen_, false)) return std::nullopt;
    const std::size_t end = parser.byteOffset();
    const platform::Data* input = parser.inputData();
    if (!input || end <= cardBegin_ || end > input->size()) return std::nullopt;
    cardPlaces_.push_back({{cardBegin_, end}, cardTagEnd_, runsAround_, kNoCard});
    return cardPlaces_.back().range;
}

// Returns the first unclaimed place in the shown page whose card has the same start tag, the same
// number of non-blank runs before it and the same bytes. A shown page not parsed to its end offers
// none.
std::optional<std::size_t> VQFPageContentDataSource::shownPlaceRepeated(const platform::XMLParser& parser) {
    const platform::Data* mine = parser.inputData();
    const platform::Data* theirs = shown_ ? shown_->inputBytes() : nullptr;
    if (!cardOpen_ || !mine || !theirs || !shown_->parsedWhole_) return std::nullopt;
    const auto& places = shown_->cardPlaces_;
    // The index is built at the first card that gets here; afterwards the sizes agree and it is
    // reused.
    if (shownPlaceKept_.size() != places.size()) {
        // The shown page is read only here, on this parse's thread: its places and bytes, and
        // which cards it made, stay as its parse left them.
        shownPlaceKept_.assign(places.size(), false);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const auto& place = places[i];
            if (place.card == kNoCard) continue;
            const auto& content = shown_->cards_[place.card]->contentDataSource;
            // takeOverShownCards notices a changed card by its range, so content that would keep
            // its range after a change is not offered.
            if (content && content->forgetsItsRangeWhenChanged())
                shownPlacesByTag_.emplace(textAt(*theirs, place.range.begin, place.tagEnd), i);
        }
    }
    std::optional<std::size_t> first;
    const auto [from, to] = shownPlacesByTag_.equal_range(textAt(*mine, cardBegin_, cardTagEnd_));
    for (auto it = from; it != to; ++it) {
        const std::size_t i = it->second;
        const auto& place = places[i];
        // The index gives equal tags in no promised order, so the lowest place is sought. If
        // identical cards stand at places 2 and 5, the first repeat takes 2 and the next, finding
        // it claimed, takes 5.
        if (shownPlaceKept_[i] || place.around != runsAround_ || (first && *first < i)) continue;
        // The shown card's length is laid over this page from cardBegin_: a shown card at 200 to
        // 260 is compared with 300 to 360 when this one starts at 300. Those bytes form a whole
        // element, so a match reaches this card's end tag.
        if (sameBytes(*mine, cardBegin_, cardBegin_ + (place.range.end - place.range.begin), *theirs, place.range.begin,
                      place.range.end))
            first = i;
    }
    if (first) shownPlaceKept_[*first] = true;
    return first;
}

// Null clears the shown page; the page itself, or one still parsing, leaves shown_ as it was. A
// page not parsed to its end passes here and is turned away in shownPlaceRepeated.
void VQFPageContentDataSource::setShownPage(std::shared_ptr<const VQFPageContentDataSource> shown) {
    // A page still being parsed is not read from another parse.
    if (shown.get() != this && (!shown || shown->parseFinished_.load(std::memory_order_acquire))) shown_ = std::move(shown);
}

bool VQFPageContentDataSource::takeOverShownCards(const VQFPageContentDataSource* shownNow) {
    // Both are taken out of the members first, so this page's hold on the shown one ends however
    // the call returns, and a later call finds nothing kept.
    const auto shown = std::exchange(shown_, nullptr);
    const auto kept = std::exchange(keptCards_, {});
    if (kept.empty()) return true;
    // Equal card bytes are not enough: the page they came from must still be the one on show, with
    // its shared objects untouched and the same content around the cards.
    if (!shown || shown.get() != shownNow || shown->sharedObjectsChanged_ || !parsedWhole_ || !sameBytesAroundCards(*shown))
        return false;
    for (const auto& card : kept) {
        if (card.place == kNoCard) return false;
        const auto& was = shown->cardPlaces_[card.shownPlace];
        const auto& now = cardPlaces_[card.place].range;
        const auto& content = shown->cards_[was.card]->contentDataSource;
        // Changed since it was read (a list that grew, say), or taken by another page.
        if (!content || content->internalOwnerPageDataSource() != shown || content->xmlRange().begin != was.range.begin ||
            content->xmlRange().end != was.range.end || now.end - now.begin != was.range.end - was.range.begin)
            return false;
    }
    // Changes start only after every kept card has passed, so a false result leaves the shown
    // page's cards with their owner and range. A card at 200 to 260 there and 300 to 360 here now
    // carries 300 to 360.
    for (const auto& card : kept) {
        const auto& content = shown->cards_[shown->cardPlaces_[card.shownPlace].card]->contentDataSource;
        content->setOwnerPageContentDataSource(weak_from_this());
        content->setXMLRange(cardPlaces_[card.place].range);
        cards_[card.card]->contentDataSource = content;
    }
    return true;
}

// Two cards separated by a newline leave two runs, the opening and the closing part of the page. A
// third card after another newline leaves the same two, so adding or removing cards is not a
// difference in itself.
bool VQFPageContentDataSource::sameBytesAroundCards(const VQFPageContentDataSource& other) const {
    const platform::Data* mine = inputBytes();
    const platform::Data* theirs = other.inputBytes();
    if (!mine || !theirs) return false;
    // The runs outside the cards that are not blank, in order.
    auto runs = [](const platform::Data& data, const std::vector<CardPlace>& places) {
        std::vector<std::pair<std::size_t, std::size_t>> out;
        std::size_t from = 0;
        for (const auto& place : places) {
            if (!blank(data, from, place.range.begin)) out.emplace_back(from, place.range.begin);
            from = place.range.end;
        }
        if (!blank(data, from, data.size())) out.emplace_back(from, data.size());
        return out;
    };
    const auto a = runs(*mine, cardPlaces_);
    const auto b = runs(*theirs, other.cardPlaces_);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const auto& x, const auto& y) {
        return sameBytes(*mine, x.first, x.second, *theirs, y.first, y.second);
    });
}

void VQFPageContentDataSource::parserDidEndDocument(platform::XMLParser&) { parsedWhole_ = true; }

// Stricter than sameBytesAroundCards: the number of recorded cards must agree and each gap must
// match exactly, blanks included. Two cards give three gaps, the last one, after the second card,
// being compared once the loop is done.
bool VQFPageContentDataSource::readsAsBeforeOutsideCards(const VQFPageContentDataSource& earlier) const {
    if (!parsedWhole_ || !earlier.parsedWhole_ || earlier.sharedObjectsChanged_) return false;
    const platform::Data* mine = inputBytes();
    const platform::Data* theirs = earlier.inputBytes();
    if (!mine || !theirs || cardPlaces_.size() != earlier.cardPlaces_.size()) return false;
    std::size_t myFrom = 0, theirFrom = 0;
    for (std::size_t i = 0; i < cardPlaces_.size(); ++i) {
        const auto& my = cardPlaces_[i].range;
        const auto& their = earlier.cardPlaces_[i].range;
        if (!sameBytes(*mine, myFrom, my.begin, *theirs, theirFrom, their.begin)) return false;
        myFrom = my.end;
        theirFrom = their.end;
    }
    return sameBytes(*mine, myFrom, mine->size(), *theirs, theirFrom, theirs->size());
}

bool VQFPageContentDataSource::cardReadsAsBefore(const VQFCardContentDataSource& card, const VQFPageContentDataSource& earlier,
                                                 const VQFCardContentDataSource& earlierCard) const {
    const platform::Data* mine = inputBytes();
    const platform::Data* theirs = earlier.inputBytes();
    // A range says where in its own page's bytes the card lies.
    if (card.internalOwnerPageDataSource().get() != this || earlierCard.internalOwnerPageDataSource().get() != &earlier)
        return false;
    const auto& a = card.xmlRange();
    const auto& b = earlierCard.xmlRange();
    if (!mine || !theirs || a.end <= a.begin) return false; // an empty range: not read from the page
    return sameBytes(*mine, a.begin, a.end, *theirs, b.begin, b.end);
}

// Works down the stack: from card, data object, Element it pops the Element, then the data object,
// and finds the card left as owner.
void VQFPageContentDataSource::endDataObject() {
    std::optional<Element> element;
    if (Open* top = stack_.topInPlace(); top && std::holds_alternative<Element>(*top))
        element = std::get<Element>(std::move(*stack_.popObject()));
    Open* top = stack_.topInPlace();
    if (!top || !std::holds_alternative<std::shared_ptr<VQFDataObject>>(*top)) return;
    auto dataObject = std::get<std::shared_ptr<VQFDataObject>>(std::move(*stack_.popObject()));
    if (!element) return; // a data object without a data element is dropped
    if (element->array) {
        dataObject->setParsedDataObject(arrayObject(element->array->takeArrayData()));
        // An array brings its own type here, because startDataElement returned before setting one.
        dataObject->setParsedDataType(element->array->dataType());
        dataObject->setParsedArrayTagXMLAttributes(element->array->arrayTagXMLAttributes());
        dataObject->setIsArray(true);
    } else if (element->dictionary) {
        // Copied at the closing tag, once the children have added their entries.
        dataObject->setParsedDataObject(*element->dictionary);
        dataObject->setIsArray(false);
    } else {
        dataObject->setParsedDataObject(std::move(element->object));
        dataObject->setIsArray(false);
    }
    const Open* owner = stack_.topInPlace();
    // With nothing open beneath it the finished data object has no owner and is discarded.
    if (!owner) return;
    if (const auto* card = std::get_if<std::shared_ptr<VQFCardSpecifier>>(owner)) {
        (*card)->contentDataSource->setParsedDataObject(dataObject);
    } else if (std::holds_alternative<PageLevel>(*owner)) {
        // The name is the key, with the type as fallback; without either nothing is stored, and a
        // repeated key replaces the earlier object.
        const auto& key = dataObject->name() ? dataObject->name() : dataObject->type();
        if (key) pageLevelData_[*key] = dataObject->dataObject();
    }
}
