/*
 * Converts between the action codes, their wire texts and their display names, and reads and
 * writes a queued item's stored attributes. Content passes through VQDSyncPayload in both
 * directions, so the blob attribute holds an archive and not bare XML.
 */
#include "Classes/sync/VQDSyncItem.h"

#include "Classes/sync/VQDSyncPayload.h"
#include "Classes/sync/VQDSyncQueue.h"

#include <cstdio>

std::string VQDSyncItem::stringForSyncActionType(long type) {
    switch (type) {
    case Add: return "add";
    case Update: return "update";
    case Remove: return "remove";
    default: return {};
    }
}

VQDSyncItem::SyncActionType VQDSyncItem::syncActionTypeForString(const std::optional<std::string>& text) {
    if (!text) return None;
    if (*text == "add") return Add;
    if (*text == "update") return Update;
    if (*text == "remove") return Remove;
    return None;
}

// For display only: Remove reads "Delete" here but "remove" on the wire, so
// syncActionTypeForString cannot parse these names back.
std::string VQDSyncItem::localizedStringForSyncActionType(long type) {
    switch (type) {
    case None: return "None";
    case Add: return "Add";
    case Update: return "Update";
    case Remove: return "Delete";
    default: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "Unknown type %ld", type);
        return buffer;
    }
    }
}

std::optional<platform::Data> VQDSyncItem::syncitemBlob() {
    auto value = valueForKey("syncitemBlob");
    // An attribute that was never set, or was cleared by the setter below, holds no data and reads
    // as absent.
    if (!value.isData()) return std::nullopt;
    return value.data();
}

void VQDSyncItem::setSyncitemBlob(const std::optional<platform::Data>& blob) {
    setValueForKey(blob ? platform::Value(*blob) : platform::Value(), "syncitemBlob");
}

std::optional<std::string> VQDSyncItem::syncitemUserID() {
    auto value = valueForKey("syncitemUserID");
    if (!value.isString()) return std::nullopt;
    return value.string();
}

void VQDSyncItem::setSyncitemUserID(const std::optional<std::string>& userID) {
    setValueForKey(userID ? platform::Value(*userID) : platform::Value(), "syncitemUserID");
}

void VQDSyncItem::setSyncitemSyncQueue(const std::shared_ptr<VQDSyncQueue>& queue) {
    setObjectForKey(queue, "syncitemSyncQueue");
}

std::shared_ptr<VQDDataElement> VQDSyncItem::contentDataElementFromSyncBlob() {
    // The payload is a temporary, so each call unarchives the blob again. An archive that cannot
    // be read gives no document and so ends in null, as a missing blob does.
    auto blob = syncitemBlob();
    if (!blob) return nullptr;
    auto document = VQDSyncPayload::payloadWithData(std::move(*blob)).dataDocument();
    return document ? document->rootElement() : nullptr;
}

void VQDSyncItem::setSyncItemBlobWithContentDataElement(const std::shared_ptr<VQDDataElement>& element) {
    setSyncitemBlob(VQDSyncPayload::payloadWithDataDocument(VQDDataDocument::documentWithRootElement(element)).dataArchive());
}
