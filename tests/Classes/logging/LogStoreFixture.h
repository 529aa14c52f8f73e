/*
 * Gives log tests a running log centre and plain copies of what its store holds. Store work is
 * asynchronous, so the helpers start it with a completion and run env's main loop until that has
 * fired. events() and sessions() go through onStore to read on the store's queue, and copy the
 * managed objects into StoredEvent and StoredSession, which a test can compare on its own thread.
 * A test that changes defaults the centre reads when it is made calls restartCenter afterwards.
 */
#pragma once

#include "Classes/analytics/VQDLoggerEntry.h"
#include "Classes/logging/VQDEvent.h"
#include "Classes/logging/VQDLog.h"
#include "Classes/logging/VQDLogCenter.h"
#include "Classes/logging/VQDLogStore.h"
#include "Classes/logging/VQDLogger.h"
#include "Classes/logging/VQDSession.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace logtest {

struct StoredEvent {
    int session = -1;
    int seq = -1;
    std::string name, group, level;
    platform::Date date;
    std::map<std::string, std::string> params;
};

struct StoredSession {
    int id = -1;
    std::optional<std::string> token;
    int eventCount = 0;
    bool current = false;
};

// A log centre on a fresh store, its logger installed as the event classes' entry.
class LogStoreTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
    std::shared_ptr<VQDLogCenter> center;

    void SetUp() override {
        center = VQDLogCenter::sharedVQDLogCenter();
        VQDLogger::installAsEntry();
        bool done = false;
        center->setEnabled(true, [&] { done = true; });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
    void TearDown() override {
        // Queued work has to finish while the centre still exists.
        settle();
        center.reset();
    }

    // A new centre over the same store files, reading the defaults afresh; `whileClosed` runs
    // while no centre has the store open.
    void restartCenter(const std::function<void()>& whileClosed = {}) {
        closeCenter();
        if (whileClosed) whileClosed();
        // The qualified name avoids the virtual call: a derived fixture's SetUp would run its own
        // set-up again and overwrite defaults the test has just changed.
        LogStoreTest::SetUp();
    }
    // The centre disabled and dropped: the next one made reads the store files afresh.
    void closeCenter() {
        bool off = false;
        center->setEnabled(false, [&] { off = true; });
        ASSERT_TRUE(env.runUntil([&] { return off; }));
        settle();
        // Both references have to go. While the fixture held its pointer the old centre would stay
        // alive beside the one sharedVQDLogCenter makes next.
        center.reset();
        VQDLogCenter::resetForTesting();
    }

    // Runs the main loop and the store's queue until both are idle.
    void settle() { ASSERT_TRUE(env.drain()); }

    // Settles after the completion, so that the "startSession" event, if the session's levels keep
    // it, is stored before the test logs more.
    void newSession() {
        bool done = false;
        center->beginNewSessionCompletion([&] { done = true; });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
        settle();
    }

    // Runs a read on the store's queue and waits for it.
    void onStore(const std::function<void(platform::ManagedObjectContext&)>& read) {
        // Atomic because the store's queue sets it while the test's thread polls it. The wait also
        // keeps read and done alive until the operation has used them.
        std::atomic<bool> done{false};
        center->logStore()->performCoreDataOperation([&](platform::ManagedObjectContext& context) {
            read(context);
            done = true;
        });
        ASSERT_TRUE(env.runUntil([&] { return done.load(); }));
    }

    // Sorted by session and then by index, so the result is in logging order across sessions. A
    // missing date becomes a default Date.
    std::vector<StoredEvent> events() {
        settle();
        std::vector<StoredEvent> found;
        onStore([&](platform::ManagedObjectContext& context) {
            // Logged events reach the store's rows with its next save.
            ASSERT_TRUE(context.save());
            platform::FetchRequest fetch(VQDEvent::kEntityName);
            fetch.sortDescriptors = {{"eventSessionID", true}, {"eventIndex", true}};
            auto objects = context.executeFetchRequest(fetch);
            // A fetch that fails counts as one that found nothing.
            for (const auto& object : objects ? *objects : std::vector<std::shared_ptr<platform::ManagedObject>>{}) {
                auto event = std::static_pointer_cast<VQDEvent>(object);
                StoredEvent e;
                e.session = static_cast<int>(event->valueForKey("eventSessionID").integerValue());
                e.seq = event->eventIndexValue();
                e.name = event->eventName();
                e.group = event->eventGroup();
                e.level = event->eventLevel();
                e.date = event->eventDate().value_or(platform::Date());
                for (auto& [k, v] : event->parameterPairs()) e.params[k] = v;
                found.push_back(std::move(e));
            }
        });
        return found;
    }

    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const auto& e : events()) names.push_back(e.name);
        return names;
    }

    // Marks a session as current by comparing it with the log's current session object, both taken
    // from the same context. Without a log object no session is current.
    std::vector<StoredSession> sessions() {
        settle();
        std::vector<StoredSession> found;
        onStore([&](platform::ManagedObjectContext& context) {
            auto log = VQDLog::singletonLogInMoc(context);
            platform::FetchRequest fetch(VQDSession::kEntityName);
            fetch.sortDescriptors = {{"sessionID", true}};
            auto objects = context.executeFetchRequest(fetch);
            for (const auto& object : objects ? *objects : std::vector<std::shared_ptr<platform::ManagedObject>>{}) {
                auto session = std::static_pointer_cast<VQDSession>(object);
                found.push_back({session->sessionIDValue(), session->sessionToken(), session->sessionEventCountValue(),
                                 log && log->logCurrentSession() == session});
            }
        });
        return found;
    }

    // The tests pass nullopt for groups and levels when life-cycle events are to be stored. An
    // empty GroupLevels with a level set is not the same: it filters, so that {"error"} keeps
    // errors alone.
    void setCurrentSession(const std::optional<VQDSession::GroupLevels>& groups,
                           const std::optional<VQDSession::LevelSet>& levels, const std::optional<std::string>& token) {
        bool done = false;
        center->logStore()->setCurrentSessionGroups(groups, levels, token, [&] { done = true; });
        ASSERT_TRUE(env.runUntil([&] { return done; }));
    }
};

} // namespace logtest
