#include "Classes/cards/VQFWebViewCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFWebViewCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFWebViewCardContentDataSource>(VQFWebViewCardContentDataSource::kClassName);
} // namespace

void VQFWebViewCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    height_ = attributeInteger(attributes, "height");
}

void VQFWebViewCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeBrowserContent)
        if (auto content = VQFPageObjectAs<PeravoBrowserContent>(dataObject->dataObject())) {
            content_ = std::move(content);
            return;
        }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
