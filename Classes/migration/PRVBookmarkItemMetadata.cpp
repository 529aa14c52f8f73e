/*
 * Creates bookmark records and moves them into and out of keyed archives. A record from make gets
 * a new ID and the current date, while a decoded one takes both from its archive. The encoding and
 * decoding methods have to agree on the keys, since a value is found again only by its key.
 */
#include "Classes/migration/PRVBookmarkItemMetadata.h"

#include "Classes/migration/PRVHistoryItemMetadata.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace {
// Runs during static initialization, so the class is registered without waiting for a call to
// make.
const bool kPRVBookmarkItemMetadataRegistered =
    platform::ArchivableRegistry::registerClass<PRVBookmarkItemMetadata>(PRVBookmarkItemMetadata::kClassName);
}

// Type, item ID and the remaining fields stay at their defaults for the caller to fill.
std::shared_ptr<PRVBookmarkItemMetadata> PRVBookmarkItemMetadata::make() {
    (void)kPRVBookmarkItemMetadataRegistered;
    auto metadata = std::make_shared<PRVBookmarkItemMetadata>();
    metadata->createdDate = platform::Date::now();
    metadata->UUID = PRVHistoryItemMetadata::newUUID();
    return metadata;
}

// The position in the table is the type's number: 1 gives "Track", while 5 is past the end and
// gives "Unrecognized type 5".
std::string PRVBookmarkItemMetadata::stringForType(std::uint64_t type) {
    static const char* const names[] = {"None", "Track", "Artist", "Album", "User"};
    if (type < std::size(names)) return names[type];
    char text[64];
    std::snprintf(text, sizeof text, "Unrecognized type %lu", static_cast<unsigned long>(type));
    return text;
}

void PRVBookmarkItemMetadata::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(0, "formatRevision");
    coder.encodeInt32(static_cast<std::int32_t>(type), "type");
    coder.encodeString(UUID, "UUID");
    coder.encodeString(itemId, "itemId");
    coder.encodeDate(createdDate, "createdDate");
    coder.encodeDate(updatedDate, "updatedDate");
    coder.encodeString(sectionKey, "sectionKey");
    coder.encodeString(sourceDeviceName, "sourceDeviceName");
}

void PRVBookmarkItemMetadata::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Widening through a signed type restores large values: the highest 64-bit number is stored as
    // -1 and comes back as itself.
    type = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("type")));
    UUID = coder.decodeString("UUID");
    itemId = coder.decodeString("itemId");
    createdDate = coder.decodeDate("createdDate");
    updatedDate = coder.decodeDate("updatedDate");
    sectionKey = coder.decodeString("sectionKey");
    sourceDeviceName = coder.decodeString("sourceDeviceName");
}
