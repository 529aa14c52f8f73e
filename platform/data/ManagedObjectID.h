#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The identity of a stored object: its entity, its store and its row, or, before the first
// save, a temporary name. The URI form is "x-coredata://<store>/<entity>/p<row>" and
// "x-coredata:///<entity>/t<name>" for a temporary one.
struct ManagedObjectID {
    std::string entityName;
    std::string storeIdentifier;
    std::int64_t primaryKey = 0;
    std::string temporaryName;

    bool isTemporaryID() const { return !temporaryName.empty(); }
    std::string URIRepresentation() const;
    static std::optional<ManagedObjectID> fromURIRepresentation(std::string_view uri);

    bool operator==(const ManagedObjectID&) const = default;
};

} // namespace platform
