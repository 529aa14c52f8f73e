#pragma once

#include "platform/foundation/UserDefaults.h"

#include <functional>

// Per-revision housekeeping of the user defaults, run at every launch before the data
// migration screen.
class PRVRevisionMigrationController {
public:
    // Moves the media cache's associations file into the caches folder (the media cache's
    // migrateAssociationsFileToCaches); absent until the media cache exists.
    using AssociationsMigration = std::function<void()>;

    // Drops the retired cloud-storage keys; when "removedAssociationsPre4.3" is set, runs the
    // associations migration once and then removes that key. Without a migration to run the
    // key stays, so the move happens on a later launch instead of never. Deletes the image
    // folders of the earlier cache layout in the background.
    static void migrateUserDefaults(platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults(),
                                    const AssociationsMigration& associationsMigration = {});
};
