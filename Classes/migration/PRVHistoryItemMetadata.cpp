/*
 * Makes new format-2 search records, gives names to their type numbers and moves the records in
 * and out of a keyed archive. A record starts in make(), which sets its creation date and
 * identifier; its user fills in the rest. encodeWithCoder and initWithCoder are two halves of one
 * layout and share their key strings, so a key renamed in one must be renamed in the other, and
 * archives already written still carry the old name. The reader does not look at formatRevision.
 */
#include "Classes/migration/PRVHistoryItemMetadata.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace {
const bool kPRVHistoryItemMetadataRegistered =
    platform::ArchivableRegistry::registerClass<PRVHistoryItemMetadata>(PRVHistoryItemMetadata::kClassName);

// Null, or anything else that is not a number, gives none, so a record without a place stays apart
// from one at 0.0.
std::optional<double> optionalNumber(const platform::Value& value) {
    if (!value.isNumber()) return std::nullopt;
    return value.doubleValue();
}
} // namespace

// The sync IDs' own generator: a migration makes many items within one microsecond, and four
// random digits would now and then give two of them one ID, which drops the second as a duplicate.
std::string PRVHistoryItemMetadata::newUUID() { return stringWithSyncID_vqf(platform::Date::now()); }

std::shared_ptr<PRVHistoryItemMetadata> PRVHistoryItemMetadata::make() {
    (void)kPRVHistoryItemMetadataRegistered;
    // The fields not set here keep their defaults: no search date, no section key and 0 results.
    auto metadata = std::make_shared<PRVHistoryItemMetadata>();
    metadata->createdDate = platform::Date::now();
    metadata->UUID = newUUID();
    return metadata;
}

std::string PRVHistoryItemMetadata::stringForType(std::uint64_t type) {
    static const char* const names[] = {"None", "Track", "Artist", "Album", "User", "Sing Search", "Say Search", "Text Search"};
    // The bound is checked before the table is read: 7 gives "Text Search", while 8 falls through
    // to "Unrecognized type 8".
    if (type < std::size(names)) return names[type];
    char text[64];
    std::snprintf(text, sizeof text, "Unrecognized type %lu", static_cast<unsigned long>(type));
    return text;
}

void PRVHistoryItemMetadata::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(0, "formatRevision");
    coder.encodeInt64(static_cast<std::int64_t>(type), "type");
    coder.encodeString(UUID, "UUID");
    coder.encodeDate(createdDate, "createdDate");
    coder.encodeDate(searchDate, "searchDate");
    coder.encodeDate(updatedDate, "updatedDate");
    coder.encodeString(sectionKey, "sectionKey");
    coder.encodeInt64(numResults, "numResults");
    coder.encodeFloat(prebufferDuration, "prebufferDuration");
    // A missing coordinate is still written, as a null value, which optionalNumber turns back into
    // none on reading.
    coder.encodeValue(locationLat ? platform::Value(*locationLat) : platform::Value(), "locationLat");
    coder.encodeValue(locationLong ? platform::Value(*locationLong) : platform::Value(), "locationLong");
    coder.encodeString(locationString, "locationString");
    coder.encodeDate(identifiedDate, "identifiedDate");
    coder.encodeValue(topResultsStrings, "topResultsStrings");
    coder.encodeValue(topResultsIds, "topResultsIds");
    coder.encodeString(sourceDeviceName, "sourceDeviceName");
}

void PRVHistoryItemMetadata::initWithCoder(platform::KeyedUnarchiver& coder) {
    // Both integers were written 64 bits wide and are read as 32-bit values, sign-extended.
    type = static_cast<std::uint64_t>(static_cast<std::int64_t>(coder.decodeInt32("type")));
    UUID = coder.decodeString("UUID");
    createdDate = coder.decodeDate("createdDate");
    searchDate = coder.decodeDate("searchDate");
    updatedDate = coder.decodeDate("updatedDate");
    sectionKey = coder.decodeString("sectionKey");
    // -1 fits in 32 bits and is still -1 after the sign extension, so the mark for recorded audio
    // survives the narrower read.
    numResults = coder.decodeInt32("numResults");
    prebufferDuration = coder.decodeFloat("prebufferDuration");
    locationLat = optionalNumber(coder.decodeValue("locationLat"));
    locationLong = optionalNumber(coder.decodeValue("locationLong"));
    locationString = coder.decodeString("locationString");
    identifiedDate = coder.decodeDate("identifiedDate");
    topResultsStrings = coder.decodeValue("topResultsStrings");
    topResultsIds = coder.decodeValue("topResultsIds");
    sourceDeviceName = coder.decodeString("sourceDeviceName");
}
