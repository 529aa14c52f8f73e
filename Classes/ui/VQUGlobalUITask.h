#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class VQUGlobalTaskViewController;
class VQUWindowAlertPresenter;

// A class named in a task class's same-task list: a task class, or a grouping class that is no
// task itself and names task classes (and groups) of its own.
struct VQUGlobalUITaskClass {
    std::type_index type;
    bool isTaskClass = true;
    std::function<std::vector<VQUGlobalUITaskClass>()> groupMembers; // grouping classes only

    template <typename Task>
    static VQUGlobalUITaskClass of() {
        return {typeid(Task), true, {}};
    }
};

// User-interface work that outlives the page that starts it, run by the global task controller.
// A task is started, marks itself executing and finished, or is cancelled; each change of the
// three flags is announced to the flag observers. The completion block is kept in a process-wide
// table by identifier, so a block that refers to its own task makes no ownership cycle.
// Main thread only.
class VQUGlobalUITask : public std::enable_shared_from_this<VQUGlobalUITask> {
public:
    using FlagObserver = std::function<void(VQUGlobalUITask& task, const std::string& keyPath)>;

    VQUGlobalUITask();
    virtual ~VQUGlobalUITask();
    VQUGlobalUITask(const VQUGlobalUITask&) = delete;
    VQUGlobalUITask& operator=(const VQUGlobalUITask&) = delete;

    // "0" for the first task made in the process, then "1", ...
    const std::string& taskUniqueIdentifier() const { return identifier_; }
    bool isExecuting() const { return executing_; }
    bool isFinished() const { return finished_; }
    bool isCancelled() const { return cancelled_; }
    bool isReady() const { return true; }

    virtual void start() {}
    void markTaskAsExecuting();
    void markTaskAsFinished();
    // Subclasses take their user interface down first, then call this.
    virtual void cancelAnimated(bool animated);
    void _vqDoFinalCancellationStep();

    void setCompletionBlockNoRetainCycle(std::function<void()> block);
    std::function<void()> completionBlockNoRetainCycle() const;

    std::shared_ptr<VQUGlobalTaskViewController> globalTaskViewController() const { return globalTaskViewController_.lock(); }
    void setGlobalTaskViewController(std::weak_ptr<VQUGlobalTaskViewController> c) { globalTaskViewController_ = std::move(c); }
    std::shared_ptr<VQUWindowAlertPresenter> windowViewController() const { return windowViewController_.lock(); }
    void setWindowViewController(std::weak_ptr<VQUWindowAlertPresenter> c) { windowViewController_ = std::move(c); }
    void cleanUpForRemoving();

    // 0: runs alone; 1: only beside tasks of exactly its class; 2: only beside type-2 tasks;
    // anything else: no restriction.
    virtual long executionType() const { return 0; }
    virtual long userInteractionType() const { return 1; }
    virtual bool persistsAfterFastAppSwitchingTimeout() const { return false; }
    // The task classes that count as the same task as this one for unique submission.
    virtual std::vector<VQUGlobalUITaskClass> internalGlobalUITaskClasses() const { return {}; }

    // Observation of "isExecuting", "isFinished" and "isCancelled".
    std::uint64_t addFlagObserver(FlagObserver observer);
    void removeFlagObserver(std::uint64_t token);

    // The identifier counter and the block table start again, for tests only.
    static void resetForTesting();
    static std::size_t completionBlockCount();

private:
    void announce(const std::string& keyPath);

    std::string identifier_;
    bool executing_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    std::weak_ptr<VQUGlobalTaskViewController> globalTaskViewController_;
    std::weak_ptr<VQUWindowAlertPresenter> windowViewController_;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<FlagObserver>>> observers_;
    std::uint64_t nextToken_ = 1;
};
