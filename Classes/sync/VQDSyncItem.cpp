#include "Classes/sync/VQDSyncItem.h"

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
