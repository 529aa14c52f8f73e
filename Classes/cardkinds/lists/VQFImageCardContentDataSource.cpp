/*
 * Keeps the image card's single link in step with parsed page objects, newer card contents and the
 * archive, each time letting the base class do its part first.
 */
#include "Classes/cardkinds/lists/VQFImageCardContentDataSource.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// Registers the class while the program loads, so an archive can name it before any instance
// exists; the constant itself is not read.
const bool kVQFImageCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFImageCardContentDataSource>(VQFImageCardContentDataSource::kClassName);
} // namespace

void VQFImageCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    VQFCardContentDataSource::setParsedDataObject(dataObject);
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeExternalLinks)
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) externalLink_ = std::move(link);
}

void VQFImageCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    if (auto image = std::dynamic_pointer_cast<VQFImageCardContentDataSource>(other)) externalLink_ = image->externalLink_;
}

void VQFImageCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // initWithCoder reads the same key; changing only one of them loses the link.
    coder.encodeObject(externalLink_, "externalLink");
}

void VQFImageCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    externalLink_ = coder.decodeObjectOfClass<PeravoExternalLink>("externalLink");
}
