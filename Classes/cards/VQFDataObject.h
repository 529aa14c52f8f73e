#pragma once

#include "Classes/Model/VQFDataObjectDataType.h"
#include "Classes/cards/VQFPageObject.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

// One "data_object" element of page XML: its name and type, and the one object its data element
// made.
class VQFDataObject {
public:
    static std::shared_ptr<VQFDataObject> initWithXMLAttributes(const platform::Dictionary& attributes);

    bool isArray() const { return holdsArray_; }
    void setIsArray(bool v) { holdsArray_ = v; }
    void setParsedDataObject(VQFPageObject object) { dataObject_ = std::move(object); }
    void setParsedDataType(VQFDataObjectDataType type) { dataType_ = type; }
    void setParsedArrayTagXMLAttributes(platform::Dictionary attributes) { arrayTagXMLAttributes_ = std::move(attributes); }

    const std::optional<std::string>& type() const { return type_; }
    const std::optional<std::string>& name() const { return name_; }
    const VQFPageObject& dataObject() const { return dataObject_; }
    VQFDataObjectDataType dataType() const { return dataType_; }
    const platform::Dictionary& arrayTagXMLAttributes() const { return arrayTagXMLAttributes_; }

private:
    bool holdsArray_ = false;
    std::optional<std::string> type_;
    std::optional<std::string> name_;
    VQFPageObject dataObject_;
    VQFDataObjectDataType dataType_ = VQFDataObjectDataTypeNone;
    platform::Dictionary arrayTagXMLAttributes_;
};
