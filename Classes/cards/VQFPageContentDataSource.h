#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFCardSpecifier.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQFPageObject.h"
#include "library/VQFoundation/VQFStack.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/XMLParser.h"

#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class VQFArrayXMLData;
class VQFDataObject;
class VQFXMLSubtreeSkipper;

// One page XML document as the page model: page attributes, the cards in document order and the
// page's shared objects. The document is parsed once, on a serial queue of its own; the model is
// then read, and its shared objects changed, on the completion queue (the main queue for pages).
class VQFPageContentDataSource : public platform::XMLParserDelegate,
                                 public std::enable_shared_from_this<VQFPageContentDataSource> {
public:
    static constexpr const char* kParseErrorDomain = "VQFCardContentDataSourceParseErrorDomain";
    static constexpr long kAlreadyParsedErrorCode = 1001;
    static constexpr const char* kParseQueueLabel = "com.varnello.page_data_parser";

    using CompletionHandler = std::function<void(bool success, const std::optional<platform::Error>& error)>;

    static std::shared_ptr<VQFPageContentDataSource> initWithXMLData(platform::Data data);

    // Never blocks. The first request parses; any other, during or after that parse, fails with
    // code 1001. The handler runs on the queue (the main queue when none).
    void parsePageWithCompletionHandler(CompletionHandler handler, std::shared_ptr<platform::DispatchQueue> queue);

    static std::shared_ptr<VQFCardSpecifier>
    createCardSpecifierWithCardTypeString(const std::optional<std::string>& typeString,
                                          std::shared_ptr<VQFCardContentDataSource> contentDataSource);

    std::vector<std::shared_ptr<VQFCardSpecifier>> cardSpecifiers() const { return cards_; }
    VQFPageObject sharedObjectForKey(const std::string& key) const;
    // An empty object removes the key; every card hears before and after, in card order.
    void setSharedObject(VQFPageObject object, const std::string& key);
    std::vector<std::string> sharedObjectKeys() const;

    const std::shared_ptr<VQFPageAttributes>& pageAttributes() const { return pageAttributes_; }
    const std::optional<std::string>& searchToken() const { return searchToken_; }
    int parserState() const { return state_; }
    bool hasAlreadyParsedThePage() const { return hasAlreadyParsed_.load(); }

    // Whether this page reads as an earlier one outside its cards: both parsed whole, from the
    // same bytes outside their card elements, and no shared object of the earlier page was
    // changed since. Then a card of each whose elements are the same bytes
    // (`cardReadsAsBefore`) reads the same. Main thread, after both parses.
    bool readsAsBeforeOutsideCards(const VQFPageContentDataSource& earlier) const;
    bool cardReadsAsBefore(const VQFCardContentDataSource& card, const VQFPageContentDataSource& earlier,
                           const VQFCardContentDataSource& earlierCard) const;

    // The page shown when this one was asked for, parsed whole: a card element that is byte for
    // byte one of its cards, between the same bytes outside the cards, is read past without
    // making anything, and that card is kept for it when this page is applied. Main thread,
    // before the parse.
    void setShownPage(std::shared_ptr<const VQFPageContentDataSource> shown);
    // Puts the kept cards in their places: true when there were none or all of them are still
    // as they were read, in the page shown now, whose shared objects did not change; false when
    // the page must be read again whole (`xmlData`). Main thread, after the parse.
    [[nodiscard]] bool takeOverShownCards(const VQFPageContentDataSource* shownNow);
    // The bytes the page was made from; none for a page made otherwise.
    const platform::Data* xmlData() const { return inputBytes(); }

    static VQFCardType cardTypeWithCardTypeString(const std::optional<std::string>& text);
    static VQFPageType pageTypeWithPageTypeString(const std::optional<std::string>& text);
    static std::optional<VQFCardContentDataSourceClass> cardContentDataSourceWithCardType(VQFCardType type);
    static std::optional<VQFCardContentDataSourceClass>
    cardContentDataSourceWithCardTypeString(const std::optional<std::string>& text);

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;
    void parserDidEndDocument(platform::XMLParser& parser) override;

private:
    enum State { Outside = 0, SkippingCard = 1, BuildingCard = 2, KeepingCard = 3 };
    struct PageLevel {};
    // The object a data element made; dictionaries are filled by their children while open.
    struct Element {
        VQFPageObject object;
        std::shared_ptr<VQFArrayXMLData> array;
        std::shared_ptr<platform::Dictionary> dictionary;
    };
    using Open = std::variant<std::shared_ptr<VQFCardSpecifier>, PageLevel, std::shared_ptr<VQFDataObject>, Element>;

    void startDataElement(platform::XMLParser& parser, const std::string& name, const platform::XMLAttributes& attributes);
    void endDataObject();
    void skip(platform::XMLParser& parser);
    const std::optional<VQFCardContentDataSourceClass>& contentClassOfCardType(VQFCardType type);
    const platform::Data* inputBytes() const { return parser_ ? parser_->inputData() : nullptr; }
    void markCardBegin(const platform::XMLParser& parser);
    std::optional<VQFCardContentDataSource::XMLRange> markCardEnd(const platform::XMLParser& parser);
    // The shown page's place of a card not yet kept that the card just started repeats.
    std::optional<std::size_t> shownPlaceRepeated(const platform::XMLParser& parser);
    // Whether both pages have the same bytes outside their cards, blank runs between two cards
    // aside (a card more or less leaves one more or less).
    bool sameBytesAroundCards(const VQFPageContentDataSource& other) const;

    std::unique_ptr<platform::XMLParser> parser_;
    std::shared_ptr<platform::DispatchQueue> parseQueue_;
    std::atomic<bool> hasAlreadyParsed_{false};
    std::atomic<bool> parseFinished_{false}; // nothing of the parse is written after
    State state_ = Outside;
    std::shared_ptr<VQFPageAttributes> pageAttributes_;
    std::vector<std::shared_ptr<VQFCardSpecifier>> cards_;
    VQFStack<Open> stack_;
    std::map<std::string, VQFPageObject, std::less<>> pageLevelData_;
    std::optional<std::string> searchToken_;
    std::shared_ptr<VQFXMLSubtreeSkipper> skipper_;
    std::vector<std::pair<VQFCardType, std::optional<VQFCardContentDataSourceClass>>> contentClasses_; // while parsing
    // Where each card element lies in the input, in document order, the skipped ones included.
    struct CardPlace {
        VQFCardContentDataSource::XMLRange range;
        std::size_t tagEnd = 0;     // just past its start tag
        std::size_t around = 0;     // how many runs of bytes outside the cards, not blank, come before it
        std::size_t card = kNoCard; // its index in cards_
    };
    static constexpr std::size_t kNoCard = std::numeric_limits<std::size_t>::max();
    std::vector<CardPlace> cardPlaces_;
    std::size_t cardBegin_ = 0;
    std::size_t cardTagEnd_ = 0;
    std::size_t runsAround_ = 0; // of the card being read
    // A card kept from the shown page: its index in cards_ and its places.
    struct KeptCard {
        std::size_t card = 0;
        std::size_t shownPlace = 0;
        std::size_t place = kNoCard; // its own
    };
    std::shared_ptr<const VQFPageContentDataSource> shown_;
    std::unordered_multimap<std::string_view, std::size_t> shownPlacesByTag_; // made at the first card
    std::vector<bool> shownPlaceKept_;
    std::vector<KeptCard> keptCards_;
    std::size_t keptShownPlace_ = 0; // of the card being read past
    bool parsedWhole_ = false;
    bool cardOpen_ = false;
    bool sharedObjectsChanged_ = false;
};
