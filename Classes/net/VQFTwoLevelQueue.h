#pragma once

#include "platform/foundation/DispatchQueue.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Two serial queues in one line: ordinary work runs in order on the low queue, which feeds
// the high queue; a high-priority block runs after the low block in progress and before every
// low block still waiting.
class VQFTwoLevelQueue : public std::enable_shared_from_this<VQFTwoLevelQueue> {
public:
    using Task = std::function<void()>;

    static std::shared_ptr<VQFTwoLevelQueue> create(std::string lowLabel, std::string highLabel);

    const std::string& lowLabel() const { return lowLabel_; }
    const std::string& highLabel() const { return high_->label(); }

    void async(Task task);
    // Suspends the low queue, runs the block on the high queue and waits for it, then resumes.
    void syncHigh(const Task& task);
    // Suspensions nest: the low queue runs again once every suspend has been resumed.
    void suspendLow();
    void resumeLow();
    bool isCurrent() const { return high_->isCurrent(); }

    struct Token {};
    VQFTwoLevelQueue(Token, std::string lowLabel, std::string highLabel);

private:
    void runNextLow();

    std::string lowLabel_;
    std::shared_ptr<platform::DispatchQueue> high_;
    std::mutex mutex_;
    std::deque<Task> low_;
    int suspended_ = 0;
    std::size_t owed_ = 0; // turns of the low queue skipped while suspended
};
