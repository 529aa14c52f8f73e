#pragma once

#include "Classes/Model/PeravoParserHandOver.h"
#include "Classes/Model/VQFDataObjectDataType.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/XMLParser.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class PeravoItemList;
class VQFXMLSubtreeSkipper;

// What an array element holds: the objects of a generic array, or for "videos" and "albums" an
// item list that read the children itself.
using VQFArrayData =
    std::variant<std::monostate, std::vector<std::shared_ptr<platform::Archivable>>, std::shared_ptr<PeravoItemList>>;

// The reader of one array element of page XML and other server answers. Children whose classes
// are not built yet make nothing.
class VQFArrayXMLData : public platform::XMLParserDelegate, public std::enable_shared_from_this<VQFArrayXMLData> {
public:
    static std::shared_ptr<VQFArrayXMLData>
    initWithXMLElementName(const std::string& elementName, const platform::Dictionary& attributes, platform::XMLParser& parser);
    // Whether the name is an array element, and the data type it holds (0 when not).
    static bool canParseXMLElementWithName(const std::string& name, VQFDataObjectDataType* dataObjectType);
    static std::uint64_t peravoDataTypeWithElementName(const std::string& name);

    VQFArrayData arrayData() const;
    // The same, moved out, for a reader done with the element: no copy of the objects' list.
    VQFArrayData takeArrayData();
    VQFDataObjectDataType dataType() const { return dataType_; }
    const platform::Dictionary& arrayTagXMLAttributes() const { return arrayTagXMLAttributes_; }
    const std::string& arrayElementName() const { return arrayElementName_; }

    void parserDidStartElement(platform::XMLParser& parser, const std::string& elementName,
                               const std::optional<std::string>& namespaceURI, const std::optional<std::string>& qualifiedName,
                               const platform::XMLAttributes& attributes) override;
    void parserDidEndElement(platform::XMLParser& parser, const std::string& elementName,
                             const std::optional<std::string>& namespaceURI,
                             const std::optional<std::string>& qualifiedName) override;

private:
    platform::Dictionary arrayTagXMLAttributes_;
    VQFDataObjectDataType dataType_ = VQFDataObjectDataTypeNone;
    PeravoParserHandOver handOver_;
    std::string arrayElementName_;
    std::optional<std::vector<std::shared_ptr<platform::Archivable>>> arrayOfItems_;
    std::shared_ptr<PeravoItemList> itemList_;
    std::shared_ptr<VQFXMLSubtreeSkipper> skipper_;
};
