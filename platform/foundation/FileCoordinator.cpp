/*
 * Coordinated reads take a file's lock shared and writes take it exclusive, both found by path in
 * one process-wide registry. A write has two stages: the accessor runs under the file's lock,
 * then, with that released, a task is queued for each matching presenter. The registry's own mutex
 * covers lookups and list changes, not the accessors or the change callbacks.
 */
#include "platform/foundation/FileCoordinator.h"
#include "platform/foundation/ResetRegistry.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Registry {
    std::mutex mutex;
    std::map<fs::path, std::shared_ptr<std::shared_mutex>> locks;
    std::vector<std::weak_ptr<FilePresenter>> presenters;
};

Registry& registry() {
    static Registry* instance = new Registry; // outlives late coordinators at exit
    return *instance;
}

// Lets different spellings share a lock: with the working folder /d, both "a/../b" and "/d/b" give
// "/d/b".
fs::path key(const fs::path& url) { return fs::absolute(url).lexically_normal(); }

// Makes the lock on first use. The caller's shared pointer keeps it alive even if the map is
// cleared while it is held.
std::shared_ptr<std::shared_mutex> lockFor(const fs::path& url) {
    auto& r = registry();
    std::lock_guard guard(r.mutex);
    auto& lock = r.locks[key(url)];
    if (!lock) lock = std::make_shared<std::shared_mutex>();
    return lock;
}

} // namespace

FileCoordinator::FileCoordinator(std::weak_ptr<FilePresenter> presenter) : presenter_(std::move(presenter)) {}

void FileCoordinator::addFilePresenter(const std::shared_ptr<FilePresenter>& presenter) {
    if (!presenter) return;
    auto& r = registry();
    std::lock_guard guard(r.mutex);
    std::erase_if(r.presenters, [](const auto& weak) { return weak.expired(); });
    r.presenters.push_back(presenter);
}

void FileCoordinator::removeFilePresenter(const FilePresenter* presenter) {
    auto& r = registry();
    std::lock_guard guard(r.mutex);
    std::erase_if(r.presenters, [presenter](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == presenter;
    });
}

void FileCoordinator::resetForTesting() {
    auto& r = registry();
    std::lock_guard guard(r.mutex);
    r.presenters.clear();
    r.locks.clear();
}

void FileCoordinator::coordinateReadingItemAtURL(const fs::path& url, const Accessor& reader) {
    auto lock = lockFor(url);
    std::shared_lock shared(*lock);
    reader(url);
}

void FileCoordinator::coordinateWritingItemAtURL(const fs::path& url, bool /*forReplacing*/, const Accessor& writer) {
    {
        // This scope ends the exclusive hold before presenters are told, so one that reads the
        // file in response does not wait on this write.
        auto lock = lockFor(url);
        std::unique_lock exclusive(*lock);
        writer(url);
    }
    const fs::path target = key(url);
    // Null when there is no presenter or it has gone; then no registered presenter is left out.
    const auto own = presenter_.lock();
    std::vector<std::shared_ptr<FilePresenter>> toTell;
    {
        auto& r = registry();
        std::lock_guard guard(r.mutex);
        for (const auto& weak : r.presenters) {
            auto presenter = weak.lock();
            // presentedItemURL runs under the registry mutex, which is not recursive, so it must
            // not add or remove presenters.
            if (presenter && presenter != own && key(presenter->presentedItemURL()) == target) toTell.push_back(presenter);
        }
    }
    for (const auto& presenter : toTell) {
        // The queued task holds the presenter weakly, so a pending notice does not prolong its
        // life.
        std::weak_ptr<FilePresenter> weak = presenter;
        auto queue = presenter->presentedItemOperationQueue();
        if (!queue) queue = DispatchQueue::main();
        queue->async([weak] {
            // A presenter removed after the write hears nothing more.
            auto strong = weak.lock();
            if (!strong) return;
            bool registered = false;
            {
                // Held for the lookup alone, so presentedItemDidChange may itself add or remove
                // presenters.
                auto& r = registry();
                std::lock_guard guard(r.mutex);
                for (const auto& w : r.presenters) registered = registered || w.lock() == strong;
            }
            if (registered) strong->presentedItemDidChange();
        });
    }
}

} // namespace platform

namespace {
// Runs during static initialisation, which enlists the reset without a call from elsewhere.
[[maybe_unused]] const bool kFileCoordinatorResetRegistered =
    platform::ResetRegistry::add(&platform::FileCoordinator::resetForTesting);
} // namespace
