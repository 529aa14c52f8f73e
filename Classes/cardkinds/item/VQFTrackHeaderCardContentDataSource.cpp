/*
 * Keeps a parsed tag as the header's ribbon and leaves other data objects to the base class.
 */
#include "Classes/cardkinds/item/VQFTrackHeaderCardContentDataSource.h"

#include "Classes/Model/VQFTag.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFTrackHeaderCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFTrackHeaderCardContentDataSource>(
        VQFTrackHeaderCardContentDataSource::kClassName);
} // namespace

void VQFTrackHeaderCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeTag) {
        // Both the declared type and the payload must say tag; an object with another payload
        // still reaches the base. A later tag replaces the earlier one.
        if (auto tag = VQFPageObjectAs<VQFTag>(dataObject->dataObject())) {
            headerTag_ = std::move(tag);
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
