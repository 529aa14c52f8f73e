/*
 * Declares typed access to one run's record; the class has no fields of its own, so its state
 * lives in the managed object's keyed storage.
 */
#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQDMigrationHistory;

// One run of a numbered migration.
class VQDMigration : public platform::ManagedObject {
public:
    // Insertion looks the entity up by this string, which differs from the class name, so renaming
    // the class must leave it alone.
    static constexpr const char* kEntityName = "MigrationEntity";
    static std::shared_ptr<VQDMigration> insertInManagedObjectContext(platform::ManagedObjectContext& context);

    std::optional<platform::Date> migrationStartDate();
    void setMigrationStartDate(std::optional<platform::Date> date);
    std::optional<platform::Date> migrationEndDate();
    void setMigrationEndDate(std::optional<platform::Date> date);
    std::optional<std::string> migrationName();
    void setMigrationName(const std::optional<std::string>& name);
    // The getter is optional while the setter is not: a record may have no number yet.
    std::optional<std::int32_t> migrationNumber();
    void setMigrationNumberValue(std::int32_t number);
    void setMigrationMigrationHistory(const std::shared_ptr<VQDMigrationHistory>& history);
};
