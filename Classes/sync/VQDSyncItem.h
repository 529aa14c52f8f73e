#pragma once

#include <optional>
#include <string>

// One queued sync action: what was done to a record (add, update, remove) and its sync ID. The
// codes are stored and travel on the wire as the texts below.
class VQDSyncItem {
public:
    enum SyncActionType : int { None = 0, Add = 1, Update = 2, Remove = 3 };

    // "add", "update", "remove"; the empty text for none and for unknown codes.
    static std::string stringForSyncActionType(long type);
    // Exact, case-sensitive; anything else (absent included) is none.
    static SyncActionType syncActionTypeForString(const std::optional<std::string>& text);
    static std::string localizedStringForSyncActionType(long type);
};
