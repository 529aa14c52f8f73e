#include "Classes/migration/PRVHistoryItem.h"

#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {
const bool kPRVHistoryItemRegistered = platform::ArchivableRegistry::registerClass<PRVHistoryItem>(PRVHistoryItem::kClassName);
}

std::optional<std::string> PRVHistoryItem::UUID() const {
    (void)kPRVHistoryItemRegistered;
    if (auto search = searchMetadata()) return search->UUID;
    if (auto bookmark = bookmarkMetadata()) return bookmark->UUID;
    return std::nullopt;
}

std::optional<std::string> PRVHistoryItem::sectionKey() const {
    if (auto search = searchMetadata()) return search->sectionKey;
    if (auto bookmark = bookmarkMetadata()) return bookmark->sectionKey;
    return std::nullopt;
}

void PRVHistoryItem::setUpdatedDate(platform::Date date) {
    if (auto search = searchMetadata()) search->updatedDate = date;
    if (auto bookmark = bookmarkMetadata()) bookmark->updatedDate = date;
}

std::shared_ptr<PRVHistoryItem> PRVHistoryItem::copy() const {
    auto item = std::make_shared<PRVHistoryItem>();
    if (auto search = searchMetadata()) item->metadata = std::make_shared<PRVHistoryItemMetadata>(*search);
    if (auto bookmark = bookmarkMetadata()) item->metadata = std::make_shared<PRVBookmarkItemMetadata>(*bookmark);
    item->blob = blob;
    return item;
}

void PRVHistoryItem::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeInt32(0, "formatRevision");
    coder.encodeObject(metadata ? platform::ArchiveNode(metadata) : platform::ArchiveNode(), "metadata");
    // Packages of older releases left the blob out, and the items then reached the stores
    // without their results; ours carry it. Readers that do not know the key pass it over.
    if (blob) coder.encodeData(blob, "blob");
}

void PRVHistoryItem::initWithCoder(platform::KeyedUnarchiver& coder) {
    auto node = coder.decodeObject("metadata");
    auto object = node.object();
    // Only a record kind may stand here, whatever else the archive's classes allow.
    if (object && !std::dynamic_pointer_cast<PRVHistoryItemMetadata>(object) &&
        !std::dynamic_pointer_cast<PRVBookmarkItemMetadata>(object)) {
        coder.failWithError(platform::Error("NSCocoaErrorDomain", 4864, "A history item holds no record."));
        return;
    }
    metadata = object;
    blob = coder.decodeData("blob");
}
