#include "Classes/cards/VQFDataObject.h"

#include "Classes/Model/PeravoAttributes.h"
#include "library/VQFoundation/NSString+VQF.h"

std::shared_ptr<VQFDataObject> VQFDataObject::initWithXMLAttributes(const platform::Dictionary& attributes) {
    auto object = std::make_shared<VQFDataObject>();
    if (auto type = attributeText(attributes, "type")) object->type_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*type);
    if (auto name = attributeText(attributes, "name")) object->name_ = vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*name);
    return object;
}
