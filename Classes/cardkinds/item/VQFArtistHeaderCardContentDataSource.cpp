/*
 * Registers the artist header's content and picks the header tag out of the parsed data objects.
 * An accepted tag stops here; whatever else arrives goes on to the base.
 */
#include "Classes/cardkinds/item/VQFArtistHeaderCardContentDataSource.h"

#include "Classes/Model/VQFTag.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFArtistHeaderCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFArtistHeaderCardContentDataSource>(
        VQFArtistHeaderCardContentDataSource::kClassName);
} // namespace

std::shared_ptr<VQFTag> VQFArtistHeaderCardContentDataSource::headerTagOfDataObject(const VQFDataObject& dataObject) {
    // Type and payload must both fit: an object marked as a tag that holds something else also
    // gives none, so setParsedDataObject passes it to the base and keeps the earlier tag.
    if (dataObject.dataType() != VQFDataObjectDataTypeTag) return nullptr;
    return VQFPageObjectAs<VQFTag>(dataObject.dataObject());
}

void VQFArtistHeaderCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (auto tag = dataObject ? headerTagOfDataObject(*dataObject) : nullptr) {
        headerTag_ = std::move(tag);
        return;
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
