#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "Classes/Model/VQFArrayXMLData.h"
#include "platform/foundation/XMLParser.h"

#include <cstdint>
#include <memory>
#include <string>

class PeravoItemList;

// The reader of a list element ("track_list", "album_list", "image_list" ...): its total size on
// the server and the objects of its array child.
class VQFDataObjectList : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFDataObjectList> {
public:
    static std::shared_ptr<VQFDataObjectList> initWithAttributes(const platform::Dictionary& attributes,
                                                                 platform::XMLParser& parser, const std::string& listElementName);
    static std::shared_ptr<VQFDataObjectList> initWithPeravoItemList(const std::shared_ptr<PeravoItemList>& list);
    // The first object decides the data type: an item by its kind, an external link 3.
    static std::shared_ptr<VQFDataObjectList> initWithArray(std::vector<std::shared_ptr<platform::Archivable>> objects);

    const VQFArrayData& dataObjects() const { return dataObjects_; }
    std::uint64_t totalCount() const { return totalCount_; }
    void setTotalCount(std::uint64_t count) { totalCount_ = count; }
    VQFDataObjectDataType dataType() const { return dataType_; }
    const std::string& listElementName() const { return listElementName_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

private:
    std::shared_ptr<VQFArrayXMLData> arrayParser_; // while the list element is read
    std::uint64_t totalCount_ = 0;
    VQFArrayData dataObjects_;
    VQFDataObjectDataType dataType_ = VQFDataObjectDataTypeNone;
    PeravoParserHandOver handOver_;
    std::string listElementName_;
};
