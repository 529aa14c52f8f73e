#include "Classes/migration/VQDMigrationEvent.h"

#include "Classes/Model/VQDObjectValues.h"
#include "Classes/migration/VQDMigrationStep.h"

std::shared_ptr<VQDMigrationEvent> VQDMigrationEvent::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    return std::dynamic_pointer_cast<VQDMigrationEvent>(context.insertNewObjectForEntityForName(kEntityName));
}

std::optional<std::string> VQDMigrationEvent::migrationeventKey() { return optionalString(valueForKey("migrationeventKey")); }
void VQDMigrationEvent::setMigrationeventKey(const std::optional<std::string>& key) {
    setValueForKey(storedValue(key), "migrationeventKey");
}
std::optional<platform::Date> VQDMigrationEvent::migrationeventOccurredDate() {
    return optionalDate(valueForKey("migrationeventOccurredDate"));
}
void VQDMigrationEvent::setMigrationeventOccurredDate(std::optional<platform::Date> date) {
    setValueForKey(storedValue(date), "migrationeventOccurredDate");
}
std::optional<bool> VQDMigrationEvent::migrationeventBool() {
    const auto value = valueForKey("migrationeventBool");
    if (value.isNull()) return std::nullopt;
    return value.boolValue();
}
void VQDMigrationEvent::setMigrationeventBoolValue(bool value) { setValueForKey(platform::Value(value), "migrationeventBool"); }
std::optional<std::int32_t> VQDMigrationEvent::migrationeventInteger() {
    return optionalNumber<std::int32_t>(valueForKey("migrationeventInteger"));
}
void VQDMigrationEvent::setMigrationeventIntegerValue(std::int32_t value) {
    setValueForKey(platform::Value(std::int64_t(value)), "migrationeventInteger");
}
std::optional<std::string> VQDMigrationEvent::migrationeventString() {
    return optionalString(valueForKey("migrationeventString"));
}
void VQDMigrationEvent::setMigrationeventString(const std::optional<std::string>& value) {
    setValueForKey(storedValue(value), "migrationeventString");
}
void VQDMigrationEvent::setMigrationeventStep(const std::shared_ptr<VQDMigrationStep>& step) {
    setObjectForKey(step, "migrationeventStep");
}
