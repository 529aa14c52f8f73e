#include "Classes/migration/VQDMigrationHistory.h"

#include "Classes/migration/VQDMigration.h"
#include "Classes/migration/VQDMigrationEvent.h"
#include "Classes/migration/VQDMigrationStep.h"
#include "platform/foundation/FileLocations.h"

using platform::AttributeType;

void VQDMigrationHistory::registerModel() {
    static const bool registered = [] {
        platform::ManagedObjectModel::registerModel("migration", &VQDMigrationHistory::makeModel);
        return true;
    }();
    (void)registered;
}

std::shared_ptr<platform::ManagedObjectModel> VQDMigrationHistory::makeModel() {
    auto history = std::make_shared<platform::EntityDescription>(
        kEntityName, std::vector<platform::AttributeDescription>{},
        std::vector<platform::RelationshipDescription>{
            {"migrationhistoryMigrations", VQDMigration::kEntityName, "migrationMigrationHistory", true}},
        [] { return std::make_shared<VQDMigrationHistory>(); });
    auto migration = std::make_shared<platform::EntityDescription>(
        VQDMigration::kEntityName,
        std::vector<platform::AttributeDescription>{{"migrationEndDate", AttributeType::Date},
                                                    {"migrationName", AttributeType::String},
                                                    {"migrationNumber", AttributeType::Integer32},
                                                    {"migrationStartDate", AttributeType::Date}},
        std::vector<platform::RelationshipDescription>{
            {"migrationMigrationHistory", kEntityName, "migrationhistoryMigrations", false},
            {"migrationSteps", VQDMigrationStep::kEntityName, "migrationstepMigration", true}},
        [] { return std::make_shared<VQDMigration>(); });
    auto step = std::make_shared<platform::EntityDescription>(
        VQDMigrationStep::kEntityName,
        std::vector<platform::AttributeDescription>{{"migrationstepEndDate", AttributeType::Date},
                                                    {"migrationstepName", AttributeType::String},
                                                    {"migrationstepNumber", AttributeType::Integer32},
                                                    {"migrationstepStartDate", AttributeType::Date}},
        std::vector<platform::RelationshipDescription>{
            {"migrationstepEvents", VQDMigrationEvent::kEntityName, "migrationeventStep", true},
            {"migrationstepMigration", VQDMigration::kEntityName, "migrationSteps", false}},
        [] { return std::make_shared<VQDMigrationStep>(); });
    auto event = std::make_shared<platform::EntityDescription>(
        VQDMigrationEvent::kEntityName,
        std::vector<platform::AttributeDescription>{{"migrationeventBool", AttributeType::Boolean},
                                                    {"migrationeventInteger", AttributeType::Integer32},
                                                    {"migrationeventKey", AttributeType::String},
                                                    {"migrationeventOccurredDate", AttributeType::Date},
                                                    {"migrationeventString", AttributeType::String}},
        std::vector<platform::RelationshipDescription>{
            {"migrationeventStep", VQDMigrationStep::kEntityName, "migrationstepEvents", false}},
        [] { return std::make_shared<VQDMigrationEvent>(); });
    return std::make_shared<platform::ManagedObjectModel>(
        std::vector<std::shared_ptr<const platform::EntityDescription>>{history, migration, step, event});
}

std::shared_ptr<VQDMigrationHistory> VQDMigrationHistory::insertInManagedObjectContext(platform::ManagedObjectContext& context) {
    return std::dynamic_pointer_cast<VQDMigrationHistory>(context.insertNewObjectForEntityForName(kEntityName));
}

std::vector<std::filesystem::path> VQDMigrationHistory::standardModelStoreURLs() {
    return VQDCoreDataStack::modelStoreURLsForFileName("MigrationModel", NSSQLiteStoreType,
                                                       platform::FileLocations::libraryDirectory());
}

std::vector<std::shared_ptr<VQDMigration>> VQDMigrationHistory::migrationhistoryMigrations() {
    std::vector<std::shared_ptr<VQDMigration>> out;
    for (const auto& object : objectsForKey("migrationhistoryMigrations"))
        if (auto migration = std::dynamic_pointer_cast<VQDMigration>(object)) out.push_back(std::move(migration));
    return out;
}
