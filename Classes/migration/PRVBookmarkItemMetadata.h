/*
 * Holds one bookmark as plain public fields that nothing here checks, together with the methods
 * that archive it.
 */
#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A format-2 bookmark record: the bookmarked item's catalogue type and ID.
class PRVBookmarkItemMetadata : public platform::Archivable {
public:
    // The class is registered for unarchiving under this string, so it has to keep matching
    // existing archives.
    static constexpr const char* kClassName = "PRVBookmarkItemMetadata";

    static std::shared_ptr<PRVBookmarkItemMetadata> make();
    static std::string stringForType(std::uint64_t type);

    // Numbered as in stringForType, with 0 for none.
    std::uint64_t type = 0;
    // Fields left empty here are optional, so readers must allow for their absence.
    std::optional<std::string> UUID;
    std::optional<std::string> itemId;
    std::optional<platform::Date> createdDate;
    std::optional<platform::Date> updatedDate;
    std::optional<std::string> sectionKey;
    std::optional<std::string> sourceDeviceName;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
