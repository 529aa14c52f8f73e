/*
 * Keeps the open background tasks in one process-wide map from identifier to task, guarded by a
 * single mutex. Beginning a task adds an entry, ending it erases the entry, and the queries read
 * the same map. Expiry collects the handlers under the lock and calls them after releasing it, so
 * a handler can call back into these functions without deadlock.
 */
#include "platform/system/BackgroundTasks.h"

#include "platform/foundation/ResetRegistry.h"
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Task {
    std::string name;
    std::function<void()> expirationHandler;
};

struct Registry {
    std::mutex mutex;
    std::map<BackgroundTasks::Identifier, Task> tasks;
    // Starts at 1 so that the first task does not get kInvalid, which is 0. A reset leaves the
    // counter alone, so an identifier kept from before it does not match a later task.
    BackgroundTasks::Identifier next = 1;
};

Registry& registry() {
    static Registry* shared = new Registry; // outlives every static that may end a task at exit
    return *shared;
}

} // namespace

BackgroundTasks::Identifier BackgroundTasks::begin(std::string name, std::function<void()> expirationHandler) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Identifier id = r.next++;
    r.tasks.emplace(id, Task{std::move(name), std::move(expirationHandler)});
    return id;
}

void BackgroundTasks::end(Identifier identifier) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tasks.erase(identifier);
}

std::size_t BackgroundTasks::activeCount() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.tasks.size();
}

bool BackgroundTasks::isActive(Identifier identifier) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.tasks.contains(identifier);
}

void BackgroundTasks::expireAllForTesting() {
    std::vector<std::function<void()>> handlers;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (auto& [id, task] : r.tasks) {
            if (task.expirationHandler) handlers.push_back(std::move(task.expirationHandler));
            // Moving from a std::function leaves it in an unspecified state, so it is emptied
            // explicitly. A second expiry then skips this task, which stays active until it is
            // ended.
            task.expirationHandler = nullptr;
        }
    }
    // Outside the lock: a handler usually ends its own task.
    for (auto& handler : handlers) handler();
}

void BackgroundTasks::resetForTesting() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.tasks.clear();
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kBackgroundTasksResetRegistered =
    platform::ResetRegistry::add(&platform::BackgroundTasks::resetForTesting);
} // namespace
