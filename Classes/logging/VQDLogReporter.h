#pragma once

#include "platform/data/ManagedObjectContext.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/system/BackgroundTasks.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDLogStore;
class VQDSession;

// Uploads the stored events as JSON batches of at most 1000 events of the oldest session to the
// endpoint the session document names, deletes what the server accepted, and backs off after
// a failure. Uploads go only over HTTPS to a host of the maker's domain (in a run against a
// local service, to that service). Main thread; the store is read on its own queue.
class VQDLogReporter : public std::enable_shared_from_this<VQDLogReporter> {
public:
    using Completion = std::function<void()>;
    // The sequence numbers of the events the server accepted.
    using EventsCompletion = std::function<void(std::vector<std::int64_t> accepted, std::optional<platform::Error> error)>;
    using AccountEmailSource = std::function<std::optional<std::string>()>;

    static constexpr const char* kErrorDomain = "kVQDLogReporterErrorDomain";
    static constexpr std::size_t kBatchLimit = 1000;
    static constexpr double kInitialBackOff = 10;
    static constexpr double kMaximumBackOff = 600;
    static constexpr int kFormatVersion = 3;

    static std::shared_ptr<VQDLogReporter> initWithLogStore(std::shared_ptr<VQDLogStore> store);
    ~VQDLogReporter();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void setStaleness5s(bool on) { staleness5s_ = on; }
    void setLogReportsToConsole(bool on);

    void reportIfNeeded();
    void forceLogReportingWithCompletion(Completion completion);
    void appSessionRefreshed();

    bool isReportingUnderway() const { return reportingUnderway_; }
    // Why the last batch was not accepted; none after an accepted one.
    const std::optional<platform::Error>& lastError() const { return lastError_; }
    double backOffInterval() const { return backOffInterval_; }
    platform::Date doNotUploadBefore() const { return doNotUploadBefore_; }
    const std::string& serverURLString() const { return serverURLString_; }

    // Where a batch may go: the endpoint when it is HTTPS on the maker's domain, the local
    // service's address in a run against one; none for any other endpoint.
    static std::optional<std::string> uploadURLForServerURLString(const std::string& url);
    // The e-mail of the signed-in account, none when signed out; the account layer installs it.
    static void setAccountEmailSource(AccountEmailSource source);
    static void resetForTesting();

private:
    struct Header {
        platform::Dictionary userAgent;
        std::optional<std::string> accountEmail;
    };
    VQDLogReporter() = default;
    void observe();
    void startPollingTimer();
    void startForcedRun(Completion completion);
    // Ends the run under way and starts the forced run that waited for it.
    void runFinished();
    void reportLogs(platform::ManagedObjectContext& context, bool forceAll, Header header, Completion completion);
    // The batch's events as stored rows of one session, oldest first.
    struct BatchEvent {
        std::int64_t seq = 0;
        std::int64_t row = 0; // its primary key: the link its parameters hold
        std::string name, group, level;
        std::optional<platform::Date> date;
    };
    void reportEvents(platform::ManagedObjectContext& context, VQDSession& session, std::vector<BatchEvent> events,
                      const Header& header, EventsCompletion completion);
    Header readHeader() const;

    platform::SequenceChecker mainThread_;
    std::shared_ptr<VQDLogStore> logStore_;
    bool enabled_ = false;
    bool staleness5s_ = false;
    bool logReportsToConsole_ = false;
    bool reportingUnderway_ = false; // an automatic or a forced run
    std::vector<Completion> forcedAfterRun_;
    double maxBufferTime_ = 0;
    std::int64_t maxBufferCount_ = 0;
    std::string serverURLString_;
    std::shared_ptr<platform::Timer> pollingTimer_;
    platform::Date doNotUploadBefore_ = platform::Date::distantPast();
    double backOffInterval_ = kInitialBackOff;
    std::optional<platform::Error> lastError_;
    platform::BackgroundTasks::Identifier bgTask_ = platform::BackgroundTasks::kInvalid;
    std::vector<platform::ScopedObserver> observers_;
};
