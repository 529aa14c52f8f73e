/*
 * Turns an object identity into its URI text and back; when both a temporary name and a row number
 * are set, the temporary name is the one written.
 */
#include "platform/data/ManagedObjectID.h"

#include <charconv>

namespace platform {

namespace {
constexpr std::string_view kScheme = "x-coredata://";
}

std::string ManagedObjectID::URIRepresentation() const {
    if (isTemporaryID()) return std::string(kScheme) + "/" + entityName + "/t" + temporaryName;
    return std::string(kScheme) + storeIdentifier + "/" + entityName + "/p" + std::to_string(primaryKey);
}

std::optional<ManagedObjectID> ManagedObjectID::fromURIRepresentation(std::string_view uri) {
    if (!uri.starts_with(kScheme)) return std::nullopt;
    uri.remove_prefix(kScheme.size());
    const auto firstSlash = uri.find('/');
    const auto lastSlash = uri.rfind('/');
    // After the scheme, "S/Item/p7" is cut at its first and last slash. A temporary identity
    // begins with a slash, which leaves its store part empty.
    if (firstSlash == std::string_view::npos || lastSlash == firstSlash) return std::nullopt;
    ManagedObjectID id;
    id.storeIdentifier = std::string(uri.substr(0, firstSlash));
    id.entityName = std::string(uri.substr(firstSlash + 1, lastSlash - firstSlash - 1));
    std::string_view tail = uri.substr(lastSlash + 1);
    if (id.entityName.empty() || id.entityName.find('/') != std::string::npos || tail.size() < 2) return std::nullopt;
    if (tail[0] == 't') {
        if (!id.storeIdentifier.empty()) return std::nullopt;
        id.temporaryName = std::string(tail.substr(1));
        return id;
    }
    if (tail[0] != 'p' || id.storeIdentifier.empty()) return std::nullopt;
    tail.remove_prefix(1);
    auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), id.primaryKey);
    // The number has to be positive and use up the whole tail: "p0", "p7x" and a number too large
    // for 64 bits all give nullopt.
    if (error != std::errc() || end != tail.data() + tail.size() || id.primaryKey <= 0) return std::nullopt;
    return id;
}

} // namespace platform
