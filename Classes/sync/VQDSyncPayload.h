#pragma once

#include "Classes/net/VQDDataDocument.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>

// The stored form of one synced record: its XML document in a versioned keyed archive. Made
// from either form; the other is made when first asked for and then kept.
class VQDSyncPayload {
public:
    static constexpr std::int64_t kRevision = 1;

    VQDSyncPayload() = default;
    static VQDSyncPayload payloadWithDataDocument(std::shared_ptr<VQDDataDocument> document);
    static VQDSyncPayload payloadWithData(platform::Data archive);

    // Nothing when the archive is absent or not one this version reads; a failed read is retried.
    std::shared_ptr<VQDDataDocument> dataDocument();
    std::optional<platform::Data> dataArchive();
    void setDataDocument(std::shared_ptr<VQDDataDocument> document) { dataDocument_ = std::move(document); }
    void setDataArchive(std::optional<platform::Data> archive) { dataArchive_ = std::move(archive); }

private:
    std::shared_ptr<VQDDataDocument> dataDocument_;
    std::optional<platform::Data> dataArchive_;
};
