/*
 * Fills a custom card's content: the XML attributes give the layout variant, a parsed data object
 * gives the link, and another data source or an archive can replace the link. What does not belong
 * to this class is left to the base class.
 */
#include "Classes/cardkinds/feed/VQFCustomCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// The initializer runs during static initialization, so the class is registered without any
// explicit call.
const bool kVQFCustomCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFCustomCardContentDataSource>(VQFCustomCardContentDataSource::kClassName);
} // namespace

void VQFCustomCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    typeVariant_ = attributeText(attributes, "type_variant").value_or("");
}

void VQFCustomCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    // Only an external-links object that really yields a link is consumed here; null, another type
    // or a failed cast goes on to the base class.
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
            externalLink_ = std::move(link);
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFCustomCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // Content of another kind leaves the link alone; content of the same kind replaces it even
    // with null, so an update can clear it.
    if (auto same = std::dynamic_pointer_cast<VQFCustomCardContentDataSource>(other)) externalLink_ = same->externalLink_;
}

// The type variant is not archived: it comes back empty.
void VQFCustomCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // The key must match the one in initWithCoder, or the link is lost on decoding.
    coder.encodeObject(externalLink_, "externalLink");
}

void VQFCustomCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    externalLink_ = coder.decodeObjectOfClass<PeravoExternalLink>("externalLink");
}
