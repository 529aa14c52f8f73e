/*
 * Uploads logged events to the server in batches and deletes them from the store once it has
 * accepted them. Automatic runs start from a timer, an added event or changed settings, and go
 * ahead only when enough events wait or the oldest is old enough; forced runs skip those tests and
 * go on through the stored sessions. A run starts on the main queue, reads its batch on the
 * store's queue, sends it from the main queue and returns to the store's queue to delete.
 * reportingUnderway_ lets one run go at a time, so every ending of a run must reach runFinished.
 */
#include "Classes/logging/VQDLogReporter.h"

#include "library/VQFoundation/NSString+VQF.h"

#include "Classes/logging/VQDEvent.h"
#include "Classes/logging/VQDLog.h"
#include "Classes/logging/VQDLogSessionSettings.h"
#include "Classes/logging/VQDLogStore.h"
#include "Classes/logging/VQDLogger.h"
#include "Classes/logging/VQDParameter.h"
#include "Classes/logging/VQDSession.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDJSONDocumentFetcher.h"
#include "Classes/net/VQDRestartAgent.h"
#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/LoggingManager.h"
#include "library/VQFoundation/NSDate+VQF.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Device.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

namespace {
// Guards gAccountEmailSource, which setAccountEmailSource replaces and readHeader copies.
std::mutex gSourceMutex;
VQDLogReporter::AccountEmailSource gAccountEmailSource;
std::set<std::string> gRefusedEndpoints; // main thread: one user-log line per endpoint refused

platform::UserDefaults& reporterDefaults() { return platform::UserDefaults::standardUserDefaults(); }

// An empty function is dropped here, so callers need not test for one.
void reportOnMain(std::function<void()> task) {
    if (task) platform::DispatchQueue::main()->async(std::move(task));
}

// The header members and the user-agent keys they come from, in document order.
const std::pair<const char*, const char*> kUserAgentMembers[] = {{"deviceId", kVQDUserAgentVUIDKey},
                                                                 {"iid", kVQDUserAgentAppIDKey},
                                                                 {"advertId", kVQDUserAgentADIDKey},
                                                                 {"appNumber", kVQDUserAgentAppNumberKey},
                                                                 {"appVersion", kVQDUserAgentAppVersionKey},
                                                                 {"firmware", kVQDUserAgentFirmwareKey},
                                                                 {"lang", kVQDUserAgentLanguageKey},
                                                                 {"form", nullptr},
                                                                 {"country", kVQDUserAgentCountryKey},
                                                                 {"model", kVQDUserAgentDeviceTypeKey},
                                                                 {"mfr", nullptr},
                                                                 {"lat", kVQDUserAgentLatitudeKey},
                                                                 {"lon", kVQDUserAgentLongitudeKey}};

// "varnello.net" of "api.varnello.net".
std::string makerDomain() {
    std::string host = PeravoGrabber::kServiceDomain;
    // A host without a dot is returned whole.
    auto dot = host.find('.');
    return dot == std::string::npos ? host : host.substr(dot + 1);
}

} // namespace

std::shared_ptr<VQDLogReporter> VQDLogReporter::initWithLogStore(std::shared_ptr<VQDLogStore> store) {
    // observe takes weak_from_this, so a shared_ptr must own the reporter first. The limits and
    // the endpoint saved by an earlier refresh apply until a new one arrives.
    std::shared_ptr<VQDLogReporter> reporter(new VQDLogReporter());
    reporter->logStore_ = std::move(store);
    reporter->maxBufferTime_ = reporterDefaults().doubleForKey("log_max_buffer_time");
    reporter->maxBufferCount_ = reporterDefaults().integerForKey("log_max_buffer_count");
    reporter->serverURLString_ = reporterDefaults().stringForKey("log_url").value_or("");
    reporter->observe();
    return reporter;
}

VQDLogReporter::~VQDLogReporter() {
    observers_.clear();
    if (pollingTimer_) pollingTimer_->cancel();
    if (bgTask_ != platform::BackgroundTasks::kInvalid) {
        // startForcedRun begins the agent's task and the platform's together, so they are ended
        // together too.
        VQDRestartAgent::sharedVQDRestartAgent()->endBackgroundTask();
        platform::BackgroundTasks::end(bgTask_);
    }
}

void VQDLogReporter::observe() {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<VQDLogReporter> weak = weak_from_this();
    observers_.emplace_back(
        center, center.addObserver(kVQDLogCenterEventAddedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->reportIfNeeded();
        }));
    observers_.emplace_back(
        center, center.addObserver("kPRVAppSessionRefreshedNotification", nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->appSessionRefreshed();
        }));
}

void VQDLogReporter::setEnabled(bool enabled) {
    mainThread_.checkCalledOnValidSequence();
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Switching off stops the polling only: a run already under way goes on to its end, and
    // reportIfNeeded refuses new ones.
    if (!enabled) {
        if (pollingTimer_) pollingTimer_->cancel();
        pollingTimer_.reset();
        return;
    }
    startPollingTimer();
    // Sets the log's oldest session from the sessions stored. Automatic runs give up when the log
    // names none.
    logStore_->performCoreDataOperation([store = logStore_](platform::ManagedObjectContext& context) {
        if (auto log = store->logInContext(context)) log->setLogOldestSession(VQDSession::oldestSessionInMOC(context));
    });
}

void VQDLogReporter::setLogReportsToConsole(bool on) {
    if (on == logReportsToConsole_) return;
    logReportsToConsole_ = on;
    // The interval is chosen when the timer starts, so a running timer has to be replaced for the
    // new one to count.
    if (enabled_) startPollingTimer();
}

void VQDLogReporter::startPollingTimer() {
    if (pollingTimer_) pollingTimer_->cancel();
    pollingTimer_ = platform::DispatchQueue::main()->timer(logReportsToConsole_ ? 1 : 10, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->reportIfNeeded();
    });
}

VQDLogReporter::Header VQDLogReporter::readHeader() const {
    AccountEmailSource source;
    {
        std::lock_guard lock(gSourceMutex);
        // Copied under the lock but called outside it, so a source that takes long, or sets
        // another source, does not block on gSourceMutex.
        source = gAccountEmailSource;
    }
    return Header{VQDUserAgent::sharedVQDUserAgent().parameters(), source ? source() : std::nullopt};
}

void VQDLogReporter::reportIfNeeded() {
    mainThread_.checkCalledOnValidSequence();
    // Tried again with each event added and each tick of the timer, so a call refused here is made
    // up for later. The back-off in doNotUploadBefore_ holds for automatic runs only;
    // startForcedRun does not look at it.
    if (!enabled_ || platform::Date::now() < doNotUploadBefore_ || reportingUnderway_) return;
    // Set before leaving the main queue, so a second call cannot start another run meanwhile. From
    // here each way out has to call finish, or no later run would start.
    reportingUnderway_ = true;
    std::weak_ptr<VQDLogReporter> weak = weak_from_this();
    Completion finish = [weak] {
        if (auto self = weak.lock()) self->runFinished();
    };
    // These values are read here because the members belong to the main thread, while the closure
    // below runs on the store's queue. The 5 s staleness replaces only the age: with
    // maxBufferTime_ at 0 the age rule stays off, whatever the switch says.
    const double age = staleness5s_ ? 5 : maxBufferTime_;
    const bool ageRule = maxBufferTime_ != 0;
    const std::int64_t count = maxBufferCount_;
    logStore_->performCoreDataOperation(
        [weak, finish, age, ageRule, count, header = readHeader()](platform::ManagedObjectContext& context) {
            auto self = weak.lock();
            auto log = self ? self->logStore_->logInContext(context) : nullptr;
            auto oldest = log ? log->logOldestSession() : nullptr;
            // A session without a token is not uploaded automatically. Its events stay stored.
            if (!oldest || !hasText_vqf(oldest->sessionToken())) {
                reportOnMain(finish);
                return;
            }
            auto oldestEvent = oldest->sessionOldestEventDate();
            bool stale = oldestEvent && ageRule && platform::Date::now().timeIntervalSince(*oldestEvent) > age;
            // With a count of 100 and a time of 60, a run is due at 100 events or once the oldest
            // is more than 60 s old. A count of 0 leaves the age alone to decide, and with both at
            // 0 nothing is ever due, so only forced runs upload.
            bool due = count != 0 ? (log->logEventCountValue() >= count || stale) : stale;
            if (due)
                self->reportLogs(context, false, header, nullptr);
            else
                reportOnMain(finish);
        },
        finish);
}

void VQDLogReporter::forceLogReportingWithCompletion(Completion completion) {
    mainThread_.checkCalledOnValidSequence();
    // A held task belongs to a forced run, so no second one is started. The completion is called
    // at once and does not wait for that run's upload.
    if (bgTask_ != platform::BackgroundTasks::kInvalid) {
        if (completion) completion();
        return;
    }
    // Both runs read the same oldest events and delete them only once the server answered, so
    // a forced run waits for an automatic one under way rather than sending its events again.
    if (reportingUnderway_) {
        forcedAfterRun_.push_back(std::move(completion));
        return;
    }
    startForcedRun(std::move(completion));
}

void VQDLogReporter::startForcedRun(Completion completion) {
    reportingUnderway_ = true;
    std::weak_ptr<VQDLogReporter> weak = weak_from_this();
    // Called both when the system's time runs out and when the run is done. The first call takes
    // the identifier out of bgTask_, so the second finds kInvalid and does nothing.
    Completion endTask = [weak] {
        auto self = weak.lock();
        if (!self || self->bgTask_ == platform::BackgroundTasks::kInvalid) return;
        VQDRestartAgent::sharedVQDRestartAgent()->endBackgroundTask();
        platform::BackgroundTasks::end(std::exchange(self->bgTask_, platform::BackgroundTasks::kInvalid));
    };
    VQDRestartAgent::sharedVQDRestartAgent()->beginBackgroundTask();
    bgTask_ = platform::BackgroundTasks::begin("log upload", [endTask] { reportOnMain(endTask); });
    // The completion runs before the task ends, so what it does at once is still covered by the
    // background time.
    Completion done = [completion, endTask] {
        if (completion) completion();
        endTask();
    };
    // The header is read here, on the main thread, and travels by value, so the store's queue does
    // not touch the user agent's parameters.
    logStore_->performCoreDataOperation(
        [weak, done, header = readHeader()](platform::ManagedObjectContext& context) {
            if (auto self = weak.lock())
                self->reportLogs(context, true, header, done);
            else
                reportOnMain(done);
        },
        [weak, done] {
            // The same order as finish in reportLogs: the run is closed first, then done calls the
            // completion and ends the task.
            if (auto self = weak.lock()) self->runFinished();
            done();
        });
}

void VQDLogReporter::runFinished() {
    mainThread_.checkCalledOnValidSequence();
    reportingUnderway_ = false;
    if (forcedAfterRun_.empty()) return;
    // One forced run serves all requests that waited: three of them cause one run, and their
    // completions are called in the order they came. The list is emptied before the run starts, so
    // a request made later is not answered by this one.
    startForcedRun([waiting = std::exchange(forcedAfterRun_, {})] {
        for (const auto& completion : waiting)
            if (completion) completion();
    });
}

// On the store's queue.
void VQDLogReporter::reportLogs(platform::ManagedObjectContext& context, bool forceAll, Header header, Completion completion) {
    std::weak_ptr<VQDLogReporter> weak = weak_from_this();
    // Closes the run before the caller's completion, so the completion finds no run under way
    // unless runFinished has started one for requests that waited.
    Completion finish = [weak, completion] {
        if (auto self = weak.lock()) self->runFinished();
        if (completion) completion();
    };
    // The batch below is read from stored rows, so changes still held in the context have to be
    // saved first to be part of it.
    if (context.hasChanges()) (void)context.save();
    auto log = logStore_->logInContext(context);
    auto oldest = log ? log->logOldestSession() : nullptr;
    // A forced run sends every stored session, so it starts from the oldest one stored, not from
    // the one the log names (a session started while it named none, the current one).
    if (log && (!oldest || forceAll)) {
        oldest = VQDSession::oldestSessionInMOC(context);
        if (oldest) log->setLogOldestSession(oldest);
    }
    if (!oldest) {
        reportOnMain(finish); // also ends an automatic run, which would otherwise stay under way for good
        return;
    }
    // The batch is read as rows: the events become no objects, and go with one delete.
    platform::FetchRequest fetch(VQDEvent::kEntityName);
    // A batch holds the events of one session only, because the document carries a single session
    // id and token.
    if (auto predicate = platform::Predicate::predicateWithFormat("eventSessionID == %@", {oldest->sessionIDValue()}))
        fetch.predicate = *predicate;
    // Oldest first; eventIndex settles the order of events with the same date. A session with more
    // than kBatchLimit events is not emptied by one batch, and the rest waits for a later run.
    fetch.sortDescriptors = {{"eventDate", true}, {"eventIndex", true}};
    fetch.fetchLimit = kBatchLimit;
    fetch.resultType = platform::FetchRequest::ResultType::Dictionary;
    // The order of this list is the order of the values in each row read below: row[0] is
    // eventIndex and row[5] the event's row number. An entry added or moved here shifts those
    // positions.
    fetch.propertiesToFetch = {
        std::string("eventIndex"),
        std::string("eventName"),
        std::string("eventGroup"),
        std::string("eventLevel"),
        std::string("eventDate"),
        platform::ExpressionDescription{"row", platform::kEvaluatedObjectFunction, {}, platform::AttributeType::Integer64}};
    std::vector<BatchEvent> events;
    events.reserve(kBatchLimit);
    // Moves the string out of the row instead of copying it. A value that is no string, such as a
    // missing one, becomes an empty text.
    auto text = [](platform::Value& value) { return value.isString() ? std::move(value.mutableString()) : std::string(); };
    platform::Status read = context.enumerateDictionaryFetchRequest(fetch, [&](platform::Array& row) {
        events.push_back(
            {row[0].integerValue(), row[5].integerValue(), text(row[1]), text(row[2]), text(row[3]), row[4].dateValue()});
    });
    // A read that fails midway may have filled part of the list. It is dropped, so nothing is sent
    // and nothing deleted.
    if (!read) events.clear();
    // The session is remembered by its id: the answer comes later and on another queue, and by
    // then the object may have been deleted.
    platform::ManagedObjectID sessionID = oldest->objectID();
    reportEvents(
        context, *oldest, std::move(events), header,
        [weak, forceAll, header, completion, finish, sessionID](std::vector<std::int64_t> accepted,
                                                                std::optional<platform::Error> error) {
            auto self = weak.lock();
            if (!self) return;
            platform::Date now = platform::Date::now();
            self->lastError_ = error;
            if (error) {
                // Each failure in a row makes the wait half as long again: a wait of 10 s would be
                // followed by 15 s and 22.5 s, until kMaximumBackOff. The events stay stored and
                // are read again by a later run.
                self->doNotUploadBefore_ = now.addingTimeInterval(self->backOffInterval_);
                self->backOffInterval_ = std::min(self->backOffInterval_ * 1.5, kMaximumBackOff);
                finish();
                return;
            }
            // A success ends the wait and takes the back-off to its starting value, so the next
            // failure does not go on from a long one.
            self->doNotUploadBefore_ = now;
            self->backOffInterval_ = kInitialBackOff;
            self->logStore_->performCoreDataOperation(
                [weak, accepted, forceAll, header, completion, finish, sessionID](platform::ManagedObjectContext& context) {
                    auto self = weak.lock();
                    if (!self) return;
                    auto log = self->logStore_->logInContext(context);
                    auto session = std::dynamic_pointer_cast<VQDSession>(context.objectWithID(sessionID));
                    // The session may have been removed during the upload; then there is nothing
                    // to count down or delete.
                    if (!log || !session || session->isDeleted()) {
                        reportOnMain(finish);
                        return;
                    }
                    // Events logged meanwhile reach their rows first, so the oldest one left is read from the store.
                    if (context.hasChanges()) (void)context.save();
                    // Kept for the comparison at the end, which tells whether this batch has moved
                    // the log on to another session.
                    auto oldestBefore = log->logOldestSession();
                    const std::int64_t sid = session->sessionIDValue();
                    const platform::Array seqs(accepted.begin(), accepted.end());
                    // Only the numbers the server accepted are deleted, so events logged into the
                    // session during the upload stay.
                    self->logStore_->deleteEvents(context, sid, accepted);
                    auto n = static_cast<std::int32_t>(accepted.size());
                    // Held at 0 or above: a count of 3 with 5 accepted events gives 0, not -2. The
                    // log's total follows the same rule.
                    session->setSessionEventCountValue(std::max(0, session->sessionEventCountValue() - n));
                    log->setLogEventCountValue(std::max(0, log->logEventCountValue() - n));

                    platform::FetchRequest first(VQDEvent::kEntityName);
                    // The accepted numbers are left out by the query itself, so the result does
                    // not depend on the deletion having reached the store. With none accepted that
                    // condition is dropped, and the session id alone selects.
                    if (auto predicate = platform::Predicate::predicateWithFormat(
                            seqs.empty() ? "eventSessionID == %@" : "eventSessionID == %@ AND NOT (eventIndex IN %@)",
                            {sid, seqs}))
                        first.predicate = *predicate;
                    first.sortDescriptors = {{"eventDate", true}};
                    first.fetchLimit = 1;
                    first.resultType = platform::FetchRequest::ResultType::Dictionary;
                    first.propertiesToFetch = {std::string("eventDate")};
                    auto remaining = context.executeDictionaryFetchRequest(first);
                    bool empty = !remaining || remaining->empty();
                    session->setSessionOldestEventDate(empty ? std::nullopt : remaining->front()["eventDate"].dateValue());
                    // The current session stays even when it is empty, since new events still go
                    // to it. Another one is removed with its groups, and the log moves on to the
                    // oldest session that remains.
                    if (empty && log->logCurrentSession() != session) {
                        session->deleteAllGroups();
                        context.deleteObject(session);
                        log->setLogOldestSession(VQDSession::oldestSessionInMOC(context));
                    }
                    if (context.hasChanges()) (void)context.save();
                    auto next = log->logOldestSession();
                    // A forced run goes on only while the oldest session changes. With sessions 1
                    // and 2 stored and 2 the current one, emptying 1 makes 2 the oldest and starts
                    // another batch; after that batch 2 is kept, so the oldest is the same as
                    // before and the run ends.
                    if (forceAll && next && next != oldestBefore && next->sessionEventCountValue() > 0) {
                        // The run stays under way between sessions, so finish is not called here.
                        // The next reportLogs gets the plain completion, because it wraps it in a
                        // finish of its own.
                        reportOnMain([weak, header, completion, finish] {
                            auto self = weak.lock();
                            if (!self) return;
                            self->logStore_->performCoreDataOperation(
                                [weak, header, completion](platform::ManagedObjectContext& context) {
                                    if (auto self = weak.lock()) self->reportLogs(context, true, header, completion);
                                },
                                finish);
                        });
                        return;
                    }
                    reportOnMain(finish);
                },
                finish);
        });
}

// On the store's queue; the answer comes on the main queue.
void VQDLogReporter::reportEvents(platform::ManagedObjectContext& context, VQDSession& session, std::vector<BatchEvent> events,
                                  const Header& header, EventsCompletion completion) {
    // An empty batch is answered as a success with nothing accepted, so the caller still removes a
    // session that has run dry. The answer goes through the main queue, like those of a real
    // upload.
    if (events.empty()) {
        reportOnMain([completion] { completion({}, std::nullopt); });
        return;
    }
    platform::Dictionary document{
        {"time", platform::Value(static_cast<long long>(longLongNSNumberMillisecondsSince1970(platform::Date::now())))},
        {"v", kFormatVersion},
        {"sid", session.sessionIDValue()},
        {"token", session.sessionToken().value_or("")},
    };
    if (header.accountEmail) document["vqAccount"] = *header.accountEmail;
    // "form" and "mfr" have a null key in the table, so they must be handled by name before the
    // lookup is reached. A member the user agent has no value for is left out.
    for (const auto& [member, key] : kUserAgentMembers) {
        if (std::string(member) == "form")
            document[member] = platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? "t" : "p";
        else if (std::string(member) == "mfr")
            document[member] = "apple";
        else if (auto value = header.userAgent.find(key); value != header.userAgent.end() && !value->second.isNull())
            document[member] = value->second;
    }
    // Drops the document's own members that are empty strings, such as the token set to "" above
    // when the session has none. Members inside an event are not touched.
    std::erase_if(document, [](const auto& member) { return member.second.isString() && member.second.string().empty(); });
    // Every parameter of the batch in one read of the saved store through its event's link,
    // placed by the event's row.
    platform::Array rows;
    rows.reserve(events.size());
    for (const auto& event : events) rows.push_back(event.row);
    // Keyed by the event's row number, the value parameterEvent holds, so the parameters may
    // arrive in any order.
    std::unordered_map<std::int64_t, platform::Dictionary> paramsByRow(events.size());
    platform::FetchRequest fetch(VQDParameter::kEntityName);
    if (auto predicate = platform::Predicate::predicateWithFormat("parameterEvent IN %@", {platform::Value(std::move(rows))}))
        fetch.predicate = *predicate;
    fetch.resultType = platform::FetchRequest::ResultType::Dictionary;
    fetch.propertiesToFetch = {std::string("parameterEvent"), std::string("parameterKey"), std::string("parameterValue")};
    // Read as bare values: a dictionary per parameter row would cost more than the row.
    platform::Status read = context.enumerateDictionaryFetchRequest(fetch, [&](platform::Array& row) {
        // When an event has the same key twice, the row read last wins. A value that is no string
        // is sent as an empty text, so the key is not lost.
        paramsByRow[row[0].integerValue()].insert_or_assign(row[1].string(),
                                                            row[2].isString() ? std::move(row[2]) : platform::Value(""));
    });
    if (!read) paramsByRow.clear(); // as if nothing was read, never a part
    platform::Array items;
    // The sequence numbers of the events put into the document. They come back through the
    // completion once the server has accepted the batch, and tell which events to delete.
    std::vector<std::int64_t> seqs;
    items.reserve(events.size());
    seqs.reserve(events.size());
    for (auto& event : events) {
        // An event without a date is sent with time 0. One without parameters gets an empty
        // dictionary, which the lookup in paramsByRow creates.
        items.push_back(platform::Dictionary{
            {"time",
             platform::Value(static_cast<long long>(event.date ? longLongNSNumberMillisecondsSince1970(*event.date) : 0))},
            {"group", std::move(event.group)},
            {"event", std::move(event.name)},
            {"level", std::move(event.level)},
            {"seq", event.seq},
            {"params", std::move(paramsByRow[event.row])},
        });
        seqs.push_back(event.seq);
    }
    document["events"] = std::move(items);
    // Written here, off the main thread, rather than after two more hops by the fetcher.
    auto body = platform::JSONSerialization::dataWithJSONObject(platform::Value(std::move(document)));
    // Back to the main queue, where serverURLString_ is written. The closure is mutable because
    // the body is moved out of it when sent.
    reportOnMain([weak = weak_from_this(), body = std::move(body), seqs = std::move(seqs), completion]() mutable {
        auto self = weak.lock();
        if (!self) return;
        // The endpoint is tested at each upload, so an address loaded from the saved defaults
        // passes through the same rules as one from a refresh. A refusal is answered as an error:
        // the events stay stored and automatic runs back off.
        auto url = uploadURLForServerURLString(self->serverURLString_);
        if (!url) {
            if (gRefusedEndpoints.insert(self->serverURLString_).second)
                LoggingManager::userLog("Analytics upload held back: the endpoint \"" + self->serverURLString_ +
                                        "\" is not an HTTPS address of the service");
            completion({}, platform::Error(kErrorDomain, 2, "The logging endpoint is not allowed", {}));
            return;
        }
        if (!body.ok()) {
            completion({}, body.error()); // nothing is sent
            return;
        }
        VQDJSONDocumentFetcher::fetcher()->fetchDocumentFromURLStringWithJSONBody(
            *url, std::move(*body),
            [seqs, completion](std::optional<platform::Value> reply, std::optional<platform::Error> error) {
                // Only a reply whose "result" is "ok" counts as acceptance. A transport error, an
                // empty reply or another result passes on no numbers, so nothing is deleted and
                // the same events are sent again later.
                if (error) {
                    completion({}, error);
                } else if (!reply || (*reply)["result"] != platform::Value("ok")) {
                    completion({}, platform::Error(kErrorDomain, 1, "", {}));
                } else {
                    completion(seqs, std::nullopt);
                }
            });
    });
}

void VQDLogReporter::appSessionRefreshed() {
    mainThread_.checkCalledOnValidSequence();
    auto settings = VQDLogSessionSettings::current();
    if (!settings) return;
    bool changed = false;
    // An empty or missing address keeps the present one. The comparison is with the saved value,
    // so a repeated refresh with the same settings changes nothing and starts no run.
    if (hasText_vqf(settings->logServerURLString) &&
        *settings->logServerURLString != reporterDefaults().stringForKey("log_url")) {
        serverURLString_ = *settings->logServerURLString;
        reporterDefaults().setObject(platform::Value(serverURLString_), "log_url");
        changed = true;
    }
    // 0 stands for a limit that was not given and leaves the old one in force. A new limit goes
    // both to the member, for this run of the program, and to the defaults, from which
    // initWithLogStore reads it next time.
    if (settings->logMaxBufferTime != 0 && settings->logMaxBufferTime != reporterDefaults().doubleForKey("log_max_buffer_time")) {
        maxBufferTime_ = settings->logMaxBufferTime;
        reporterDefaults().setDouble(maxBufferTime_, "log_max_buffer_time");
        changed = true;
    }
    if (settings->logMaxBufferCount != 0 &&
        settings->logMaxBufferCount != reporterDefaults().integerForKey("log_max_buffer_count")) {
        maxBufferCount_ = settings->logMaxBufferCount;
        reporterDefaults().setInteger(maxBufferCount_, "log_max_buffer_count");
        changed = true;
    }
    // A lower limit can make events that already wait due at once. reportIfNeeded still applies
    // its own tests.
    if (changed) reportIfNeeded();
}

// Gives the address to upload to, or nothing when the endpoint is refused. It must use HTTPS,
// carry no user name, name the service's domain or a host below it, and use port 443 if it names
// one.
std::optional<std::string> VQDLogReporter::uploadURLForServerURLString(const std::string& url) {
    static constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
    // The host and port end at the first slash, question mark or hash, so a domain that appears
    // only in the path or query does not count as the host.
    std::size_t hostEnd = url.find_first_of("/?#", kScheme.size());
    std::string authority =
        url.substr(kScheme.size(), hostEnd == std::string::npos ? std::string::npos : hostEnd - kScheme.size());
    // In a URL the text before an @ is user information and the real host follows it, so such an
    // address is refused before its host is looked at.
    if (authority.find('@') != std::string::npos) return std::nullopt;
    std::string host = authority.substr(0, authority.find(':'));
    std::string port = authority.find(':') == std::string::npos ? "" : authority.substr(authority.find(':') + 1);
    // Host names do not depend on case. The parameter is an unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string domain = makerDomain();
    // The dot before the domain is part of the test. For a domain d.net the host a.d.net passes
    // and bad.net does not, although both end in the same letters; the length test also refuses
    // .d.net, which has nothing before the dot.
    bool ofDomain = host == domain || (host.size() > domain.size() + 1 && host.ends_with("." + domain));
    if (!ofDomain || (!port.empty() && port != "443")) return std::nullopt;
    // Used only with a service override, where a URL that ends after its host gets "/" as its
    // path. Without an override the URL is returned exactly as it came in.
    std::string rest = hostEnd == std::string::npos ? "/" : url.substr(hostEnd);
    if (auto service = VQServerHosts::serviceOverride()) return "http://" + *service + rest;
    return url;
}

void VQDLogReporter::setAccountEmailSource(AccountEmailSource source) {
    std::lock_guard lock(gSourceMutex);
    gAccountEmailSource = std::move(source);
}

// Clears the state shared by the whole process. Reporters that exist keep their own limits,
// endpoint and back-off.
void VQDLogReporter::resetForTesting() {
    setAccountEmailSource(nullptr);
    gRefusedEndpoints.clear();
}

namespace {
// Nothing reads this constant: it exists for its initialiser, which registers the reset function
// during static initialisation.
[[maybe_unused]] const bool kVQDLogReporterResetRegistered = platform::ResetRegistry::add(&VQDLogReporter::resetForTesting);
} // namespace
