#pragma once

#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQFGenre;

// A page's chart: its name, chart type, the genre shown first and its genres, read from a
// "chart" element whose "genres" list it reads itself.
class VQFChart : public PeravoItem, public platform::XMLParserDelegate {
public:
    static constexpr const char* kClassName = "VQFChart";
    using Genres = std::vector<std::shared_ptr<VQFGenre>>;

    // A chart of attributes alone: it reads no children.
    static std::shared_ptr<VQFChart> initWithAttributes(const platform::Dictionary& attributes);
    // Reads the element's children and hands the parser back at the element's end tag.
    static std::shared_ptr<VQFChart> initWithXMLElementName(const std::string& elementName,
                                                            const platform::Dictionary& attributes, platform::XMLParser& parser);

    const std::string& elementName() const { return elementName_; }
    const Genres& genres() const { return genres_; }
    void setGenres(Genres v) { genres_ = std::move(v); }
    bool showShare() const { return showShare_; }
    void setShowShare(bool v) { showShare_ = v; }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> v) { type_ = std::move(v); }
    const std::optional<std::string>& activeGenre() const { return activeGenre_; }
    void setActiveGenre(std::optional<std::string> v) { activeGenre_ = std::move(v); }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }

private:
    void readAttributes(const platform::Dictionary& attributes);

    PeravoParserHandOver handOver_;
    std::string elementName_;
    Genres genres_;
    // The list being read between "genres" and its end tag.
    std::optional<Genres> readingGenres_;
    bool showShare_ = false;
    std::optional<std::string> name_;
    std::optional<std::string> type_;
    std::optional<std::string> activeGenre_;
};
