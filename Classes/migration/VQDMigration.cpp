/*
 * Maps typed accessors onto the string-keyed attributes of one migration record. Nothing is cached
 * here, so a getter asks the record again on each call. A getter and its setter have to use the
 * same key string, since the compiler can't check the match.
 */
#include "Classes/migration/VQDMigration.h"

#include "Classes/Model/VQDObjectValues.h"
#include "Classes/migration/VQDMigrationHistory.h"

std::shared_ptr<VQDMigration> VQDMigration::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    // The object is inserted before the cast, so a null result means that the context created some
    // other type, not that nothing was inserted.
    return std::dynamic_pointer_cast<VQDMigration>(context.insertNewObjectForEntityForName(kEntityName));
}

std::optional<platform::Date> VQDMigration::migrationStartDate() { return optionalDate(valueForKey("migrationStartDate")); }
void VQDMigration::setMigrationStartDate(std::optional<platform::Date> date) {
    setValueForKey(storedValue(date), "migrationStartDate");
}
std::optional<platform::Date> VQDMigration::migrationEndDate() { return optionalDate(valueForKey("migrationEndDate")); }
void VQDMigration::setMigrationEndDate(std::optional<platform::Date> date) {
    setValueForKey(storedValue(date), "migrationEndDate");
}
std::optional<std::string> VQDMigration::migrationName() { return optionalString(valueForKey("migrationName")); }
void VQDMigration::setMigrationName(const std::optional<std::string>& name) {
    setValueForKey(storedValue(name), "migrationName");
}
std::optional<std::int32_t> VQDMigration::migrationNumber() {
    return optionalNumber<std::int32_t>(valueForKey("migrationNumber"));
}
void VQDMigration::setMigrationNumberValue(std::int32_t number) {
    // Stored widened to 64 bits and read back as a 32-bit optional. This setter takes a plain
    // number, so it can't clear the attribute.
    setValueForKey(platform::Value(std::int64_t(number)), "migrationNumber");
}
void VQDMigration::setMigrationMigrationHistory(const std::shared_ptr<VQDMigrationHistory>& history) {
    setObjectForKey(history, "migrationMigrationHistory");
}
