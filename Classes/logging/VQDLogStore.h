#pragma once

#include "Classes/logging/VQDEventRows.h"
#include "Classes/logging/VQDSession.h"

#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SequenceChecker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

class VQDCoreDataStack;
class VQDLog;
class VQDLogCenter;
struct VQDLoggedEvent;

// The store of analytics events until they are uploaded: the "log" model in "LogModel" under
// the Library folder, read and written only on its own serial queue, saved on a 5 s timer at
// most every 10 s and by the session operations. Enabling, the timer and completions belong
// to the main thread.
class VQDLogStore : public std::enable_shared_from_this<VQDLogStore> {
public:
    using Completion = std::function<void()>;
    using Operation = std::function<void(platform::ManagedObjectContext& context)>;
    // Asks for the location when the user allowed it and calls back on the main thread; the
    // shell installs it at launch, none answers at once.
    using LocationRequest = std::function<void(std::function<void()> answered)>;

    static constexpr double kPollingInterval = 5;
    static constexpr double kSaveInterval = 10;
    // An incompatible store is moved aside under this extension, the last one kept.
    static constexpr const char* kSetAsideExtension = ".incompatible";

    VQDLogStore();
    ~VQDLogStore();

    // Completion on the main queue; a request while a change is under way only completes.
    void setEnabled(bool enabled, Completion completion = nullptr);
    bool isEnabled() const { return enabled_; }

    // Runs the operation on the store's queue inside the context's queue. When the store is not
    // set up the operation does not run and `notSetUp` (if any) runs on the main queue instead.
    void performCoreDataOperation(Operation operation, Completion notSetUp = nullptr);
    // A logged event on its way to the store's queue, kept as it is until its insert runs there.
    struct EventInsertion {
        std::shared_ptr<const VQDLoggedEvent> event;
        platform::Date date;
        const void* sender = nullptr;      // the standing logger that logged it, if any
        std::weak_ptr<VQDLogCenter> taker; // the centre that took it
    };
    // Runs on the store's queue inside the context's queue; the insertion is its to keep or drop.
    using EventInsert = void (*)(platform::ManagedObjectContext& context, EventInsertion&& insertion);
    // The same for the logger's inserts: events handed in one after another run together in one
    // operation, still in order with every other operation, each kept as plain data until then.
    void performEventInsertion(EventInsertion insertion, EventInsert insert);
    void saveWithCompletion(Completion completion = nullptr);
    void saveIfNeeded();
    // Main thread: saves every insert handed in so far and waits for it, for a process about to
    // end (the queue's work would end with it).
    void saveBeforeExit();
    void startPollingTimer();
    void stopPollingTimer();
    void invalidate();

    // Completions run on the main queue, also when the store is not set up.
    void createNewSessionCompletion(Completion completion);
    void endExistingSessionCompletion(Completion completion);
    void setSessionGroups(const std::optional<VQDSession::GroupLevels>& groups,
                          const std::optional<VQDSession::LevelSet>& defaultLevels, const std::optional<std::string>& token,
                          bool endSessionOnly, Completion completion);
    void setCurrentSessionGroups(const std::optional<VQDSession::GroupLevels>& groups,
                                 const std::optional<VQDSession::LevelSet>& defaultLevels,
                                 const std::optional<std::string>& token, Completion completion = nullptr);
    void logSessionStartWithSessionID(const std::string& sessionID, Completion completion);

    static void setLocationRequest(LocationRequest request);
    static void resetForTesting();
    // The lock guarding the logger's held events.
    static std::mutex& classLock();

    // The context's log object, kept between events; on the store's queue only.
    std::shared_ptr<VQDLog> logInContext(platform::ManagedObjectContext& context);
    // Stores a logged event in the current session as `VQDEvent::insertEventWithName` would,
    // written as rows at the context's next save; on the store's queue only. Inside an insertion
    // batch the session and log count the batch's events once, at its end.
    void appendEvent(platform::ManagedObjectContext& context, const std::string& name, const std::string& group,
                     const std::string& level, platform::Date date, std::span<const VQDEventRows::Text> parameters,
                     const std::shared_ptr<VQDSession>& session);
    // Deletes the session's events of these sequence numbers with their parameters, as rows at
    // the context's next save; on the store's queue only.
    void deleteEvents(platform::ManagedObjectContext& context, std::int64_t sessionID, const std::vector<std::int64_t>& seqs);

    std::shared_ptr<platform::DispatchQueue> cdQueue() const { return cdQueue_; }
    std::shared_ptr<VQDCoreDataStack> logStack() const;

private:
    void enableNow(Completion done);
    // Row numbers handed out in this context; a new context starts afresh.
    std::shared_ptr<VQDEventRows::KeyFloor> keyFloorInContext(platform::ManagedObjectContext& context);
    void endSession(VQDLog& log, VQDSession& session, bool endOnly);
    // Store queue: counts the appended events into their session and log.
    void countAppended();

    platform::SequenceChecker mainThread_;
    std::shared_ptr<platform::DispatchQueue> cdQueue_;
    std::atomic<bool> enabled_{false};
    bool changingEnableState_ = false;
    mutable std::mutex stackMutex_;
    std::shared_ptr<VQDCoreDataStack> logStack_;
    std::shared_ptr<platform::Timer> pollingTimer_;
    platform::Date lastSavedDate_ = platform::Date::distantPast();
    // Store queue only.
    std::shared_ptr<VQDLog> cachedLog_;
    std::weak_ptr<VQDEventRows> openRows_; // held by the context's pending write until a save takes it
    const platform::ManagedObjectContext* openRowsContext_ = nullptr;
    std::shared_ptr<VQDEventRows::KeyFloor> keyFloor_; // of openRowsContext_
    // Events appended in the running insertion batch and not yet counted by their session and log.
    struct Uncounted {
        std::shared_ptr<VQDSession> session;
        std::shared_ptr<VQDLog> log;
        std::int32_t count = 0;
        platform::Date first, last;
    };
    Uncounted uncounted_;
    struct InsertionBatch {
        EventInsert insert = nullptr;
        std::vector<EventInsertion> insertions;
    };
    std::mutex batchMutex_;
    std::shared_ptr<InsertionBatch> openBatch_; // inserts not yet taken by their operation
};
