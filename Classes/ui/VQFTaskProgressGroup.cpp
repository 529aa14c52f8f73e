/*
 * Keeps a set of task records under string identifiers and turns each change into a notification
 * on the main queue. Adding a record also starts an observation of its status; a status set on any
 * thread comes back through that observation, is checked against the records still held, and is
 * then posted. The group's collections change together under one lock, and postings are queued
 * after it is released.
 */
#include "Classes/ui/VQFTaskProgressGroup.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"

#include <algorithm>
#include <atomic>

using namespace platform;

namespace {

std::atomic<unsigned long> identifierCounter{0};

[[maybe_unused]] const bool registered = ResetRegistry::add(&VQFTaskProgressGroup::resetForTesting);

} // namespace

void VQFTaskProgressGroup::resetForTesting() { identifierCounter = 0; }

// The records can outlive the group, so their observations are taken back here. No lock is needed,
// as nobody else can hold the group by now.
VQFTaskProgressGroup::~VQFTaskProgressGroup() {
    for (const auto& [identifier, token] : taskIdentifiersDictionary_)
        if (auto it = taskProgressDictionary_.find(identifier); it != taskProgressDictionary_.end())
            it->second->removeStatusObserver(token);
}

// Gives an empty string for no record. A record added twice gets two identifiers and two
// observations, so one status setting is then posted once for each.
std::string VQFTaskProgressGroup::addTaskProgress(const std::shared_ptr<VQFTaskProgress>& progress) {
    if (!progress) return {};
    std::string identifier;
    {
        std::lock_guard lock(semaphore_);
        identifier = std::to_string(++identifierCounter);
        taskIdentifiers_.push_back(identifier);
        taskProgressDictionary_[identifier] = progress;
        // The record holds this callback and the group holds the record, so a strong pointer here
        // would form a cycle and neither would be freed.
        std::weak_ptr<VQFTaskProgressGroup> weak = weak_from_this();
        // This takes the record's mutex while the group's is held. The reverse order does not
        // occur, since a record calls its observers with its own mutex released.
        taskIdentifiersDictionary_[identifier] =
            progress->addStatusObserver(identifier, [weak](VQFTaskProgress& changed, const std::string& context) {
                if (auto self = weak.lock()) self->statusChanged(changed, context);
            });
    }
    post(NotificationVQFTaskProgressGroupAddedTaskProgress, identifier);
    return identifier;
}

void VQFTaskProgressGroup::removeTaskProgressWithIdentifier(const std::optional<std::string>& identifier) {
    if (!identifier) return;
    {
        std::lock_guard lock(semaphore_);
        auto it = taskProgressDictionary_.find(*identifier);
        // An unknown or already removed identifier ends here, with no notification.
        if (it == taskProgressDictionary_.end()) return;
        std::shared_ptr<VQFTaskProgress> progress = it->second;
        std::erase(taskIdentifiers_, *identifier);
        taskProgressDictionary_.erase(it);
        progress->removeStatusObserver(taskIdentifiersDictionary_[*identifier]);
        taskIdentifiersDictionary_.erase(*identifier);
    }
    post(NotificationVQFTaskProgressGroupRemovedTaskProgress, *identifier);
}

std::shared_ptr<VQFTaskProgress>
VQFTaskProgressGroup::taskProgressWithIdentifier(const std::optional<std::string>& identifier) const {
    if (!identifier) return nullptr;
    std::lock_guard lock(semaphore_);
    auto it = taskProgressDictionary_.find(*identifier);
    return it == taskProgressDictionary_.end() ? nullptr : it->second;
}

std::vector<std::string> VQFTaskProgressGroup::allTaskProgressIdentifiers() const {
    std::lock_guard lock(semaphore_);
    return taskIdentifiers_;
}

Dictionary VQFTaskProgressGroup::userInfoDictionaryWithIdentifier(const std::string& identifier) {
    return {{"identifier", Value(identifier)}};
}

void VQFTaskProgressGroup::runBlockOnMainThreadAsync(std::function<void()> block) {
    if (!block) return;
    DispatchQueue::main()->async(std::move(block));
}

void VQFTaskProgressGroup::post(const char* name, const std::string& identifier) {
    // The posting names the group by address; it holds the group alive until it has run.
    auto self = shared_from_this();
    runBlockOnMainThreadAsync([self, name = std::string(name), identifier] {
        NotificationCenter::defaultCenter().post(name, self.get(), userInfoDictionaryWithIdentifier(identifier));
    });
}

void VQFTaskProgressGroup::statusChanged(VQFTaskProgress& progress, const std::string& context) {
    bool same = false;
    {
        std::lock_guard lock(semaphore_);
        auto it = taskProgressDictionary_.find(context);
        // The setting thread may have copied its observers just before the record was removed;
        // such a late call finds no matching record and is dropped.
        same = it != taskProgressDictionary_.end() && it->second.get() == &progress;
    }
    if (same) post(NotificationVQFTaskProgressGroupTaskProgressChanged, context);
}
