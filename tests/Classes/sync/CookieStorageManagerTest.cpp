/*
 * Checks the manager that keeps a few named values locally and uploads them to the service as
 * JSON. The tests feed it key and value pairs or let it recount bookmarks through a replaceable
 * lister, then read the uploads that the local service recorded. The recorded uploads are never
 * cleared within a test, so each expected number is a running total. Values are kept and sent as
 * strings, and a refused upload does not undo the local one.
 */
#include "Classes/sync/CookieStorageManager.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/LoggingManager.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using BookmarkKind = CookieStorageManager::BookmarkKind;

// The mirror against the local service, which records every upload.
class CookieStorageManagerTest : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, and the base URL can be stored only once that
    // port is known. The log observer takes a lock because lines may be reported from another
    // thread than the test's.
    CookieStorageManagerTest() {
        auto port = service.start(0);
        EXPECT_TRUE(port);
        defaults().setObject(platform::Value("http://127.0.0.1:" + std::to_string(port.valueOr(0))),
                             VQServerHosts::kAPIBaseURLKey);
        LoggingManager::setObserverForTesting([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
    }
    // Finishes pending work while the service, the mutex and the log lines still exist; members
    // are destroyed only after this body has run.
    ~CookieStorageManagerTest() override { env.drain(); }

    platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
    std::shared_ptr<CookieStorageManager> manager() { return CookieStorageManager::sharedInstance(); }

    // The uploads' "elements", once the manager has sent everything it had.
    std::vector<platform::Value> uploads(std::size_t expected) {
        // Waiting for at least the expected number and for an idle manager, then draining, lets a
        // surplus upload arrive too. The exact comparison at the end would then fail.
        EXPECT_TRUE(testsupport::runUntilAdvancing(
            env, [&] { return service.clientStorage().uploads().size() >= expected && !manager()->isUploading(); },
            PeravoGrabber::kFailureReportDelay));
        env.drain();
        std::vector<platform::Value> elements;
        for (const auto& upload : service.clientStorage().uploads()) {
            EXPECT_EQ(upload.contentType, "application/json");
            auto json = platform::JSONSerialization::JSONObjectWithData(platform::Data(upload.body.begin(), upload.body.end()));
            EXPECT_TRUE(json) << upload.body;
            // The body must hold "elements" and nothing beside it at the top level.
            EXPECT_EQ(json.value().count(), 1u) << upload.body;
            elements.push_back(json ? json.value()["elements"] : platform::Value());
        }
        EXPECT_EQ(elements.size(), expected);
        return elements;
    }
    // Answers later on the main queue instead of inside the call, so the manager has to cope with
    // a delayed answer. An empty optional stands for a listing that failed, which differs from a
    // list without bookmarks.
    void listBookmarks(std::optional<std::vector<BookmarkKind>> kinds) {
        CookieStorageManager::setBookmarkLister(
            [kinds](auto answer) { platform::DispatchQueue::main()->async([answer, kinds] { answer(kinds); }); });
    }

    platform::TestEnvironment env;
    service::VarnelloService service;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_F(CookieStorageManagerTest, UpdatesKeepOnlyExactKeysAndUploadThemInOrder) {
    EXPECT_EQ(manager()->currentValueFor("num_bookmarks_tr"), "");
    struct Case {
        std::map<std::string, std::string> pairs;
        platform::Dictionary sent;
    };
    // Unknown keys are dropped but the upload still takes place: "foo" alone sends an empty
    // dictionary, and "foo" next to an album count sends the count only. Keys are compared with
    // their case, and the time keeps its trailing zeros because it stays a string.
    const std::vector<Case> cases = {
        {{{"num_bookmarks_tr", "1"}}, {{"num_bookmarks_tr", platform::Value("1")}}},
        {{{"foo", "1"}}, {}},
        {{{"num_bookmarks_al", "3"}, {"foo", "1"}}, {{"num_bookmarks_al", platform::Value("3")}}},
        {{{"NUM_BOOKMARKS_TR", "9"}}, {}},
        {{{"last_search", "1700000000.250000"}}, {{"last_search", platform::Value("1700000000.250000")}}},
    };
    // All updates are made before the first wait, so they pile up and the order of the uploads is
    // really put to the test.
    for (const auto& c : cases) manager()->updateWithKeyValuePairs(c.pairs);
    auto sent = uploads(cases.size());
    // The bound on both sizes is needed because a wrong count in uploads does not stop the test.
    for (std::size_t i = 0; i < cases.size() && i < sent.size(); ++i) EXPECT_EQ(sent[i], platform::Value(cases[i].sent)) << i;
    EXPECT_EQ(manager()->currentValueFor("num_bookmarks_tr"), "1");
    EXPECT_EQ(manager()->currentValueFor("num_bookmarks_al"), "3");
    EXPECT_EQ(manager()->currentValueFor("NUM_BOOKMARKS_TR"), "");
    EXPECT_EQ(manager()->currentValueFor("foo"), "");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(CookieStorageManagerTest, LaunchRecountsOncePerExistingInstallation) {
    // Two tracks, one album and one bookmark of another kind give the counts 2, 0 and 1 expected
    // below. The missing artists are sent as "0" and not left out.
    listBookmarks(std::vector<BookmarkKind>{BookmarkKind::track, BookmarkKind::other, BookmarkKind::album, BookmarkKind::track});

    // A fresh install has nothing to count.
    defaults().setInteger(0, "current_run_type");
    manager()->initialize();
    EXPECT_TRUE(defaults().boolForKey(CookieStorageManager::kWrittenOnceDefaultsKey));
    uploads(0);

    // An update install recounts once: the video counts nowhere; no stored search sends "0".
    defaults().setInteger(1, "current_run_type");
    // The fresh install has already set this flag, so it is cleared to let the recount run. The
    // second initialize finds it set again and adds no upload.
    defaults().setBool(false, CookieStorageManager::kWrittenOnceDefaultsKey);
    manager()->initialize();
    manager()->initialize();
    auto sent = uploads(1);
    EXPECT_EQ(sent.at(0), platform::Value(platform::Dictionary{{"num_bookmarks_tr", platform::Value("2")},
                                                               {"num_bookmarks_ar", platform::Value("0")},
                                                               {"num_bookmarks_al", platform::Value("1")},
                                                               {"last_search", platform::Value("0")}}));
    EXPECT_EQ(manager()->currentValueFor("num_bookmarks_ar"), "0");

    // A later recount sends the stored time of the last search, not a stand-in.
    manager()->updateWithKeyValuePairs({{"last_search", "1700000000.500000"}});
    manager()->seedBookmarkCounts();
    // The total is now three: the first recount, the search update and this recount, which is
    // therefore at index 2.
    sent = uploads(3);
    EXPECT_EQ(sent.at(2)["last_search"], platform::Value("1700000000.500000"));

    // A failed listing uploads nothing.
    listBookmarks(std::nullopt);
    manager()->seedBookmarkCounts();
    uploads(3);
}

TEST_F(CookieStorageManagerTest, RefusedUploadIsLoggedAndTheLocalValueStays) {
    service.clientStorage().setStatus(404);
    manager()->updateWithKeyValuePairs({{"num_bookmarks_ar", "4"}});
    uploads(1);
    std::lock_guard lock(logMutex);
    // One refusal gives exactly one log line. The upload itself is still recorded by the service,
    // which is why the wait above expects one.
    EXPECT_EQ(logLines, (std::vector<std::string>{"method=putClientStorage failed with response status: 404"}));
    EXPECT_EQ(manager()->currentValueFor("num_bookmarks_ar"), "4");
}
