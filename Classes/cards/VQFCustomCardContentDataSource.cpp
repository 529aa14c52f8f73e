#include "Classes/cards/VQFCustomCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFCustomCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFCustomCardContentDataSource>(VQFCustomCardContentDataSource::kClassName);
} // namespace

void VQFCustomCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    typeVariant_ = attributeText(attributes, "type_variant").value_or("");
}

void VQFCustomCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
            externalLink_ = std::move(link);
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
