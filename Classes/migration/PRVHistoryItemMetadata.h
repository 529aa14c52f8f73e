#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A format-2 search record: type 0 unknown, 1 music, 2 say, 3 text; numResults -1 marks a
// search without result whose blob is the recorded audio.
class PRVHistoryItemMetadata : public platform::Archivable {
public:
    static constexpr const char* kClassName = "PRVHistoryItemMetadata";

    // A new record: created now, with a fresh identifier in the sync-ID form.
    static std::shared_ptr<PRVHistoryItemMetadata> make();
    // "%017.6f" of now followed by a random number below 10000 as "%04lu".
    static std::string newUUID();
    static std::string stringForType(std::uint64_t type);

    float prebufferDuration = 0;
    std::uint64_t type = 0;
    std::optional<std::string> UUID;
    std::optional<platform::Date> createdDate;
    std::optional<platform::Date> searchDate;
    std::optional<platform::Date> updatedDate;
    std::optional<std::string> sectionKey;
    std::int64_t numResults = 0;
    std::optional<double> locationLat;
    std::optional<double> locationLong;
    std::optional<std::string> locationString;
    std::optional<platform::Date> identifiedDate;
    platform::Value topResultsStrings; // array or null
    platform::Value topResultsIds;     // array or null
    std::optional<std::string> sourceDeviceName;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
