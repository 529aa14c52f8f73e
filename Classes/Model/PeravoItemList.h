#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoGrabber;
class PeravoGrabberDelegate;
class PeravoWebSite;
class VQDDataElement;
class VQDPeravoServerMessage;

// An ordered list of catalogue items with the context of the query that produced it: search ID
// and token, paging state and the first page's URL, title, header flag and server message. It is
// an item itself (type 9), so lists nest; content type 9 makes a list of lists.
//
// Built on one thread and then handed on; no locking.
class PeravoItemList : public PeravoItem, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "PeravoItemList";
    using Items = std::vector<std::shared_ptr<PeravoItem>>;
    using TopItemBlock = std::function<void(const std::string& text, const std::string& itemId, std::uint64_t index, bool& stop)>;

    PeravoItemList() = default; // empty, headers shown, no presentation

    // With a parser the list reads the element's subtree itself and gives the parser back at
    // its end tag.
    static std::shared_ptr<PeravoItemList>
    initWithTypeGroupedShowListHeaders(std::uint64_t contentType, bool grouped, bool showListHeaders,
                                       std::optional<std::string> searchId, std::uint64_t recordsPerPage,
                                       std::uint64_t totalPages, std::uint64_t currentPage,
                                       std::optional<std::string> searchToken, platform::XMLParser* parser);
    static std::shared_ptr<PeravoItemList> initWithTypeGrouped(std::uint64_t contentType, bool grouped,
                                                               std::optional<std::string> searchId, std::uint64_t recordsPerPage,
                                                               std::uint64_t totalPages, std::uint64_t currentPage,
                                                               std::optional<std::string> searchToken,
                                                               platform::XMLParser* parser);
    static std::shared_ptr<PeravoItemList> initWithTypeSearchTokenSearchId(std::uint64_t contentType,
                                                                           std::optional<std::string> searchToken,
                                                                           std::optional<std::string> searchId);
    static std::shared_ptr<PeravoItemList> initWithArrayContentType(Items items, std::uint64_t contentType);
    static std::shared_ptr<PeravoItemList> initWithArray(Items items) { return initWithArrayContentType(std::move(items), 0); }
    static std::shared_ptr<PeravoItemList> initWithList(const PeravoItemList* other);

    // History records. A track list (content type 1) of the "track" children of `tracks` that
    // make a track; and a track list of the one track of a "track" element, with its artists only.
    static std::shared_ptr<PeravoItemList> listContainingTracksFromTracksElement(const VQDDataElement& tracks,
                                                                                 const std::optional<std::string>& searchToken,
                                                                                 const std::optional<std::string>& searchID,
                                                                                 bool includeArtists, bool includeRecordings,
                                                                                 bool includeExternalLinks);
    static std::shared_ptr<PeravoItemList> listContainingOneTrackFromTrackElement(const VQDDataElement& track,
                                                                                  std::shared_ptr<PeravoWebSite> station,
                                                                                  const std::optional<std::string>& searchToken,
                                                                                  const std::optional<std::string>& searchID);

    // The item classes a stored list may hold, for reading archives of lists.
    static platform::KeyedUnarchiver::ClassSet archivableClasses();

    std::optional<std::string> itemId() const override { return searchId_; }
    std::uint64_t itemType() const override { return PeravoDataTypeList; }

    std::size_t count() const { return array_.size(); }
    // For a list of lists the items of its member lists, else count().
    std::size_t numItems() const;
    const Items& array() const { return array_; }
    void setArray(Items items) { array_ = std::move(items); }
    std::shared_ptr<PeravoItem> objectAtIndex(std::size_t index) const;
    std::shared_ptr<PeravoItem> operator[](std::size_t index) const { return objectAtIndex(index); }
    Items::const_iterator begin() const { return array_.begin(); }
    Items::const_iterator end() const { return array_.end(); }
    bool containsItemWithId(const std::string& itemId) const;
    void enumerateTopItemsUsingBlock(const TopItemBlock& block) const;
    std::string description() const;
    std::string chartDescription() const;

    // Paging. The next page's URL, or none when the paging numbers are not all set.
    std::optional<std::string> nextPageURLString() const;
    // Starts the request of the next page for the caller, who hands the answer to addPageFromData.
    std::shared_ptr<PeravoGrabber> getNextPageFromCaller(std::shared_ptr<PeravoGrabberDelegate> caller) const;
    bool addPageFromItems(const std::shared_ptr<PeravoItemList>& page);
    bool addPageFromData(const std::optional<platform::Data>& data);
    bool moreAvailable() const;
    void copyPagingInfoFromList(const PeravoItemList* other);
    std::optional<std::string> firstBaseURLStringAvailable() const;

    const std::optional<std::string>& baseUrl() const { return baseUrl_; }
    void setBaseUrl(std::optional<std::string> v) { baseUrl_ = std::move(v); }
    const std::optional<std::string>& searchId() const { return searchId_; }
    void setSearchId(std::optional<std::string> v) { searchId_ = std::move(v); }
    std::uint64_t recordsPerPage() const { return recordsPerPage_; }
    std::uint64_t totalPages() const { return totalPages_; }
    std::uint64_t currentPage() const { return currentPage_; }
    std::uint64_t contentType() const { return contentType_; }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> v) { title_ = std::move(v); }
    const std::shared_ptr<VQDPeravoServerMessage>& msg() const { return msg_; }
    void setMsg(std::shared_ptr<VQDPeravoServerMessage> v) { msg_ = std::move(v); }
    bool grouped() const { return grouped_; }
    bool showListHeaders() const { return showListHeaders_; }
    std::uint64_t format3QueryType() const { return format3QueryType_; }
    void setFormat3QueryType(std::uint64_t v) { format3QueryType_ = v; }
    const std::weak_ptr<platform::XMLParserDelegate>& oldParserDelegate() const { return handOver_.oldParserDelegate(); }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    void appendGroupedTrack(std::shared_ptr<PeravoItem> track);
    void mergeLastIntoGroupHead();

    std::optional<std::string> baseUrl_;
    std::optional<std::string> searchId_;
    std::uint64_t recordsPerPage_ = 0;
    std::uint64_t totalPages_ = 0;
    std::uint64_t currentPage_ = 0;
    std::uint64_t contentType_ = 0;
    Items array_;
    std::optional<std::string> title_;
    std::shared_ptr<VQDPeravoServerMessage> msg_;
    bool grouped_ = false;
    PeravoParserHandOver handOver_;
    std::shared_ptr<PeravoItem> lastParsedItem_;
    bool showListHeaders_ = true;
    std::uint64_t format3QueryType_ = 0;
};
