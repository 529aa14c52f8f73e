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
#include <map>
#include <memory>
#include <optional>
#include <string>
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

    static VQFCardType cardTypeWithCardTypeString(const std::optional<std::string>& text);
    static VQFPageType pageTypeWithPageTypeString(const std::optional<std::string>& text);
    static std::optional<VQFCardContentDataSourceClass> cardContentDataSourceWithCardType(VQFCardType type);
    static std::optional<VQFCardContentDataSourceClass>
    cardContentDataSourceWithCardTypeString(const std::optional<std::string>& text);

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::Dictionary& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;
    void parserDidEndDocument(platform::XMLParser& parser) override;

private:
    enum State { Outside = 0, SkippingCard = 1, BuildingCard = 2 };
    struct PageLevel {};
    // The object a data element made; dictionaries are filled by their children while open.
    struct Element {
        VQFPageObject object;
        std::shared_ptr<VQFArrayXMLData> array;
        std::shared_ptr<platform::Dictionary> dictionary;
    };
    using Open = std::variant<std::shared_ptr<VQFCardSpecifier>, PageLevel, std::shared_ptr<VQFDataObject>, Element>;

    void startDataElement(platform::XMLParser& parser, const std::string& name, const platform::Dictionary& attributes);
    void endDataObject();
    void skip(platform::XMLParser& parser);
    const std::optional<VQFCardContentDataSourceClass>& contentClassOfCardType(VQFCardType type);
    const platform::Data* inputBytes() const { return parser_ ? parser_->inputData() : nullptr; }
    void markCardBegin(const platform::XMLParser& parser);
    std::optional<VQFCardContentDataSource::XMLRange> markCardEnd(const platform::XMLParser& parser);

    std::unique_ptr<platform::XMLParser> parser_;
    std::shared_ptr<platform::DispatchQueue> parseQueue_;
    std::atomic<bool> hasAlreadyParsed_{false};
    State state_ = Outside;
    std::shared_ptr<VQFPageAttributes> pageAttributes_;
    std::vector<std::shared_ptr<VQFCardSpecifier>> cards_;
    VQFStack<Open> stack_;
    std::map<std::string, VQFPageObject, std::less<>> pageLevelData_;
    std::optional<std::string> searchToken_;
    std::shared_ptr<VQFXMLSubtreeSkipper> skipper_;
    std::vector<std::pair<VQFCardType, std::optional<VQFCardContentDataSourceClass>>> contentClasses_; // while parsing
    // Where each card element lies in the input, in document order, the skipped ones included.
    std::vector<VQFCardContentDataSource::XMLRange> cardRanges_;
    std::size_t cardBegin_ = 0;
    bool parsedWhole_ = false;
    bool cardOpen_ = false;
    bool sharedObjectsChanged_ = false;
};
