#pragma once

#include "Classes/ui/VQFTaskProgress.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* NotificationVQFTaskProgressGroupAddedTaskProgress =
    "NotificationVQFTaskProgressGroupAddedTaskProgress";
inline constexpr const char* NotificationVQFTaskProgressGroupRemovedTaskProgress =
    "NotificationVQFTaskProgressGroupRemovedTaskProgress";
inline constexpr const char* NotificationVQFTaskProgressGroupTaskProgressChanged =
    "NotificationVQFTaskProgressGroupTaskProgressChanged";

// The application's progress records of running tasks. Each record gets an identifier ("1",
// "2", ... from one process-wide counter, never given twice in a run); additions, removals and
// every setting of a record's status are announced on the main queue, always on a later turn,
// with the group as sender and the identifier under "identifier" in the user information
// (observers look the record up with taskProgressWithIdentifier). Records may be added, removed
// and changed from any thread.
class VQFTaskProgressGroup : public std::enable_shared_from_this<VQFTaskProgressGroup> {
public:
    static std::shared_ptr<VQFTaskProgressGroup> init() { return std::make_shared<VQFTaskProgressGroup>(); }
    VQFTaskProgressGroup() = default;
    ~VQFTaskProgressGroup();
    VQFTaskProgressGroup(const VQFTaskProgressGroup&) = delete;
    VQFTaskProgressGroup& operator=(const VQFTaskProgressGroup&) = delete;

    std::string addTaskProgress(const std::shared_ptr<VQFTaskProgress>& progress);
    void removeTaskProgressWithIdentifier(const std::optional<std::string>& identifier);
    std::shared_ptr<VQFTaskProgress> taskProgressWithIdentifier(const std::optional<std::string>& identifier) const;
    std::vector<std::string> allTaskProgressIdentifiers() const;

    static platform::Dictionary userInfoDictionaryWithIdentifier(const std::string& identifier);
    // Queues the block on the main queue, also when called there; nothing for no block.
    static void runBlockOnMainThreadAsync(std::function<void()> block);

    // The identifier counter starts again, for tests only.
    static void resetForTesting();

private:
    void post(const char* name, const std::string& identifier);
    void statusChanged(VQFTaskProgress& progress, const std::string& context);

    mutable std::mutex semaphore_; // guards the three collections
    std::vector<std::string> taskIdentifiers_;
    std::map<std::string, std::shared_ptr<VQFTaskProgress>> taskProgressDictionary_;
    std::map<std::string, std::uint64_t> taskIdentifiersDictionary_; // identifier -> observation
};
