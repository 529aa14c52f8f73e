/*
 * Converts a synced record between its XML document and a keyed archive. Each getter returns its
 * own form if it is there, and otherwise derives it from the other and keeps it, so the conversion
 * runs once per payload when it succeeds.
 */
#include "Classes/sync/VQDSyncPayload.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

VQDSyncPayload VQDSyncPayload::payloadWithDataDocument(std::shared_ptr<VQDDataDocument> document) {
    VQDSyncPayload payload;
    payload.dataDocument_ = std::move(document);
    return payload;
}

VQDSyncPayload VQDSyncPayload::payloadWithData(platform::Data archive) {
    VQDSyncPayload payload;
    payload.dataArchive_ = std::move(archive);
    return payload;
}

std::shared_ptr<VQDDataDocument> VQDSyncPayload::dataDocument() {
    if (dataDocument_ || !dataArchive_) return dataDocument_;
    auto root = platform::KeyedUnarchiver::unarchivedRoot(*dataArchive_, {"VQDDataDocument", "VQDDataElement"});
    if (!root || !root->isMap()) return nullptr;
    const auto& map = root->map();
    auto revision = map.find("revision");
    // Revisions up to kRevision are read and newer ones refused: 1 passes, 2 gives null, and so
    // does a revision that is missing or not a number.
    if (revision == map.end() || !revision->second.value().isNumber() || revision->second.value().integerValue() > kRevision)
        return nullptr;
    auto document = map.find("dataDocument");
    if (document == map.end()) return nullptr;
    dataDocument_ = document->second.objectAs<VQDDataDocument>();
    return dataDocument_;
}

std::optional<platform::Data> VQDSyncPayload::dataArchive() {
    if (dataArchive_ || !dataDocument_) return dataArchive_;
    platform::ArchiveNode::Map map;
    map.emplace("dataDocument", platform::ArchiveNode(dataDocument_));
    // The key names and the revision written here are the ones dataDocument() looks for, so they
    // must change together.
    map.emplace("revision", platform::ArchiveNode(platform::Value(kRevision)));
    dataArchive_ = platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::move(map)));
    return dataArchive_;
}
