#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A unit of work for an OperationQueue. A plain operation runs main() inside start(); a
// concurrent one starts its work elsewhere and reports its state itself, announcing changes of
// "isExecuting" and "isFinished" with willChange/didChange. The completion block runs once,
// on the thread that finished the operation.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    using Observer = std::function<void(Operation&, const std::string& key)>;

    virtual ~Operation() = default;

    virtual void start();
    virtual void main() {}
    virtual void cancel() { cancelled_ = true; }
    virtual bool isConcurrent() const { return false; }
    virtual bool isExecuting() const { return executing_; }
    virtual bool isFinished() const { return finished_; }
    virtual bool isCancelled() const { return cancelled_; }

    virtual void setCompletionBlock(std::function<void()> block);

    // Told after each did-change, on the changing thread.
    void addObserver(Observer observer);
    void willChangeValueForKey(const std::string& key);
    void didChangeValueForKey(const std::string& key);

private:
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::function<void()> completionBlock_;
    std::vector<Observer> observers_;
};

} // namespace platform
