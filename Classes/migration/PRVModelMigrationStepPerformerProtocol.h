#pragma once

#include "Classes/migration/PRVModelMigrationStepControllerProtocol.h"

#include <memory>

// One step of a migration. It reports once, on the main thread, through its delegate; it keeps
// itself alive across that call (shared_from_this) and touches nothing of its own afterwards.
class PRVModelMigrationStepPerformerProtocol : public std::enable_shared_from_this<PRVModelMigrationStepPerformerProtocol> {
public:
    virtual ~PRVModelMigrationStepPerformerProtocol() = default;

    virtual void performStep() = 0;

    PRVModelMigrationStepControllerProtocol* delegate() const { return delegate_; }
    // The controller owns the step and clears this before it lets the step go.
    void setDelegate(PRVModelMigrationStepControllerProtocol* delegate) { delegate_ = delegate; }

    // Reports on the main queue, holding the step until the report returns; any thread.
    void reportOnMainQueue(std::optional<platform::Error> error = std::nullopt);
    // Reports now; the caller is on the main thread.
    void report(const std::optional<platform::Error>& error = std::nullopt);

private:
    PRVModelMigrationStepControllerProtocol* delegate_ = nullptr;
};
