#pragma once

#include "platform/foundation/Result.h"
#include "platform/system/ApplicationHost.h"

#include <functional>
#include <memory>

// The application launched without a display, for one command of the varnello program: the
// launch sequence on start, the terminate sequence when it ends (or when this goes away).
class VQHeadlessApplication {
public:
    VQHeadlessApplication() = default;
    ~VQHeadlessApplication();
    VQHeadlessApplication(const VQHeadlessApplication&) = delete;
    VQHeadlessApplication& operator=(const VQHeadlessApplication&) = delete;

    // Installs the server client unless one is installed, then launches.
    [[nodiscard]] platform::Status launch();
    // The launch may start the one-time data migration, which swaps the stores' files when it
    // ends: a record written meanwhile would be lost. Waits (as the migration screen holds the
    // user) until it is over, or the time passes; answers whether it is over.
    [[nodiscard]] bool waitForDataMigration(const std::function<bool(const std::function<bool()>&, double)>& wait,
                                            double timeoutSeconds);
    void terminate();
    bool isLaunched() const { return host_ && host_->isLaunched() && !host_->isTerminated(); }

private:
    std::unique_ptr<platform::ApplicationHost> host_;
};
