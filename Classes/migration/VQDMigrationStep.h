#pragma once

#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class VQDMigration;

// One step of a run that was performed (skipped steps have none).
class VQDMigrationStep : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "MigrationStepEntity";
    static std::shared_ptr<VQDMigrationStep> insertInManagedObjectContext(platform::ManagedObjectContext& context);

    std::optional<platform::Date> migrationstepStartDate();
    void setMigrationstepStartDate(std::optional<platform::Date> date);
    std::optional<platform::Date> migrationstepEndDate();
    void setMigrationstepEndDate(std::optional<platform::Date> date);
    std::optional<std::string> migrationstepName();
    void setMigrationstepName(const std::optional<std::string>& name);
    std::optional<std::int32_t> migrationstepNumber();
    void setMigrationstepNumberValue(std::int32_t number);
    void setMigrationstepMigration(const std::shared_ptr<VQDMigration>& migration);
};
