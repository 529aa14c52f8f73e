#include "Classes/migration/VQDMigrationStep.h"

#include "Classes/Model/VQDObjectValues.h"
#include "Classes/migration/VQDMigration.h"

std::shared_ptr<VQDMigrationStep> VQDMigrationStep::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    return std::dynamic_pointer_cast<VQDMigrationStep>(context.insertNewObjectForEntityForName(kEntityName));
}

std::optional<platform::Date> VQDMigrationStep::migrationstepStartDate() {
    return optionalDate(valueForKey("migrationstepStartDate"));
}
void VQDMigrationStep::setMigrationstepStartDate(std::optional<platform::Date> date) {
    setValueForKey(storedValue(date), "migrationstepStartDate");
}
std::optional<platform::Date> VQDMigrationStep::migrationstepEndDate() {
    return optionalDate(valueForKey("migrationstepEndDate"));
}
void VQDMigrationStep::setMigrationstepEndDate(std::optional<platform::Date> date) {
    setValueForKey(storedValue(date), "migrationstepEndDate");
}
std::optional<std::string> VQDMigrationStep::migrationstepName() { return optionalString(valueForKey("migrationstepName")); }
void VQDMigrationStep::setMigrationstepName(const std::optional<std::string>& name) {
    setValueForKey(storedValue(name), "migrationstepName");
}
std::optional<std::int32_t> VQDMigrationStep::migrationstepNumber() {
    return optionalNumber<std::int32_t>(valueForKey("migrationstepNumber"));
}
void VQDMigrationStep::setMigrationstepNumberValue(std::int32_t number) {
    setValueForKey(platform::Value(std::int64_t(number)), "migrationstepNumber");
}
void VQDMigrationStep::setMigrationstepMigration(const std::shared_ptr<VQDMigration>& migration) {
    setObjectForKey(migration, "migrationstepMigration");
}
