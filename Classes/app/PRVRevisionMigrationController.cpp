#include "Classes/app/PRVRevisionMigrationController.h"

#include "Classes/net/VQDImageCache.h"

void PRVRevisionMigrationController::migrateUserDefaults(platform::UserDefaults& defaults,
                                                         const AssociationsMigration& associationsMigration) {
    for (const char* key : {"icloud_error_url", "userWantsToUseCloud", "didFailToOpeniCloudDataModel"})
        defaults.removeObjectForKey(key);

    constexpr const char* kRemovedAssociations = "removedAssociationsPre4.3";
    if (defaults.boolForKey(kRemovedAssociations) && associationsMigration) {
        associationsMigration();
        defaults.removeObjectForKey(kRemovedAssociations);
    }

    // The image folders of the earlier cache layout; gone already on every launch but the first.
    VQDImageCache::deleteCatFoldersCompletionHandler();
}
