/*
 * Takes the station out of a parsed data object and leaves everything else to the base class.
 */
#include "Classes/cards/VQFBroadcastCardContentDataSource.h"

#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFBroadcastCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFBroadcastCardContentDataSource>(VQFBroadcastCardContentDataSource::kClassName);
} // namespace

void VQFBroadcastCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeStation) {
        // The declared type alone is not enough: an object of another class goes to the base,
        // which stores it under its name if it has one.
        if (auto station = VQFPageObjectAs<PeravoWebSite>(dataObject->dataObject())) {
            station_ = std::move(station);
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
