/*
 * Delivers a step's completion to its controller, at once or by way of the main queue, and holds
 * the step until delivery ends.
 */
#include "Classes/migration/PRVModelMigrationStepPerformerProtocol.h"

#include "platform/foundation/DispatchQueue.h"

void PRVModelMigrationStepPerformerProtocol::reportOnMainQueue(std::optional<platform::Error> error) {
    platform::DispatchQueue::main()->async([self = shared_from_this(), error = std::move(error)] { self->report(error); });
}

void PRVModelMigrationStepPerformerProtocol::report(const std::optional<platform::Error>& error) {
    auto keepAlive = shared_from_this();
    // The delegate is read at delivery, so a queued report whose delegate has since been cleared
    // reaches nobody.
    if (auto* controller = delegate_) controller->migrationStepPerformerDidCompleteStepWithError(*this, error);
}
