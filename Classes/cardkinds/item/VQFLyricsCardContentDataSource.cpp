/*
 * Sorts the lyrics card's parsed objects into lyrics and a lookup link. Each is kept in its own
 * field, so one arriving does not clear the other, and an accepted object never reaches the base.
 */
#include "Classes/cardkinds/item/VQFLyricsCardContentDataSource.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQFLyricsDetail.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFLyricsCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFLyricsCardContentDataSource>(VQFLyricsCardContentDataSource::kClassName);
} // namespace

void VQFLyricsCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (dataObject) {
        if (dataObject->dataType() == VQFDataObjectDataTypeLyricsDetail) {
            if (auto lyrics = VQFPageObjectAs<VQFLyricsDetail>(dataObject->dataObject())) {
                lyrics_ = std::move(lyrics);
                return;
            }
        } else if (dataObject->dataType() == VQFDataObjectDataTypeExternalLinks) {
            if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
                lyricsLookupURL_ = std::move(link);
                return;
            }
        }
    }
    // Reached by null, by other types, and by a lyrics or link object whose payload is of another
    // class; the fields then keep their earlier values.
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}
