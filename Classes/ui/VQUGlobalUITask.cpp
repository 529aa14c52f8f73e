/*
 * Keeps a task's three flags and tells observers of each change, while completion blocks live in a
 * table keyed by task identifier. A task makes its entry on construction and erases it on
 * destruction. Finishing and cancelling both go through announce, which tolerates observers that
 * remove themselves or release the task.
 */
#include "Classes/ui/VQUGlobalUITask.h"

#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <map>

namespace {

// The holder of one task's completion block, kept outside the task.
struct VQUGlobalUITaskBlockHolder {
    std::function<void()> completionHandler;
};

unsigned long taskCounter = 0;

std::map<std::string, VQUGlobalUITaskBlockHolder>& holders() {
    // Allocated once and not deleted, so tasks destroyed during static destruction can still reach
    // the table.
    static auto* table = new std::map<std::string, VQUGlobalUITaskBlockHolder>;
    return *table;
}

[[maybe_unused]] const bool kVQUGlobalUITaskResetRegistered = platform::ResetRegistry::add(&VQUGlobalUITask::resetForTesting);

} // namespace

// Tasks made earlier should be gone by now: identifiers restart at "0", so an older task would
// share its entry with a new one.
void VQUGlobalUITask::resetForTesting() {
    taskCounter = 0;
    holders().clear();
}

std::size_t VQUGlobalUITask::completionBlockCount() {
    std::size_t count = 0;
    for (const auto& entry : holders()) count += entry.second.completionHandler ? 1 : 0;
    return count;
}

VQUGlobalUITask::VQUGlobalUITask() : identifier_(std::to_string(taskCounter++)) { holders()[identifier_] = {}; }

VQUGlobalUITask::~VQUGlobalUITask() {
    // Take the block out before it is destroyed: it may hold the last reference to something
    // whose destruction looks at the table again.
    auto it = holders().find(identifier_);
    if (it == holders().end()) return;
    std::function<void()> block = std::move(it->second.completionHandler);
    holders().erase(it);
}

void VQUGlobalUITask::setCompletionBlockNoRetainCycle(std::function<void()> block) {
    holders()[identifier_].completionHandler = std::move(block);
}

std::function<void()> VQUGlobalUITask::completionBlockNoRetainCycle() const {
    auto it = holders().find(identifier_);
    // Returns a copy, so the caller can run the block even if the entry is cleared meanwhile.
    return it == holders().end() ? nullptr : it->second.completionHandler;
}

void VQUGlobalUITask::markTaskAsExecuting() {
    if (cancelled_ || finished_ || executing_) return;
    executing_ = true;
    announce("isExecuting");
}

void VQUGlobalUITask::markTaskAsFinished() {
    if (cancelled_ || finished_) return;
    executing_ = false;
    // Both flags change before either announcement, so an observer hearing "isExecuting" already
    // sees the task as finished. If it removes itself then, it does not hear "isFinished".
    finished_ = true;
    announce("isExecuting");
    announce("isFinished");
}

void VQUGlobalUITask::cancelAnimated(bool) { _vqDoFinalCancellationStep(); }

void VQUGlobalUITask::_vqDoFinalCancellationStep() {
    // Repeated cancellation is silent. A cancelled task can no longer be marked executing or
    // finished.
    if (cancelled_) return;
    cancelled_ = true;
    announce("isCancelled");
}

void VQUGlobalUITask::cleanUpForRemoving() {
    setCompletionBlockNoRetainCycle(nullptr);
    globalTaskViewController_.reset();
    windowViewController_.reset();
}

std::uint64_t VQUGlobalUITask::addFlagObserver(FlagObserver observer) {
    std::uint64_t token = nextToken_++;
    observers_.emplace_back(token, std::make_shared<FlagObserver>(std::move(observer)));
    return token;
}

void VQUGlobalUITask::removeFlagObserver(std::uint64_t token) {
    std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
}

void VQUGlobalUITask::announce(const std::string& keyPath) {
    auto keep = weak_from_this().lock(); // an observer may drop the last other reference
    // The copy keeps the loop valid when observers are added or removed during it, and its shared
    // pointers keep a running observer alive after its removal. One added meanwhile first hears
    // the next announcement.
    auto observers = observers_;
    for (const auto& entry : observers) {
        // An observer removed by an earlier one hears nothing more.
        const auto token = entry.first;
        bool still = std::any_of(observers_.begin(), observers_.end(), [&](const auto& e) { return e.first == token; });
        if (still) (*entry.second)(*this, keyPath);
    }
}
