#pragma once

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/_VQDQuery.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class PeravoQuery;
class VQDDataDocument;

// What an entry's blob file holds: a result list (types 1 to 7) or recorded audio (8 and 9).
using VQDQueryBlob = std::variant<std::monostate, std::shared_ptr<PeravoItemList>, platform::Data>;
// What may be handed to setBlobItem: an item list is archived, data is written as it is, any
// other object is not written.
using VQDBlobItem = std::variant<std::monostate, std::shared_ptr<platform::Archivable>, platform::Data>;

// Query types of the search history; the type strings name them in history records.
enum VQDQueryType : std::int32_t {
    VQDQueryTypeUnknown = 0,
    VQDQueryTypeOMR = 1,
    VQDQueryTypeOMRPlusOSR = 2,
    VQDQueryTypeSing = 3,
    VQDQueryTypeSay = 4,
    VQDQueryTypeText = 5,
    VQDQueryTypeStation = 6,
    VQDQueryTypeSite = 7,
    VQDQueryTypePending = 8,
    VQDQueryTypeNoResult = 9,
};

// One search of the history. Its heavy part, the result list or the recorded audio, lives in a
// blob file named after the sync ID beside the store, and decoded blobs stay in a process-wide
// cache that any thread may use.
class VQDQuery : public _VQDQuery {
public:
    static std::int32_t queryTypeForString(const std::optional<std::string>& text);
    static std::optional<std::string> stringForQueryType(std::int32_t type);

    void awakeFromInsert() override;
    void didTurnIntoFault() override;

    // Both also recompute the display group.
    void setQueryPerformedDate(std::optional<platform::Date> date) override;
    void setQueryType(std::optional<std::int32_t> type) override;
    void updatePrimitiveQueryPerformedDateDisplayGroupForPerformedDate(std::optional<platform::Date> date,
                                                                       std::optional<std::int32_t> type);

    // The section title, kept until the object turns into a fault.
    std::string searchHistorySectionName();
    // The title of the section of searches with that display group.
    static std::string searchHistorySectionNameForDisplayGroup(const platform::Date& group);
    const std::string& headerTitle() const { return headerTitle_; }

    VQDQueryBlob blobItem();
    // The blob of a stored entry read without its object (bulk readers fetch plain rows); no
    // coordinator finds a cached blob only.
    static VQDQueryBlob blobItemForSyncID(const platform::PersistentStoreCoordinator* coordinator,
                                          const std::optional<std::string>& syncID, std::int32_t type);
    // The same without keeping what it read from the file: a reader of the whole store holds
    // one decoded blob at a time.
    static VQDQueryBlob blobItemForSyncIDUncached(const platform::PersistentStoreCoordinator& coordinator,
                                                  const std::optional<std::string>& syncID, std::int32_t type);
    // The first track of a stored result list, as a bulk reader such as the user's map shows it.
    struct FirstTrack {
        std::optional<std::string> trackId, title, artistName, imageUrl, previewUrl;
    };
    // What blobItemForSyncID's list starts with; none when that is no track. A list decoded
    // here is not cached whole: only these few fields are kept, so a reader of thousands of
    // entries keeps a small record for each rather than every decoded list.
    static std::shared_ptr<const FirstTrack> firstTrackForSyncID(const platform::PersistentStoreCoordinator* coordinator,
                                                                 const std::optional<std::string>& syncID, std::int32_t type);
    static std::shared_ptr<const FirstTrack> firstTrackOfBlob(const VQDQueryBlob& blob);
    // What a listing prints of a stored result list: its length, the titles of its first items
    // (as PeravoQuery's top results take them) and the server's search ID.
    struct ListedResults {
        std::uint64_t count = 0;
        std::vector<std::string> titles;
        std::optional<std::string> searchId;
    };
    // Read from the blob file in place, no object made; none when the list is not plainly
    // readable so (a decoded list is cached, the blob is a recording, or the list holds items
    // this reader does not know): the caller then decodes the blob whole.
    static std::optional<ListedResults> listedResultsForSyncID(const std::filesystem::path& blobFolder,
                                                               const std::optional<std::string>& syncID, std::int32_t type);
    [[nodiscard]] platform::Status setBlobItem(const VQDBlobItem& item, bool cached);

    // Copies a completed search into this entry (the caller then writes the blob).
    void setFromPeravoQuery(PeravoQuery& query);

    // The entry as a history record, and back.
    std::shared_ptr<VQDDataDocument> syncDataDocumentRepresentation();
    bool setFromSyncDataDocument(const std::shared_ptr<VQDDataDocument>& document, const std::optional<std::string>& syncID,
                                 bool storeBlob);

    bool canBeSynced() { return queryTypeValue() >= VQDQueryTypeOMR && queryTypeValue() <= VQDQueryTypeSite; }

private:
    static std::optional<VQDQueryBlob> readBlob(const platform::PersistentStoreCoordinator& coordinator,
                                                const std::string& syncID, std::int32_t type);

    std::string headerTitle_;
};
