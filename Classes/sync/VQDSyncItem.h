#pragma once

#include "Classes/net/VQDDataElement.h"
#include "platform/data/ManagedObject.h"

#include <memory>
#include <optional>
#include <string>

class VQDSyncQueue;

// One queued sync action: what was done to a record (add, update, remove), its sync ID and, for
// adds and updates, the record's payload archive. The codes travel on the wire as the texts below.
class VQDSyncItem : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "SyncItemEntity";
    enum SyncActionType : int { None = 0, Add = 1, Update = 2, Remove = 3 };

    // "add", "update", "remove"; the empty text for none and for unknown codes.
    static std::string stringForSyncActionType(long type);
    // Exact, case-sensitive; anything else (absent included) is none.
    static SyncActionType syncActionTypeForString(const std::optional<std::string>& text);
    static std::string localizedStringForSyncActionType(long type);

    int syncitemActionValue() { return static_cast<int>(valueForKey("syncitemAction").integerValue()); }
    void setSyncitemActionValue(int action) { setValueForKey(platform::Value(action), "syncitemAction"); }
    std::string syncitemSyncID() { return valueForKey("syncitemSyncID").string(); }
    void setSyncitemSyncID(const std::string& syncID) { setValueForKey(platform::Value(syncID), "syncitemSyncID"); }
    std::optional<platform::Data> syncitemBlob();
    void setSyncitemBlob(const std::optional<platform::Data>& blob);
    std::optional<std::string> syncitemUserID();
    void setSyncitemUserID(const std::optional<std::string>& userID);
    void setSyncitemSyncQueue(const std::shared_ptr<VQDSyncQueue>& queue);

    // The record's content element, or nothing without a readable blob.
    std::shared_ptr<VQDDataElement> contentDataElementFromSyncBlob();
    void setSyncItemBlobWithContentDataElement(const std::shared_ptr<VQDDataElement>& element);
};
