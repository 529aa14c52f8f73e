/*
 * Keeps the station of a broadcast card beside the common card content and carries it through
 * parsing, updating and archiving. Each override leaves the common fields to the base class and
 * handles only station_.
 */
#include "Classes/cardkinds/feed/VQFBroadcastCardContentDataSource.h"

#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
// Registration happens while this bool is initialised, before the class is needed from an archive;
// the value itself is not read here.
const bool kVQFBroadcastCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFBroadcastCardContentDataSource>(VQFBroadcastCardContentDataSource::kClassName);
} // namespace

void VQFBroadcastCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    // The type tag alone is not enough: a station object that is null or of another class falls
    // through to the base class, and station_ keeps its value.
    if (dataObject && dataObject->dataType() == VQFDataObjectDataTypeStation) {
        if (auto station = VQFPageObjectAs<PeravoWebSite>(dataObject->dataObject())) {
            station_ = std::move(station);
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFBroadcastCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // Both contents then share one station object. Another kind of content leaves station_ alone,
    // while a broadcast content without a station clears it.
    if (auto same = std::dynamic_pointer_cast<VQFBroadcastCardContentDataSource>(other)) station_ = same->station_;
}

// The station goes under a key of its own: archived into the card's own keys it would collide
// with "title" and come back as a station made from the card's fields.
void VQFBroadcastCardContentDataSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQFCardContentDataSource::encodeWithCoder(coder);
    // With no station the key is left out of the archive.
    if (station_) coder.encodeObject(station_, "station");
}

void VQFBroadcastCardContentDataSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    VQFCardContentDataSource::initWithCoder(coder);
    station_ = coder.decodeObjectOfClass<PeravoWebSite>("station");
}
