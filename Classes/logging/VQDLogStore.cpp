/*
 * Keeps logged events in a store that is opened, written and saved on one serial queue, while
 * enabling and the polling timer belong to the main thread. Operations and insertions are queued
 * in call order and run inside the context's performAndWait, provided the store is open and
 * enabled when their turn comes. Events of a saved session skip managed objects: they gather as
 * rows handed to the context as a store write, and their count is settled on session and log
 * afterwards. Changing the session logs the end of the old one, creates its successor from
 * inherited settings, and then logs the start from the main thread.
 */
#include "Classes/logging/VQDLogStore.h"

#include "Classes/Model/VQDCoreDataStack.h"
#include "Classes/analytics/LOG_GAEvent_StartSession.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/logging/VQDEvent.h"
#include "Classes/logging/VQDEventRows.h"
#include "Classes/logging/VQDLog.h"
#include "Classes/logging/VQDParameter.h"
#include "Classes/ui/LoggingManager.h"

#include "platform/data/PersistentStore.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <filesystem>
#include <utility>

namespace {
std::mutex gLocationMutex;
// Callers hold gLocationMutex for as long as they use the returned reference; the function takes
// no lock itself.
VQDLogStore::LocationRequest& locationRequest() {
    static VQDLogStore::LocationRequest request;
    return request;
}

// An empty completion queues nothing, so callers pass theirs on without testing it.
void completeOnMain(VQDLogStore::Completion completion) {
    if (completion) platform::DispatchQueue::main()->async(std::move(completion));
}

// The application's reverse-domain identifier and ".log".
constexpr const char* kQueueLabel = "net.varnello.Varnello.log";

// Keeps the unsent events of a store this model cannot open: the files move aside (replacing
// an older set-aside copy) and the store starts empty.
void setAsideStoreFiles(const std::filesystem::path& library) {
    for (const auto& path : VQDCoreDataStack::modelStoreURLsForFileName(VQDLog::kStoreFileName, NSSQLiteStoreType, library)) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        std::filesystem::path aside = path;
        aside += VQDLogStore::kSetAsideExtension;
        std::filesystem::rename(path, aside, error);
        // A file that cannot be renamed is deleted, because leaving it in place would make the
        // next open meet the same incompatible store.
        if (error) std::filesystem::remove(path, error);
    }
    LoggingManager::userLog("Analytics log store could not be opened with this model; it was moved aside");
}
} // namespace

VQDLogStore::VQDLogStore() : cdQueue_(platform::DispatchQueue::create(kQueueLabel)) { VQDLog::registerModel(); }

VQDLogStore::~VQDLogStore() { invalidate(); }

std::mutex& VQDLogStore::classLock() {
    static std::mutex lock;
    return lock;
}

// Hands out a shared reference taken under the lock, so the stack outlives its use even when
// setEnabled swaps the member out meanwhile.
std::shared_ptr<VQDCoreDataStack> VQDLogStore::logStack() const {
    std::lock_guard lock(stackMutex_);
    return logStack_;
}

// A call that arrives while another change is under way is not queued: its completion runs, but
// its value is not applied. A completion therefore does not prove that the requested state was
// reached.
void VQDLogStore::setEnabled(bool enabled, Completion completion) {
    mainThread_.checkCalledOnValidSequence();
    if (changingEnableState_) {
        completeOnMain(std::move(completion));
        return;
    }
    changingEnableState_ = true;
    // Runs on the main thread on every path, which keeps the flag confined to that thread. The
    // flag is cleared before the caller's completion, so that completion may call setEnabled
    // again.
    Completion done = [weak = weak_from_this(), completion = std::move(completion)] {
        if (auto self = weak.lock()) self->changingEnableState_ = false;
        if (completion) completion();
    };
    // Even a call that changes nothing finishes through done; otherwise the flag would stay set
    // and turn away every later call.
    if (enabled == enabled_) {
        completeOnMain(std::move(done));
        return;
    }
    if (enabled) {
        enableNow(std::move(done));
        return;
    }
    // Cleared before the teardown: blocks still waiting on the queue test this flag when they run
    // and then leave the store alone.
    enabled_ = false;
    stopPollingTimer();
    std::shared_ptr<VQDCoreDataStack> stack;
    {
        std::lock_guard lock(stackMutex_);
        // The stack is taken out under the lock but closed after its release. Blocks on the queue
        // take the same mutex in logStack, so waiting for the queue with the mutex held would
        // deadlock.
        stack = std::exchange(logStack_, nullptr);
    }
    // Waits behind the blocks already queued, so none of them is using the stack when it is torn
    // down.
    if (stack) cdQueue_->sync([&] { stack->setDownModel(); });
    completeOnMain(std::move(done));
}

// Publishes the stack before its store is open. That is sound because users of the stack reach it
// through the queue, behind the opening block, and check isModelSetUp first.
void VQDLogStore::enableNow(Completion done) {
    auto stack = std::make_shared<VQDCoreDataStack>(VQDLog::kModelName, std::vector<std::string>{NSSQLiteStoreType},
                                                    std::vector<std::string>{VQDLog::kStoreFileName},
                                                    VQDCoreDataStack::kPrivateQueueConcurrencyType);
    {
        std::lock_guard lock(stackMutex_);
        logStack_ = stack;
    }
    // Must be set before the operation below is queued, which would otherwise find the store
    // disabled and take its notSetUp path.
    enabled_ = true;
    // The store is opened (a new one written and synced) on its own queue, ahead of every use,
    // which all come through that queue: the launch's first frame does not wait for the disk.
    cdQueue_->async([stack, library = platform::FileLocations::libraryDirectory()] {
        std::error_code error;
        std::filesystem::create_directories(library, error);
        platform::Status status = stack->setUpModelWithBaseURL(library);
        // Only a model mismatch moves the files aside; after any other failure they stay where
        // they are.
        if (!status && status.error().code == platform::NSPersistentStoreIncompatibleVersionHashError) {
            // The stack is torn down before its files are moved, and the second set-up then starts
            // from an empty location.
            stack->setDownModel();
            setAsideStoreFiles(library);
            (void)stack->setUpModelWithBaseURL(library); // a second failure leaves the store unusable, not crashed
        }
    });
    // Queued behind the opening block, so it sees the outcome of that attempt. With an open store
    // it fetches the log object and starts the timer on the main thread; without one, done still
    // runs but no timer starts.
    performCoreDataOperation(
        [weak = weak_from_this(), done](platform::ManagedObjectContext& context) {
            (void)VQDLog::singletonLogInMoc(context);
            platform::DispatchQueue::main()->async([weak, done] {
                if (auto self = weak.lock()) self->startPollingTimer();
                done();
            });
        },
        done);
}

// Either the operation runs on the queue or notSetUp runs on the main thread, not both. The choice
// is made when the block's turn comes, not at the call, so a store disabled in between leads to
// notSetUp.
void VQDLogStore::performCoreDataOperation(Operation operation, Completion notSetUp) {
    {
        // Inserts handed in after this operation must run after it.
        std::lock_guard lock(batchMutex_);
        // Example: insert A, save, insert C. With the batch left open, C would join A's block and
        // run before the save.
        openBatch_.reset();
    }
    cdQueue_->async([weak = weak_from_this(), operation = std::move(operation), notSetUp = std::move(notSetUp)] {
        auto self = weak.lock();
        auto stack = self ? self->logStack() : nullptr;
        auto context = stack && stack->isModelSetUp() ? stack->modelMOC() : nullptr;
        // A context is obtained only through a live self, so the order of this test protects the
        // dereference.
        if (!context || !self->enabled_) {
            completeOnMain(notSetUp);
            return;
        }
        context->performAndWait([&] { operation(*context); });
    });
}

// Gathers a burst of insertions into one queue block. The first opens a batch and queues its
// block; later ones with the same insert only join the list. If 500 calls arrive before the queue
// gets there, they share one block and one performAndWait.
void VQDLogStore::performEventInsertion(EventInsertion insertion, EventInsert insert) {
    std::shared_ptr<InsertionBatch> batch;
    {
        std::lock_guard lock(batchMutex_);
        if (openBatch_ && openBatch_->insert == insert) {
            openBatch_->insertions.push_back(std::move(insertion));
            return;
        }
        batch = openBatch_ = std::make_shared<InsertionBatch>();
        batch->insert = insert;
        batch->insertions.push_back(std::move(insertion));
    }
    cdQueue_->async([weak = weak_from_this(), batch] {
        auto self = weak.lock();
        if (!self) return;
        std::vector<EventInsertion> insertions;
        {
            std::lock_guard lock(self->batchMutex_);
            // Closing the batch and taking its list happen under one lock, so a late insertion
            // opens a new batch instead of joining a list that was already read. The comparison
            // leaves a newer open batch untouched.
            if (self->openBatch_ == batch) self->openBatch_.reset();
            insertions.swap(batch->insertions);
        }
        auto stack = self->logStack();
        auto context = stack && stack->isModelSetUp() ? stack->modelMOC() : nullptr;
        // Insertions have no completion: with the store closed or disabled they are dropped
        // without notice.
        if (!context || !self->enabled_) return;
        context->performAndWait([&] {
            // Each insertion, with the event it holds, goes to its insert, which lets go of it once
            // it has run: a long batch would otherwise keep every event of the burst until its end.
            for (auto& insertion : insertions) batch->insert(*context, std::move(insertion));
            // Settled once per batch and before the block ends, so the next operation on the queue
            // finds the counts up to date.
            self->countAppended();
        });
    });
}

std::shared_ptr<VQDLog> VQDLogStore::logInContext(platform::ManagedObjectContext& context) {
    // The cached object serves only its own context. After the store is disabled and enabled again
    // the context is a new one, and the log is looked up afresh.
    if (!cachedLog_ || cachedLog_->isDeleted() || cachedLog_->managedObjectContext().get() != &context)
        cachedLog_ = VQDLog::singletonLogInMoc(context);
    return cachedLog_;
}

// Must run inside the context's block. The event becomes a plain row in the group awaiting the
// store write, and its index is worked out here, because the log's own index is not advanced until
// countAppended.
void VQDLogStore::appendEvent(platform::ManagedObjectContext& context, const std::string& name, const std::string& group,
                              const std::string& level, platform::Date date, std::span<const VQDEventRows::Text> parameters,
                              const std::shared_ptr<VQDSession>& session) {
    auto log = session->sessionLog();
    auto coordinator = context.persistentStoreCoordinator();
    if (!log || !coordinator) return;
    // The pending count describes a single session and log, so a change of either settles it
    // first.
    if (uncounted_.count && (uncounted_.session != session || uncounted_.log != log)) countAppended();
    // A session not saved yet has no row to refer to: its events go in as objects.
    if (session->objectID().isTemporaryID()) {
        // The object insert works with the log directly, so the rows before it have to be counted
        // first.
        countAppended();
        (void)VQDEvent::insertEventWithName(
            name, group, level, date, std::vector<std::pair<std::string, std::string>>(parameters.begin(), parameters.end()),
            session);
        return;
    }
    // Only a weak reference is kept here; the store write added below owns the group. Once the
    // context lets go of that write, the next event opens a new group.
    auto rows = openRowsContext_ == &context ? openRows_.lock() : nullptr;
    if (!rows) {
        // The key floor is fetched before openRows_ is assigned, since keyFloorInContext clears
        // openRows_ when the context has changed.
        rows = std::make_shared<VQDEventRows>(keyFloorInContext(context));
        openRows_ = rows;
        const auto& model = coordinator->managedObjectModel();
        context.addStoreWrite([rows, events = model->entityNamed(VQDEvent::kEntityName),
                               parameters = model->entityNamed(VQDParameter::kEntityName)](platform::PersistentStore& store) {
            return rows->write(store, *events, *parameters);
        });
    }
    // With the log's index at 40 and two events not yet counted, this event gets index 42.
    rows->add({name, group, level, date, log->logEventIndexValue() + uncounted_.count, session->sessionIDValue(),
               session->objectID().primaryKey},
              parameters);
    // The first event fixes both ends of the date span; later ones move only the last date.
    if (!uncounted_.count) uncounted_ = {session, log, 0, date, date};
    ++uncounted_.count;
    uncounted_.last = date;
}

void VQDLogStore::countAppended() {
    if (!uncounted_.count) return;
    VQDEvent::countEvents(uncounted_.count, uncounted_.first, uncounted_.last, *uncounted_.session, *uncounted_.log);
    // Emptied after counting, so a second call in a row counts nothing twice.
    uncounted_ = {};
}

// One floor serves both the inserts and the deletions of a context. A new context gets a new
// floor, and the open rows are forgotten because their store write belongs to the old one.
std::shared_ptr<VQDEventRows::KeyFloor> VQDLogStore::keyFloorInContext(platform::ManagedObjectContext& context) {
    if (openRowsContext_ != &context || !keyFloor_) {
        openRowsContext_ = &context;
        openRows_.reset();
        keyFloor_ = std::make_shared<VQDEventRows::KeyFloor>();
    }
    return keyFloor_;
}

// Deletes nothing at the call itself; it adds a store write that does the work when the context
// runs it. An empty list adds no write.
void VQDLogStore::deleteEvents(platform::ManagedObjectContext& context, std::int64_t sessionID,
                               const std::vector<std::int64_t>& seqs) {
    auto coordinator = context.persistentStoreCoordinator();
    if (seqs.empty() || !coordinator) return;
    const auto& model = coordinator->managedObjectModel();
    context.addStoreWrite(
        [floor = keyFloorInContext(context), events = model->entityNamed(VQDEvent::kEntityName),
         parameters = model->entityNamed(VQDParameter::kEntityName), sessionID,
         seqs = platform::Array(seqs.begin(), seqs.end())](platform::PersistentStore& store) -> platform::Status {
            // The floor is raised while the rows to be deleted are still there. If that fails,
            // nothing is deleted.
            if (auto status = floor->raise(store, *events, *parameters); !status) return status;
            platform::FetchRequest acceptedEvents(VQDEvent::kEntityName);
            // Event indexes restart at 0 with each session, so the session ID is needed to spare
            // events of other sessions with the same index.
            acceptedEvents.predicate =
                *platform::Predicate::predicateWithFormat("eventSessionID == %@ AND eventIndex IN %@", {sessionID, seqs});
            // The parameters go through their events' link, which is indexed.
            auto accepted = store.selectRows(*events, acceptedEvents, false, false);
            if (!accepted) return accepted.error();
            // Events that are already gone count as success, so repeating a deletion does no harm.
            if (accepted->empty()) return platform::Status::success();
            platform::Array rows;
            rows.reserve(accepted->size());
            for (const auto& row : *accepted) rows.push_back(row.primaryKey);
            platform::FetchRequest acceptedParameters(VQDParameter::kEntityName);
            acceptedParameters.predicate =
                *platform::Predicate::predicateWithFormat("parameterEvent IN %@", {platform::Value(std::move(rows))});
            // Parameters go before their events. If the accepted events have primary keys 7 and 9,
            // the parameters linked to 7 or 9 are deleted first, then the two events; a failure in
            // the first step leaves the events in place.
            if (auto status = store.deleteRows(*parameters, acceptedParameters); !status) return status;
            return store.deleteRows(*events, acceptedEvents);
        });
}

// The completion runs after a good save, a failed one, or none at all, so it says only that the
// attempt is over.
void VQDLogStore::saveWithCompletion(Completion completion) {
    performCoreDataOperation(
        [completion](platform::ManagedObjectContext& context) {
            if (context.hasChanges()) (void)context.save(); // a failed save keeps the changes for the next one
            completeOnMain(completion);
        },
        completion);
}

void VQDLogStore::saveBeforeExit() {
    mainThread_.checkCalledOnValidSequence();
    saveWithCompletion();
    cdQueue_->sync([] {}); // the queue is serial: the save has run once this returns
}

void VQDLogStore::saveIfNeeded() {
    mainThread_.checkCalledOnValidSequence();
    if (platform::Date::now().timeIntervalSince(lastSavedDate_) <= kSaveInterval) return;
    // The date is set in the completion, on the main thread where it is also read, and so needs no
    // lock.
    saveWithCompletion([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->lastSavedDate_ = platform::Date::now();
    });
}

void VQDLogStore::startPollingTimer() {
    mainThread_.checkCalledOnValidSequence();
    // Cancelling first means that a repeated start replaces the timer rather than adding a second
    // one.
    stopPollingTimer();
    pollingTimer_ = platform::DispatchQueue::main()->timer(kPollingInterval, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->saveIfNeeded();
    });
}

void VQDLogStore::stopPollingTimer() {
    if (pollingTimer_) pollingTimer_->cancel();
    pollingTimer_.reset();
}

void VQDLogStore::invalidate() { stopPollingTimer(); }

void VQDLogStore::createNewSessionCompletion(Completion completion) {
    // Absent values mean that the new session inherits token, groups and levels from the one it
    // replaces.
    setSessionGroups(std::nullopt, std::nullopt, std::nullopt, false, std::move(completion));
}

void VQDLogStore::endExistingSessionCompletion(Completion completion) {
    setSessionGroups(std::nullopt, std::nullopt, std::nullopt, true, std::move(completion));
}

// Called while the old session is still current and before the event index restarts, so the
// closing event is numbered among that session's own events.
void VQDLogStore::endSession(VQDLog& log, VQDSession& session, bool endOnly) {
    platform::Date now = platform::Date::now();
    auto begin = session.sessionBeginDate();
    // A session with no usable start date is reported as beginning now.
    platform::Date beginTime = !begin || *begin == platform::Date::distantPast() ? now : *begin;
    // Milliseconds since 1970: a start at 1.5 seconds is sent as 1500.
    auto millis = static_cast<long long>(beginTime.timeIntervalSince1970() * 1000);
    (void)VQDEvent::insertEventWithName(
        "endSession", "GAEvent", "info", now,
        {{"sid", std::to_string(session.sessionIDValue())}, {"beginTime", std::to_string(millis)}},
        std::static_pointer_cast<VQDSession>(session.shared_from_this()));
    // When a successor follows, the caller overwrites the current session itself.
    if (endOnly) log.setLogCurrentSession(nullptr);
    platform::DispatchQueue::main()->async([] {
        if (platform::UserDefaults::standardUserDefaults().boolForKey("inAppAnalyticsEnabled"))
            VQInAppAnalytics::tagEvent("endSession");
    });
}

// Ends the current session, if there is one, and unless endSessionOnly is set starts another.
// Values passed in win over those of the previous session, which fill only the gaps.
void VQDLogStore::setSessionGroups(const std::optional<VQDSession::GroupLevels>& groups,
                                   const std::optional<VQDSession::LevelSet>& defaultLevels,
                                   const std::optional<std::string>& token, bool endSessionOnly, Completion completion) {
    performCoreDataOperation(
        [weak = weak_from_this(), groups, defaultLevels, token, endSessionOnly,
         completion](platform::ManagedObjectContext& context) {
            auto self = weak.lock();
            auto log = self ? self->logInContext(context) : nullptr;
            if (!self || !log) {
                completeOnMain(completion);
                return;
            }
            // Captured values are const inside this lambda, so the inheritance below works on
            // copies.
            auto newGroups = groups;
            auto newLevels = defaultLevels;
            auto newToken = token;
            if (auto previous = log->logCurrentSession()) {
                if (!newToken) newToken = previous->sessionToken();
                if (!newGroups) newGroups = previous->groupsDictionaryRepresentation();
                if (!newLevels) newLevels = previous->sessionDefaultLevelSet();
                self->endSession(*log, *previous, endSessionOnly);
            }
            if (endSessionOnly) {
                if (context.hasChanges()) (void)context.save();
                completeOnMain(completion);
                return;
            }
            auto session = std::static_pointer_cast<VQDSession>(context.insertNewObjectForEntityForName(VQDSession::kEntityName));
            session->setSessionLog(log);
            session->setSessionToken(newToken);
            // The session takes the log's present index and the log then moves on: at 7, this
            // session becomes 7 and the next will be 8.
            session->setSessionIDValue(log->logSessionIndexValue());
            log->setLogCurrentSession(session);
            if (newGroups) session->addGroupsWithDictionaryRepresentation(*newGroups);
            if (newLevels) session->setSessionDefaultLevelSetRepresentation(*newLevels);
            // An existing oldest session stays in place, since the reporter uploads from the
            // oldest onwards.
            if (!log->logOldestSession()) log->setLogOldestSession(session);
            log->setLogEventIndexValue(0);
            log->setLogSessionIndexValue(log->logSessionIndexValue() + 1);
            if (context.hasChanges()) (void)context.save();
            // Only the text of the ID crosses to the main thread; the managed object stays with
            // its context.
            std::string id = std::to_string(session->sessionIDValue());
            platform::DispatchQueue::main()->async([weak, id, completion] {
                if (auto self = weak.lock())
                    self->logSessionStartWithSessionID(id, completion);
                else if (completion)
                    completion();
            });
        },
        completion);
}

// Changes the running session in place and, unlike setSessionGroups, inherits nothing. An absent
// token is passed on as absent and absent groups leave the session with none, while absent default
// levels are simply not set. Without a current session only the completion runs.
void VQDLogStore::setCurrentSessionGroups(const std::optional<VQDSession::GroupLevels>& groups,
                                          const std::optional<VQDSession::LevelSet>& defaultLevels,
                                          const std::optional<std::string>& token, Completion completion) {
    performCoreDataOperation(
        [groups, defaultLevels, token, completion](platform::ManagedObjectContext& context) {
            auto log = VQDLog::singletonLogInMoc(context);
            if (auto session = log ? log->logCurrentSession() : nullptr) {
                session->setSessionToken(token);
                session->deleteAllGroups();
                if (groups) session->addGroupsWithDictionaryRepresentation(*groups);
                if (defaultLevels) session->setSessionDefaultLevelSetRepresentation(*defaultLevels);
            }
            if (context.hasChanges()) (void)context.save();
            completeOnMain(completion);
        },
        completion);
}

// Asks for the location first and logs the start once the request answers, or straight away when
// no request is installed. An installed request must call its block, or neither the start event
// nor the completion follows.
void VQDLogStore::logSessionStartWithSessionID(const std::string&, Completion completion) {
    LocationRequest request;
    {
        std::lock_guard lock(gLocationMutex);
        // Copied so that the request runs without the lock and may itself call setLocationRequest.
        request = locationRequest();
    }
    auto start = [completion] {
        LOG_GAEvent_StartSession::log();
        if (completion) completion();
    };
    // The answer may come on any thread; the start event is moved to the main one.
    if (request)
        request([start] { platform::DispatchQueue::main()->async(start); });
    else
        platform::DispatchQueue::main()->async(start);
}

void VQDLogStore::setLocationRequest(LocationRequest request) {
    std::lock_guard lock(gLocationMutex);
    locationRequest() = std::move(request);
}

void VQDLogStore::resetForTesting() { setLocationRequest(nullptr); }

namespace {
[[maybe_unused]] const bool kVQDLogStoreResetRegistered = platform::ResetRegistry::add(&VQDLogStore::resetForTesting);
} // namespace
