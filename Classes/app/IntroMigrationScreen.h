#pragma once

#include <memory>

class IntroMigrationViewController;

// The launch's part of the data migration: when the migration will run, installs the upload of
// its report and presents the progress screen over the central navigation controller, which
// starts the migration. Returns the screen, or null when nothing is to migrate.
std::shared_ptr<IntroMigrationViewController> presentMigrationScreenIfNeeded();
