#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQDMigrationStep;

// One value a step measured; exactly one of the three values is set.
class VQDMigrationEvent : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "MigrationEventEntity";
    static std::shared_ptr<VQDMigrationEvent> insertInManagedObjectContext(platform::ManagedObjectContext& context);

    std::optional<std::string> migrationeventKey();
    void setMigrationeventKey(const std::optional<std::string>& key);
    std::optional<platform::Date> migrationeventOccurredDate();
    void setMigrationeventOccurredDate(std::optional<platform::Date> date);
    std::optional<bool> migrationeventBool();
    void setMigrationeventBoolValue(bool value);
    std::optional<std::int32_t> migrationeventInteger();
    void setMigrationeventIntegerValue(std::int32_t value);
    std::optional<std::string> migrationeventString();
    void setMigrationeventString(const std::optional<std::string>& value);
    void setMigrationeventStep(const std::shared_ptr<VQDMigrationStep>& step);
};
