/*
 * Holds a web view card's height and page content, and carries both through XML set-up, parsed
 * data, updates and archiving. Each override also runs the base class's version, except when
 * setParsedDataObject finds browser content and keeps it here.
 */
#include "Classes/cardkinds/pages/VQFWebViewCardContentDataSource.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// The constant exists for its initialiser, which registers the class under kClassName during
// static initialisation.
const bool kVQFWebViewCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFWebViewCardContentDataSource>(VQFWebViewCardContentDataSource::kClassName);
} // namespace

void VQFWebViewCardContentDataSource::initWithXMLAttributes(const platform::Dictionary& attributes) {
    VQFCardContentDataSource::initWithXMLAttributes(attributes);
    height_ = attributeInteger(attributes, "height");
}

void VQFWebViewCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    // Both the declared type and the actual object must match; anything else, null included, goes
    // to the base class and leaves content_ as it was.
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeBrowserContent)
        if (auto content = VQFPageObjectAs<PeravoBrowserContent>(dataObject->dataObject())) {
            content_ = std::move(content);
            return;
        }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFWebViewCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // A source of another kind updates the base part alone.
    if (auto same = std::dynamic_pointer_cast<VQFWebViewCardContentDataSource>(other)) {
        // Copies the pointer, so both data sources then share one content object.
        content_ = same->content_;
        height_ = same->height_;
    }
}

void VQFWebViewCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // initWithCoder reads these same keys, so a rename must be made in both methods.
    coder.encodeObject(content_, "content");
    coder.encodeInt64(height_, "height");
}

void VQFWebViewCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    content_ = coder.decodeObjectOfClass<PeravoBrowserContent>("content");
    height_ = coder.decodeInt64("height");
}
