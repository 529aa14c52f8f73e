#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParser.h"

#include <memory>

class PeravoItem;
class VQFAdTracking;

// One "item" element of page XML: a catalogue item (the last track, artist, album or video child
// wins) and its own ad tracking. Takes the parser while it reads its children and gives it back
// at the element's end. Immutable once parsed.
class VQFItem : public platform::Archivable, public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFItem> {
public:
    static constexpr const char* kClassName = "VQFItem";

    static std::shared_ptr<VQFItem> initWithXMLAttributes(const platform::Dictionary& attributes, platform::XMLParser& parser);
    static std::shared_ptr<VQFItem> initWithPeravoItem(std::shared_ptr<PeravoItem> item, std::shared_ptr<VQFAdTracking> ad);

    const std::shared_ptr<PeravoItem>& peravoItem() const { return peravoItem_; }
    const std::shared_ptr<VQFAdTracking>& ad() const { return ad_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<PeravoItem> peravoItem_;
    std::shared_ptr<VQFAdTracking> ad_;
    PeravoParserHandOver handOver_;
};
