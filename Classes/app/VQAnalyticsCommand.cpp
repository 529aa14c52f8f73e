/*
 * Lists the stored analytics sessions with their events, as JSON or text, and on request uploads
 * them. After the launch it waits for the session to start, takes a plain snapshot on the log
 * store's queue and prints that. An upload is judged by taking a second snapshot and comparing the
 * event counts, so the reported number comes from the store and not from the reporter.
 */
#include "Classes/app/VQAnalyticsCommand.h"

#include "Classes/analytics/VQDLogRedaction.h"
#include "Classes/app/PRVAppSession.h"
#include "Classes/app/VQHeadlessApplication.h"
#include "Classes/logging/VQDEvent.h"
#include "Classes/logging/VQDLog.h"
#include "Classes/logging/VQDLogCenter.h"
#include "Classes/logging/VQDLogReporter.h"
#include "Classes/logging/VQDLogStore.h"
#include "Classes/logging/VQDLogger.h"
#include "Classes/logging/VQDSession.h"
#include "Classes/net/VQServerHosts.h"

#include "platform/foundation/JSONSerialization.h"

#include <atomic>

namespace {
// A copy in plain values, so that printing and counting never touch the store's managed objects
// outside its queue.
struct Listing {
    struct Session {
        int id = 0;
        bool current = false;
        bool hasToken = false;
        platform::Array events; // objects: seq, group, event, level, params
    };
    std::vector<Session> sessions;
    std::size_t eventCount = 0;
};

// Reads every session and event on the store's queue.
std::optional<Listing> readListing(VQDLogCenter& center, VQCommandIO& io) {
    // Both are shared with the callbacks, which may still run after the wait below has given up.
    // The flag is atomic because it is set on the store's queue and polled by the waiting caller;
    // it is set after the listing is filled.
    auto listing = std::make_shared<Listing>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    center.logStore()->performCoreDataOperation(
        [listing, done](platform::ManagedObjectContext& context) {
            // Logged events reach the store's rows with its next save.
            if (context.hasChanges()) (void)context.save();
            auto log = VQDLog::singletonLogInMoc(context);
            platform::FetchRequest fetch(VQDSession::kEntityName);
            fetch.sortDescriptors = {{"sessionID", true}};
            auto sessions = context.executeFetchRequest(fetch);
            for (const auto& object : sessions ? *sessions : std::vector<std::shared_ptr<platform::ManagedObject>>{}) {
                auto session = std::static_pointer_cast<VQDSession>(object);
                // A missing token and an empty one both count as no token. Without a log object no
                // session is marked as current.
                Listing::Session entry{session->sessionIDValue(),
                                       log && log->logCurrentSession() == session,
                                       session->sessionToken().value_or("") != "",
                                       {}};
                auto predicate = platform::Predicate::predicateWithFormat("eventSessionID == %@", {entry.id});
                platform::FetchRequest events(VQDEvent::kEntityName);
                if (predicate) events.predicate = *predicate;
                events.sortDescriptors = {{"eventIndex", true}};
                auto found = context.executeFetchRequest(events);
                for (const auto& e : found ? *found : std::vector<std::shared_ptr<platform::ManagedObject>>{}) {
                    auto event = std::static_pointer_cast<VQDEvent>(e);
                    platform::Dictionary params;
                    // Redaction happens while the snapshot is built, so the JSON and the text
                    // output both get only redacted values. If a key occurs twice, the last value
                    // stays.
                    for (auto& [key, value] : event->parameterPairs()) params[key] = VQDLogRedaction::redactedText(value);
                    platform::Dictionary row;
                    row["seq"] = event->eventIndexValue();
                    row["group"] = event->eventGroup();
                    row["event"] = event->eventName();
                    row["level"] = event->eventLevel();
                    row["params"] = std::move(params);
                    entry.events.emplace_back(std::move(row));
                }
                listing->eventCount += entry.events.size();
                listing->sessions.push_back(std::move(entry));
            }
            *done = true;
        },
        [done] { *done = true; });
    if (!io.wait([&] { return done->load(); }, VQAnalyticsCommand::kMaximumWait)) {
        io.err << "varnello: the analytics log store did not answer\n";
        return std::nullopt;
    }
    return *listing;
}

void printListing(const Listing& listing, bool json, VQCommandIO& io) {
    // With no sessions this still prints an object with an empty "sessions" array, so a reader of
    // the output gets valid JSON.
    if (json) {
        platform::Array sessions;
        for (const auto& s : listing.sessions)
            sessions.push_back(
                platform::Dictionary{{"sid", s.id}, {"current", s.current}, {"hasToken", s.hasToken}, {"events", s.events}});
        auto data = platform::JSONSerialization::dataWithJSONObject(platform::Dictionary{{"sessions", sessions}});
        if (data) io.out << std::string(data->begin(), data->end()) << '\n';
        return;
    }
    // Goes to the error stream, which leaves the normal output empty when there is nothing to
    // list.
    if (listing.sessions.empty()) io.err << "No analytics sessions.\n";
    for (const auto& s : listing.sessions) {
        // Session 3, current, without a token and with one event prints as "session 3 (current),
        // no token: 1 event".
        io.out << "session " << s.id << (s.current ? " (current)" : "") << (s.hasToken ? "" : ", no token") << ": "
               << s.events.size() << (s.events.size() == 1 ? " event" : " events") << '\n';
        for (const auto& e : s.events) {
            // The keys have to match those that readListing writes into each row.
            io.out << "  " << e["seq"].integerValue() << ' ' << e["group"].string() << ' ' << e["event"].string() << ' '
                   << e["level"].string();
            for (const auto& [key, value] : e["params"].dictionary()) io.out << ' ' << key << '=' << value.string();
            io.out << '\n';
        }
    }
}
} // namespace

int VQAnalyticsCommand::run(const Options& options, VQCommandIO& io) {
    VQHeadlessApplication application;
    if (auto launched = application.launch(); !launched) {
        io.err << "varnello: " << launched.error().localizedDescription() << '\n';
        return 2;
    }
    auto center = VQDLogCenter::sharedVQDLogCenter();
    // The launch's session has started once its held events are stored; against a service,
    // the session document brings the endpoint and the token.
    bool ready = io.wait(
        [] {
            // The session document matters only when a service override is set; otherwise it is
            // enough that the logger has stopped queueing. Reading earlier could miss events that
            // are still held.
            return !VQDLogger::isQueueingEvents() &&
                   (!VQServerHosts::serviceOverride() || !PRVAppSession::sharedPRVAppSession()->isFetching());
        },
        kMaximumWait);
    // Only a warning: what is already in the store is still listed, and the exit code doesn't
    // change.
    if (!ready) io.err << "varnello: the launch's analytics session did not start in time\n";

    auto listing = readListing(*center, io);
    if (!listing) return 2;
    printListing(*listing, options.json, io);

    int code = 0;
    // Runs after the listing is printed, so the output shows the events as they were before the
    // upload.
    if (options.upload) {
        bool done = false;
        center->logReporter()->forceLogReportingWithCompletion([&] { done = true; });
        if (!io.wait([&] { return done; }, kMaximumWait)) {
            io.err << "varnello: the upload did not finish in time\n";
            code = 2;
        } else if (const auto& error = center->logReporter()->lastError()) {
            io.err << "varnello: upload failed: " << error->localizedDescription() << " (" << error->domain << ' ' << error->code
                   << ")\n";
            code = 2;
        } else {
            auto after = readListing(*center, io);
            // If the second read fails, the old count stands in for the new one, and the upload is
            // counted as 0 events.
            std::size_t left = after ? after->eventCount : listing->eventCount;
            // With 12 events before and 3 after, 9 were uploaded. Events logged in the meantime
            // can make the second count larger; the unsigned subtraction would then wrap, so the
            // result is held at 0.
            const std::size_t uploaded = listing->eventCount > left ? listing->eventCount - left : 0;
            io.err << "varnello: uploaded " << uploaded << " of " << listing->eventCount << " events\n";
            // An upload that sent nothing of what is stored did not do what was asked.
            if (uploaded == 0 && listing->eventCount > 0) {
                io.err << "varnello: the server took none of the stored events (" << left << " left in the store)\n";
                // Code 1 tells this apart from the timeouts and upload errors, which give 2. An
                // empty store also uploads 0 events but stays at 0, as there was nothing to send.
                code = 1;
            }
        }
    }
    application.terminate();
    return code;
}
