#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// Stand-in for the deep-linking and attribution SDK's tracking switch. It keeps every change in
// order, for tests and the command line; nothing leaves the process.
class AttributionTracking {
public:
    static std::shared_ptr<AttributionTracking> shared();
    static void resetForTesting();

    void setTrackingDisabled(bool disabled);
    // Absent until the switch was first set in this run.
    std::optional<bool> isTrackingDisabled() const;
    // Every value set, oldest first.
    std::vector<bool> changes() const;

private:
    mutable std::mutex mutex_;
    std::vector<bool> changes_;
};

} // namespace platform
