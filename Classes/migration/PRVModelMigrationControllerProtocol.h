/*
 * Lets a running migration tell its owner how far it is: set-up, the start and end of each step
 * with its error if there is one, and the final clean-up, so that the owner decides when the next
 * step runs.
 */
#pragma once

#include "platform/foundation/Error.h"

#include <optional>
#include <string>

class PRVModelMigration1;

// The engine's side of a running migration; every call arrives on the main thread.
class PRVModelMigrationControllerProtocol {
public:
    virtual ~PRVModelMigrationControllerProtocol() = default;
    // With runMigration false, the engine starts no step.
    virtual void modelMigrationDidSetUp(PRVModelMigration1& migration, bool runMigration) = 0;
    virtual void modelMigrationWillStartStepNumber(PRVModelMigration1& migration, unsigned long stepNumber,
                                                   const std::string& stepName) = 0;
    virtual void modelMigrationDidCompleteStepNumber(PRVModelMigration1& migration, unsigned long stepNumber,
                                                     const std::optional<platform::Error>& error) = 0;
    virtual void modelMigrationDidCleanUp(PRVModelMigration1& migration) = 0;
};
