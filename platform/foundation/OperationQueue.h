#pragma once

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Operation.h"

#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform {

// Starts added operations, at most maxConcurrentOperationCount at a time (no limit by default),
// on a thread of its own; an operation leaves the queue when it reports itself finished.
class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
public:
    static std::shared_ptr<OperationQueue> create(std::string name = "OperationQueue");

    void addOperation(const std::shared_ptr<Operation>& operation);
    void setMaxConcurrentOperationCount(int count); // -1: no limit
    std::size_t operationCount() const;
    // Those waiting, then those running.
    std::vector<std::shared_ptr<Operation>> operations() const;
    void cancelAllOperations();

    struct Token {};
    OperationQueue(Token, std::string name);

private:
    void startReady();
    void operationFinished(Operation& operation);

    std::shared_ptr<DispatchQueue> queue_;
    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<Operation>> pending_;
    std::set<std::shared_ptr<Operation>> running_;
    int maxConcurrent_ = -1;
};

} // namespace platform
