/*
 * Declares the chart model that links a parsed element, the requests for its items and an archive.
 * Texts and genres come from reading the chart, while item lists are set afterwards, genre by
 * genre or by taking another chart's whole map. The genre key ties the steps together: the same
 * key builds the request URL and indexes the stored lists.
 */
#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Named here without their headers, since the class handles them through shared pointers alone.
class PeravoGrabber;
class PeravoGrabberDelegate;
class PeravoItemList;

// A titled chart of one chart type with its genres (key and display name, in parallel lists),
// the item list fetched for each genre, a masthead image, a description and a data hash.
// Read from a "chart" element (its genre children included) or an archive.
class PeravoChart : public PeravoItem, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "PeravoChart";
    using ListsByGenre = std::map<std::string, std::shared_ptr<PeravoItemList>, std::less<>>;

    static std::shared_ptr<PeravoChart> initWithAttributes(const platform::Dictionary& attributes, platform::XMLParser* parser);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> v) { title_ = std::move(v); }
    const std::optional<std::string>& chartId() const { return chartId_; }
    void setChartId(std::optional<std::string> v) { chartId_ = std::move(v); }
    const std::optional<std::string>& dataHash() const { return dataHash_; }
    void setDataHash(std::optional<std::string> v) { dataHash_ = std::move(v); }
    const std::optional<std::string>& desc() const { return desc_; }
    void setDesc(std::optional<std::string> v) { desc_ = std::move(v); }
    const std::optional<std::string>& mastHeadImageURL() const { return mastHeadImageURL_; }
    void setMastHeadImageURL(std::optional<std::string> v) { mastHeadImageURL_ = std::move(v); }
    bool autoplayPreviews() const { return autoplayPreviews_; }
    // Changes the chart's own mark; the item presentation set while reading stays as it was.
    void setAutoplayPreviews(bool v) { autoplayPreviews_ = v; }
    // Entry i here belongs to entry i of genreNames(); both are absent until a genre element or an
    // archive supplies them.
    const std::optional<std::vector<std::string>>& genreKeys() const { return genreKeys_; }
    const std::optional<std::vector<std::string>>& genreNames() const { return genreNames_; }
    // Null until a list is stored or taken; otherwise the live map, so a change made through it
    // shows in the charts that share it.
    const std::shared_ptr<ListsByGenre>& itemsByGenre() const { return itemsByGenre_; }

    // The request URL of a genre's items; the server's values are encoded.
    std::string itemsURLStringForGenre(const std::string& genreKey) const;
    // Keeps nothing in the chart; the fetched list has to be stored with setItemsForGenre.
    std::shared_ptr<PeravoGrabber> grabItemsForGenre(const std::string& genreKey,
                                                     std::shared_ptr<PeravoGrabberDelegate> caller) const;
    // Replaces a list already under the key and returns true; a null list returns false and
    // changes nothing.
    bool setItemsForGenre(const std::string& genreKey, const std::shared_ptr<PeravoItemList>& list);
    void setItemsForGenre(const std::string& genreKey, const PeravoChart& other);
    // Both charts then hold one map: a list stored through either shows in both, and a null map
    // here drops this chart's lists.
    void setItemsFromChart(const PeravoChart& other) { itemsByGenre_ = other.itemsByGenre_; }
    // An absent image is taken too and clears this chart's own.
    void setMastHeadFromChart(const PeravoChart& other) { mastHeadImageURL_ = other.mastHeadImageURL_; }
    std::string description() const;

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
    std::optional<std::string> title_, chartId_, dataHash_, desc_, mastHeadImageURL_;
    bool autoplayPreviews_ = false;
    std::optional<std::vector<std::string>> genreKeys_, genreNames_;
    // Shared: a chart can take another chart's lists as they are.
    std::shared_ptr<ListsByGenre> itemsByGenre_;
    PeravoParserHandOver handOver_;
};
