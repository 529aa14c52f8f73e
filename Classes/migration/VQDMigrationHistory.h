#pragma once

#include "Classes/Model/VQDCoreDataStack.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/ManagedObjectContext.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class VQDMigration;

// The single root of the migration record store: model "migration", store file
// "MigrationModel" directly in the Library folder.
class VQDMigrationHistory : public platform::ManagedObject {
public:
    static constexpr const char* kEntityName = "MigrationHistoryEntity";
    static std::string entityName() { return kEntityName; }
    static std::shared_ptr<VQDMigrationHistory> insertInManagedObjectContext(platform::ManagedObjectContext& context);

    static std::string standardModelMOMFilename() { return "migration"; }
    static std::vector<std::string> standardModelStoreFilenames() { return {"MigrationModel"}; }
    static std::vector<std::string> standardModelStoreTypes() { return {NSSQLiteStoreType}; }
    static std::vector<std::filesystem::path> standardModelStoreURLs();
    static std::shared_ptr<platform::ManagedObjectModel> makeModel();
    // Makes sure the model is registered before a stack asks for it by name.
    static void registerModel();

    std::vector<std::shared_ptr<VQDMigration>> migrationhistoryMigrations();
};
