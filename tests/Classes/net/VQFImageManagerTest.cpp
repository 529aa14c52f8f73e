/*
 * Runs the image manager against a loopback HTTP server and checks what requesters are told, what
 * the data cache keeps, and how downloads are shared, queued and cancelled. Routes registered
 * through the fixture wait at a gate before they answer, so a test can hold a download in flight
 * while it adds or withdraws requests around it. Answers collect in plain vectors, filled by
 * callbacks or by delegate objects, and the test pumps the loop through env until the expected
 * ones are there. Several tests then let the queues settle and check that the manager's counts
 * have returned to zero.
 */
#include "Classes/net/VQFImageManager.h"

#include "Classes/net/VQDUserAgent.h"
#include "Classes/net/VQDataCache.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace platform;
using testsupport::LoopbackServer;

namespace {

// Needs the file to exist under the source directory set at build time, as the read result is
// dereferenced directly.
Data imageFixture(const std::string& name) {
    return *FileManager::contentsOfFile(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/images/" + name);
}
std::string imageBodyText(const Data& d) { return std::string(d.begin(), d.end()); }

// Server routes that wait until the test opens them, one path at a time.
class Gates {
public:
    // Blocks the server's handler, not the test. The predicate is tested before sleeping, so a
    // gate opened ahead of the request lets it straight through, and an opened path stays open for
    // later requests.
    void wait(const std::string& path) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return all_ || open_.contains(path); });
    }
    void open(const std::string& path) {
        std::lock_guard lock(mutex_);
        open_.insert(path);
        // All waiters share one condition variable but wait for different paths; waking a single
        // one could pick a handler whose gate is still shut.
        changed_.notify_all();
    }
    void openAll() {
        std::lock_guard lock(mutex_);
        // A flag rather than a list of paths, so that routes first asked for after this call pass
        // as well.
        all_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> open_;
    bool all_ = false;
};

// One delivery as a requester saw it, with the thread it came on. A default one has neither image
// nor error, which is what fetch returns when nothing arrived.
struct Answer {
    std::shared_ptr<const Image> image;
    std::optional<Error> error;
    std::string url;
    bool cached = false;
    bool onMain = false;
};

// An owner that answers the protocol; optionally without the failure method's own body.
class Viewer : public VQFImageManagerDelegate {
public:
    // Overrides the success method and leaves the failure method to the protocol's default, so a
    // failed download adds nothing to answers.
    void imageManagerDidDownloadImage(VQFImageManager&, std::shared_ptr<const Image> image, const std::string& url,
                                      bool cached) override {
        answers.push_back({image, std::nullopt, url, cached, RunLoop::isMainThread()});
    }
    std::vector<Answer> answers;
};
class CarefulViewer : public Viewer {
public:
    // Failures go into the same vector as successes, with a null image, so its size counts both
    // outcomes.
    void imageManagerDidFailToDownloadImageFromURL(VQFImageManager&, const std::string& url, const Error& error) override {
        answers.push_back({nullptr, error, url, false, RunLoop::isMainThread()});
    }
};

// Owners that compare equal and hash alike: still two requesters.
struct Twin {
    // Makes any two instances equal, so owners told apart by value would merge into one; their
    // addresses still differ.
    bool operator==(const Twin&) const { return true; }
};

class VQFImageManagerTest : public ::testing::Test {
protected:
    // The gates open first: a handler still blocked would keep its download unfinished while the
    // queues are drained. The host mapping is cleared because the network thread is shared and
    // would carry it into the next test.
    void TearDown() override {
        gates.openAll();
        NetworkThread::shared().setConnectToForTesting({});
        env.drain();
    }

    std::shared_ptr<VQFImageManager> manager() { return VQFImageManager::instance(); }

    // The handler runs long after this call returns, so it captures copies of the path, body and
    // headers; the gates are reached through the fixture. Tests count on the server having
    // recorded a request while its handler still waits here, which is how they know that a
    // download is running.
    void serve(const std::string& path, const Data& body, int status = 200,
               std::vector<std::pair<std::string, std::string>> headers = {}) {
        server.handle(path, [=, this](const LoopbackServer::Request&) {
            gates.wait(path);
            LoopbackServer::Response r;
            r.status = status;
            r.body = imageBodyText(body);
            // The type is the same for every route, including the JPEG and the text body, so it
            // gives no hint of what the bytes really are.
            r.contentType = "image/png";
            r.headers = headers;
            return r;
        });
    }
    void serveOpen(const std::string& path, const Data& body, int status = 200,
                   std::vector<std::pair<std::string, std::string>> headers = {}) {
        // Opening before the route exists is fine, since Gates remembers the path.
        gates.open(path);
        serve(path, body, status, std::move(headers));
    }

    // Captures the fixture and appends without a lock, so it suits requests answered on the main
    // thread; a test that names another queue brings its own callback and mutex.
    VQFImageManager::Callback collect() {
        return
            [this](std::shared_ptr<const Image> image, const std::optional<Error>& error, const std::string& url, bool cached) {
                answers.push_back({image, error, url, cached, RunLoop::isMainThread()});
            };
    }
    // The count is the total since the test began, not since the last call. Using >= lets a
    // surplus answer end the wait, so that the test's own checks can report it.
    bool answered(std::size_t count) {
        return env.runUntil([&] { return answers.size() >= count; });
    }
    // Every queue idle and the main loop run: nothing more is on its way.
    void settle() {
        env.drain();
        // A synchronous empty block returns after the block that was running on this queue has
        // finished; the second drain then handles whatever that block passed on.
        manager()->synchronisationQueue()->syncHigh([] {});
        env.drain();
    }
    // Makes one request and waits for its answer. The size beforehand is the index the new answer
    // will take, so no other collected request may be outstanding. With two answers present it
    // waits for three and returns answers[2]. On a timeout the expectation fails and an empty
    // Answer comes back instead of an out-of-range read.
    Answer fetch(const std::string& url) {
        std::size_t before = answers.size();
        manager()->addRequestForURL(url, collect());
        EXPECT_TRUE(answered(before + 1));
        return answers.size() > before ? answers[before] : Answer{};
    }

    TestEnvironment env;
    LoopbackServer server;
    Gates gates;
    std::vector<Answer> answers;
};

} // namespace

// The two fixtures differ in width, 4 and 8 pixels, so a mixed-up image would show. The request
// count then proves that the second answer for the PNG came without another download.
TEST_F(VQFImageManagerTest, DownloadsOnceThenAnswersFromTheCache) {
    serveOpen("/art.png", imageFixture("red-4x3.png"));
    serveOpen("/art.jpg", imageFixture("blue-8x6.jpg"));
    Answer first = fetch(server.url("/art.png"));
    ASSERT_TRUE(first.image);
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.image->pixelWidth(), 4);
    EXPECT_EQ(first.image->scale(), 1);
    EXPECT_FALSE(first.cached);
    EXPECT_TRUE(first.onMain);
    EXPECT_EQ(first.url, server.url("/art.png"));
    EXPECT_EQ(fetch(server.url("/art.jpg")).image->pixelWidth(), 8);

    Answer again = fetch(server.url("/art.png"));
    ASSERT_TRUE(again.image);
    EXPECT_TRUE(again.cached);
    EXPECT_EQ(server.requestCount("/art.png"), 1u);
    // The body went to a file of the data cache, named for the URL.
    EXPECT_EQ(VQDataCache::instance()->dataForURL(server.url("/art.png")), imageFixture("red-4x3.png"));

    // A synchronous look-up that hits answers before the call returns, on this thread.
    bool called = false;
    // Passed to show that a hit does not hop to the given queue: the callback has to find itself
    // on the main thread, where the call was made.
    auto elsewhere = DispatchQueue::create("elsewhere");
    manager()->addSynchronousRequestForURL(
        server.url("/art.jpg"),
        [&](std::shared_ptr<const Image> image, const std::optional<Error>&, const std::string&, bool cached) {
            called = image && cached && RunLoop::isMainThread();
        },
        elsewhere);
    // Read before the loop is pumped again, so an answer merely posted for later would leave this
    // false.
    EXPECT_TRUE(called);
    settle();
    EXPECT_EQ(manager()->downloadCount(), 0u);
    EXPECT_EQ(manager()->registeredOwnerCount(), 0u);
}

TEST_F(VQFImageManagerTest, EveryRequesterOfAURLSharesOneDownload) {
    serve("/shared.png", imageFixture("red-4x3.png"));
    auto queue = DispatchQueue::create("requester queue");
    std::mutex mutex;
    // Guarded by the mutex, because this callback runs on the requester's queue while the test
    // reads on the main thread.
    std::vector<bool> onQueue;
    std::shared_ptr<const Image> queued;
    manager()->addRequestForURL(server.url("/shared.png"), collect());
    manager()->addRequestForURL(
        server.url("/shared.png"),
        [&](std::shared_ptr<const Image> image, const std::optional<Error>&, const std::string&, bool) {
            std::lock_guard lock(mutex);
            queued = image;
            onQueue.push_back(queue->isCurrent());
        },
        queue);
    // The gate stays shut until both requests have been made, so neither can be answered before
    // the other is asked.
    ASSERT_TRUE(server.waitForRequests(1, "/shared.png"));
    gates.open("/shared.png");
    // Counts the collected requester alone; settle then brings in the one answered on its own
    // queue.
    ASSERT_TRUE(answered(1));
    settle();
    std::lock_guard lock(mutex);
    // One element means one answer, and its value says that it came on the queue the requester
    // chose.
    EXPECT_EQ(onQueue, std::vector<bool>{true});
    // Compares pointers: both requesters receive the same image object, not two decoded copies.
    EXPECT_EQ(queued, answers[0].image);
    EXPECT_EQ(server.requestCount("/shared.png"), 1u);
}

// Covers a refused status, an unusable body, a failed connection and a malformed URL. Each must
// end in exactly the same kind of answer: an error, no image, and not marked as cached.
TEST_F(VQFImageManagerTest, FailuresReachTheRequestersAsErrors) {
    struct Case {
        const char* path;
        int status;
        Data body;
        const char* domain;
        long code;
        const char* description; // empty: not checked
    };
    // A status other than 200 gives the "HTTP" domain with the status as its code, even for 203
    // with a perfectly good image as its body. With status 200 and a body that is empty or cannot
    // be decoded, the error is in the URL domain instead.
    const Case cases[] = {
        {"/no-content", 204, {}, "HTTP", 204, ""},
        {"/not-modified", 304, {}, "HTTP", 304, ""},
        {"/missing", 404, Data{'n', 'o'}, "HTTP", 404, "not found"},
        {"/other-2xx", 203, imageFixture("red-4x3.png"), "HTTP", 203, ""},
        {"/empty", 200, {}, URLError::kDomain, -1014, "Empty response body"},
        {"/garbage", 200, Data{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, URLError::kDomain, -1016,
         "Invalid response body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        serveOpen(c.path, c.body, c.status);
        Answer answer = fetch(server.url(c.path));
        ASSERT_TRUE(answer.error);
        EXPECT_FALSE(answer.image);
        EXPECT_FALSE(answer.cached);
        EXPECT_EQ(answer.error->domain, c.domain);
        EXPECT_EQ(answer.error->code, c.code);
        if (*c.description) {
            EXPECT_EQ(answer.error->localizedDescription(), c.description);
        }
    }
    settle();
    // An undecodable body leaves no cache entry: asking again downloads again.
    EXPECT_EQ(VQDataCache::instance()->dataForURL(server.url("/garbage")), std::nullopt);
    EXPECT_TRUE(fetch(server.url("/garbage")).error);
    // One request from the loop above and one from the repeat; a count of 1 would mean that the
    // failure had been remembered.
    EXPECT_EQ(server.requestCount("/garbage"), 2u);

    testsupport::RefusingPort refusing;
    Answer refused = fetch(refusing.url("/x.png"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain, URLError::kDomain);

    // A string that cannot be requested still gets its answer through the callback, so callers
    // need no separate check for it.
    Answer bad = fetch("not a url");
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->code, URLError::BadURL);
    settle();
    // Failed downloads must leave the tables too, or they would go on occupying running slots.
    EXPECT_EQ(manager()->downloadCount(), 0u);
    EXPECT_EQ(manager()->activeTaskCount(), 0u);
}

TEST_F(VQFImageManagerTest, AConnectionClosedUnansweredReachesTheRequesterAsAnError) {
    testsupport::ClosingServer closing;
    Answer answer = fetch(closing.url("/image.png"));
    EXPECT_FALSE(answer.image);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->domain, URLError::kDomain);
    EXPECT_EQ(answer.error->code, URLError::NetworkConnectionLost);
}

// Three entries are filed with a future date, an unreadable date and no date, and the clock is
// then moved to see which of them still answer.
TEST_F(VQFImageManagerTest, ExpiresDecidesHowLongTheCacheAnswers) {
    const std::string later = vqf_httpDateFormatter()->stringFromDate(Date::now().addingTimeInterval(3600));
    serveOpen("/fresh.png", imageFixture("red-4x3.png"), 200, {{"Expires", later}});
    serveOpen("/bad-date.png", imageFixture("red-4x3.png"), 200, {{"Expires", "tomorrow-ish"}});
    serveOpen("/no-expiry.png", imageFixture("red-4x3.png"));
    for (const char* path : {"/fresh.png", "/bad-date.png", "/no-expiry.png"}) {
        SCOPED_TRACE(path);
        Answer first = fetch(server.url(path));
        ASSERT_TRUE(first.image); // delivered now whatever the date
    }
    // One second is enough to outlive an entry whose date could not be read. The dated one has
    // about 3599 seconds left, and the undated one has no end to reach.
    env.clock().advance(1);
    EXPECT_TRUE(fetch(server.url("/fresh.png")).cached);
    EXPECT_FALSE(fetch(server.url("/bad-date.png")).cached);
    EXPECT_TRUE(fetch(server.url("/no-expiry.png")).cached);
    EXPECT_EQ(server.requestCount("/bad-date.png"), 2u);

    // The clock is now 3601 seconds past the start, just beyond the 3600 given in the header.
    env.clock().advance(3600);
    EXPECT_FALSE(fetch(server.url("/fresh.png")).cached);
}

// Fills the three slots one at a time, queues two more, and then reads the waiting list, which
// runs from the next to start to the last.
TEST_F(VQFImageManagerTest, AtMostThreeRunAndTheNewestWaitingStartsNext) {
    for (const char* path : {"/a", "/b", "/c", "/d", "/e"}) serve(path, imageFixture("red-4x3.png"));
    std::size_t seen = 0;
    for (const char* path : {"/a", "/b", "/c"}) {
        manager()->addRequestForURL(server.url(path), collect());
        // The total must rise with every turn, so each download has reached the server before the
        // next request is made.
        ASSERT_TRUE(server.waitForRequests(++seen));
    }
    // Each waits to be queued before the next is made: a request looks in the data cache first,
    // on a concurrent queue, so two made at once may reach the queue in either order.
    std::size_t waiting = 0;
    for (const char* path : {"/d", "/e"}) {
        manager()->addRequestForURL(server.url(path), collect());
        ASSERT_TRUE(env.runUntil([&] { return manager()->pendingURLs().size() == waiting + 1; }));
        ++waiting;
    }
    // "/e" was asked for last and so stands first.
    EXPECT_EQ(manager()->pendingURLs(), (std::vector<std::string>{server.url("/e"), server.url("/d")}));
    EXPECT_EQ(manager()->activeTaskCount(), 3u);

    manager()->addRequestForURL(server.url("/d"), collect()); // asked again: served next
    // The repeat moves "/d" to the front without adding a second entry, so the list still holds
    // two URLs. It cannot run empty here, because all three slots are held by shut gates.
    ASSERT_TRUE(env.runUntil([&] { return manager()->pendingURLs().front() == server.url("/d"); }));
    EXPECT_EQ(manager()->pendingURLs().size(), 2u);

    // Frees exactly one slot, so the fourth request the server sees shows which waiting URL was
    // chosen.
    gates.open("/a");
    ASSERT_TRUE(server.waitForRequests(4));
    EXPECT_EQ(server.requests().back().path, "/d");
    EXPECT_EQ(manager()->pendingURLs(), std::vector<std::string>{server.url("/e")});
    EXPECT_EQ(server.requestCount("/e"), 0u);

    gates.openAll();
    // Six requests were made for five URLs: "/d" has two requesters and one download.
    ASSERT_TRUE(answered(6));
    EXPECT_EQ(server.requestCount(), 5u);
}

// One removal may cancel every running download: each freed slot takes a waiting one at once,
// with no answer needed to start them (a cancelled download gives none).
TEST_F(VQFImageManagerTest, CancellingRunningDownloadsStartsAsManyWaitingOnes) {
    for (const char* path : {"/a1", "/a2", "/a3", "/s1", "/s2", "/s3"}) serve(path, imageFixture("red-4x3.png"));
    auto leaver = std::make_shared<Viewer>();
    auto stayer = std::make_shared<Viewer>();
    std::size_t seen = 0;
    for (const char* path : {"/a1", "/a2", "/a3"}) {
        manager()->addRequestForURL(server.url(path), leaver);
        ASSERT_TRUE(server.waitForRequests(++seen));
    }
    // All slots are taken by the leaver's downloads, so these three have to wait.
    for (const char* path : {"/s1", "/s2", "/s3"}) manager()->addRequestForURL(server.url(path), stayer);
    ASSERT_TRUE(env.runUntil([&] { return manager()->pendingURLs().size() == 3; }));

    // With no URL given, the removal covers all of this target's requests; the last argument asks
    // for running downloads to be cancelled too.
    manager()->removeRequestsForTarget(leaver, std::nullopt, true);
    // All three waiting ones are asked for while every gate is still shut.
    ASSERT_TRUE(server.waitForRequests(6));
    EXPECT_TRUE(manager()->pendingURLs().empty());
    gates.openAll();
    ASSERT_TRUE(env.runUntil([&] { return stayer->answers.size() == 3; }));
    settle();
    EXPECT_TRUE(leaver->answers.empty());
    // Withdrawn requests must leave this count as well as answered ones: three went each way.
    EXPECT_EQ(manager()->unansweredRequestCount(), 0u);
}

TEST_F(VQFImageManagerTest, OnlyStaticContentHostsGetTheUserAgent) {
    serveOpen("/ua.png", imageFixture("red-4x3.png"));
    // Sends connections for the static host to the loopback server, so that a URL with the real
    // host name can be fetched locally.
    NetworkThread::shared().setConnectToForTesting(
        {std::string("static.varnello.com:80:127.0.0.1:") + std::to_string(server.port())});
    // The capitals check that the host is matched without regard to case.
    ASSERT_TRUE(fetch("http://STATIC.varnello.com/ua.png").image);
    // The same server and path under the loopback address: only the host in the URL differs, and
    // with it the cache entry.
    ASSERT_TRUE(fetch(server.url("/ua.png")).image);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The server trims the value's trailing space.
    std::string agent = VQDUserAgent::sharedVQDUserAgent().userAgentString();
    // Cuts after the last character that is not a space: for "ab " that is index 1, so the erase
    // starts at 2. With nothing but spaces, npos + 1 wraps to 0 and the string becomes empty,
    // which the next assertion catches.
    agent.erase(agent.find_last_not_of(' ') + 1);
    ASSERT_FALSE(agent.empty());
    EXPECT_EQ(requests[0].headers["user-agent"], agent);
    EXPECT_NE(requests[1].headers["user-agent"], agent);
}

TEST_F(VQFImageManagerTest, OwnersHearThroughTheProtocolWhileTheyLive) {
    serveOpen("/ok.png", imageFixture("red-4x3.png"));
    serveOpen("/broken.png", {}, 500);
    auto viewer = std::make_shared<Viewer>();
    auto careful = std::make_shared<CarefulViewer>();
    for (const char* path : {"/ok.png", "/broken.png"}) {
        manager()->addRequestForURL(server.url(path), viewer);
        manager()->addRequestForURL(server.url(path), careful);
    }
    // Two URLs and two owners make four requests but three deliveries, since the plain viewer has
    // no body for the failure.
    ASSERT_TRUE(env.runUntil([&] { return viewer->answers.size() == 1 && careful->answers.size() == 2; }));
    settle();
    EXPECT_EQ(viewer->answers.size(), 1u); // no failure method: hears nothing of the failure
    EXPECT_TRUE(viewer->answers[0].image);
    EXPECT_TRUE(viewer->answers[0].onMain);
    std::set<long> codes;
    // A success is entered as 0, so the set {0, 500} shows one answer of each kind in whichever
    // order they came.
    for (const Answer& a : careful->answers) codes.insert(a.error ? a.error->code : 0);
    EXPECT_EQ(codes, (std::set<long>{0, 500}));

    // An owner gone before the answer is skipped; a callback is answered even if its owner went.
    serve("/late.png", imageFixture("red-4x3.png"));
    auto mortal = std::make_shared<Viewer>();
    auto mortalOwner = std::make_shared<int>(1);
    manager()->addRequestForURL(server.url("/late.png"), mortal);
    manager()->addRequestForURL(server.url("/late.png"), mortalOwner, collect());
    ASSERT_TRUE(server.waitForRequests(1, "/late.png"));
    // Watches the viewer without keeping it alive. If the manager held a strong reference for the
    // request, this would not have expired at the end.
    std::weak_ptr<Viewer> gone = mortal;
    // Both owners go while the gate is shut, so the download is certain to outlive them.
    mortal.reset();
    mortalOwner.reset();
    gates.open("/late.png");
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(answers[0].image);
    EXPECT_TRUE(gone.expired());
    settle();
    // Entries of owners that died must be cleared as well, not just those of owners that were
    // removed.
    EXPECT_EQ(manager()->registeredOwnerCount(), 0u);
}

TEST_F(VQFImageManagerTest, RemovingAnOwnersRequests) {
    serve("/running.png", imageFixture("red-4x3.png"));
    serve("/alone.png", imageFixture("red-4x3.png"));
    serve("/c1", imageFixture("red-4x3.png"));
    serve("/c2", imageFixture("red-4x3.png"));
    auto leaver = std::make_shared<Viewer>();
    auto stayer = std::make_shared<Viewer>();

    // Without cancel a running download goes on and feeds only the others.
    manager()->addRequestForURL(server.url("/running.png"), leaver);
    manager()->addRequestForURL(server.url("/running.png"), stayer);
    ASSERT_TRUE(server.waitForRequests(1, "/running.png"));
    // With cancel, a running download wanted by nobody else stops and nobody is told.
    manager()->addRequestForURL(server.url("/alone.png"), leaver);
    ASSERT_TRUE(server.waitForRequests(1, "/alone.png"));
    // A pending download with no other requester is dropped before it starts.
    manager()->addRequestForURL(server.url("/c1"), stayer);
    ASSERT_TRUE(server.waitForRequests(1, "/c1"));
    // "/running.png", "/alone.png" and "/c1" hold the three slots, so this one stays pending.
    manager()->addRequestForURL(server.url("/c2"), leaver);
    ASSERT_TRUE(env.runUntil([&] { return manager()->pendingURLs().size() == 1; }));

    // The order matters: this removal names one URL and does not cancel, then the next one takes
    // whatever the leaver still has, with cancel. "/running.png" keeps going because the stayer
    // still wants it.
    manager()->removeRequestsForOwner(leaver, server.url("/running.png"));
    manager()->removeRequestsForTarget(leaver, std::nullopt, true);
    settle();
    EXPECT_EQ(manager()->pendingURLs(), std::vector<std::string>{});
    EXPECT_EQ(manager()->activeTaskCount(), 2u); // "/running.png" and "/c1"
    gates.openAll();
    ASSERT_TRUE(env.runUntil([&] { return stayer->answers.size() == 2; }));
    settle();
    EXPECT_TRUE(leaver->answers.empty());
    // Dropped while waiting, it must not start later either, even though slots have become free
    // since.
    EXPECT_EQ(server.requestCount("/c2"), 0u);
    EXPECT_EQ(manager()->downloadCount(), 0u);
    EXPECT_EQ(manager()->registeredOwnerCount(), 0u);
}

TEST_F(VQFImageManagerTest, DetachingOneOwnerLeavesAnEqualOneAlone) {
    serve("/twins.png", imageFixture("red-4x3.png"));
    auto first = std::make_shared<Twin>(), second = std::make_shared<Twin>();
    ASSERT_TRUE(*first == *second);
    int firstHeard = 0, secondHeard = 0;
    // Builds a callback that adds to the given counter when an image arrives; the counter must
    // outlive the request, as it is captured by reference.
    auto count = [](int& n) {
        return [&n](std::shared_ptr<const Image> image, const std::optional<Error>&, const std::string&, bool) {
            n += image ? 1 : 0;
        };
    };
    manager()->addRequestForURL(server.url("/twins.png"), first, count(firstHeard));
    manager()->addRequestForURL(server.url("/twins.png"), second, count(secondHeard));
    ASSERT_TRUE(server.waitForRequests(1));
    // Both owners have to be registered before one is removed, or there would be no equal
    // neighbour for the removal to hit by mistake.
    ASSERT_TRUE(env.runUntil([&] { return manager()->registeredOwnerCount() == 2; }));
    manager()->removeOwner(first);
    gates.openAll();
    // Waits for the owner that should hear; settle then gives a wrong call to the other one time
    // to show up.
    ASSERT_TRUE(env.runUntil([&] { return secondHeard == 1; }));
    settle();
    EXPECT_EQ(firstHeard, 0);
    EXPECT_EQ(secondHeard, 1);
}

// What waits for every image to be on screen counts requests, not the download tables: those are
// empty while a request is still in the cache lookup and again while its answer travels.
TEST_F(VQFImageManagerTest, ARequestIsUnansweredFromItsMakingToItsDelivery) {
    serve("/slow.png", imageFixture("red-4x3.png"));
    serveOpen("/quick.png", imageFixture("red-4x3.png"));
    manager()->addRequestForURL(server.url("/slow.png"), collect());
    // Read straight after the call with no loop run between, so the request must be counted before
    // the method returns.
    EXPECT_EQ(manager()->unansweredRequestCount(), 1u);

    std::size_t countInCallback = 0;
    manager()->addRequestForURL(server.url("/quick.png"),
                                [&](std::shared_ptr<const Image>, const std::optional<Error>&, const std::string&, bool) {
                                    countInCallback = manager()->unansweredRequestCount();
                                });
    // The counter starts at 0 and the request being answered still counts during its callback, so
    // any value above 0 means that the callback has run.
    ASSERT_TRUE(env.runUntil([&] { return countInCallback > 0; }));
    // The slow request and this one, which counts until its callback is over.
    EXPECT_EQ(countInCallback, 2u);
    settle();
    EXPECT_EQ(manager()->unansweredRequestCount(), 1u);

    // A withdrawn request is answered by nobody and counts no longer.
    auto leaver = std::make_shared<Viewer>();
    manager()->addRequestForURL(server.url("/slow.png"), leaver);
    // Its cache lookup done, the request has joined the download.
    ASSERT_TRUE(env.runUntil([&] { return manager()->registeredOwnerCount() == 1; }));
    // Asks for cancelling, yet the download carries on because the first requester of "/slow.png"
    // still waits for it.
    manager()->removeRequestsForTarget(leaver, std::nullopt, true);
    gates.open("/slow.png");
    ASSERT_TRUE(answered(1));
    settle();
    EXPECT_EQ(manager()->unansweredRequestCount(), 0u);
    EXPECT_TRUE(leaver->answers.empty());
}

// Holds the data cache's queue from inside one of its own blocks until released.
class CacheQueueHold {
public:
    // Blocks the cache's queue by not returning from the load callback, so work added afterwards
    // lines up behind it. The constructor does not wait for that to happen; waitHeld does.
    explicit CacheQueueHold(const std::string& name) {
        VQDataCache::instance()->loadDataForURL("http://127.0.0.1:1/" + name, [this](std::optional<Data>) {
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            // Waiting gives up the mutex, which is what lets waitHeld and release take it while
            // the queue stands still.
            changed_.wait(lock, [this] { return released_; });
        });
    }
    // Lets the queue go on even when a failed assertion leaves the test early; a second release
    // changes nothing.
    ~CacheQueueHold() { release(); }
    void waitHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

// A download cancelled once its body arrived is removed again when the body has been filed; a
// new download of the same URL, made in between for another requester, must outlive that.
TEST_F(VQFImageManagerTest, ADownloadCancelledWhileFilingLeavesTheNextDownloadOfItsURL) {
    const Data body = imageFixture("red-4x3.png");
    std::atomic<int> served{0};
    server.handle("/x.png", [&, body](const LoopbackServer::Request&) {
        // Numbers the gates by request, "/x.png#1" and then "/x.png#2", so that two downloads of
        // one URL can be let go separately.
        gates.wait("/x.png#" + std::to_string(++served));
        LoopbackServer::Response r;
        r.body = imageBodyText(body);
        r.contentType = "image/png";
        return r;
    });
    const std::string url = server.url("/x.png");
    auto leaver = std::make_shared<Viewer>();
    auto stayer = std::make_shared<Viewer>();
    manager()->addRequestForURL(url, leaver);
    ASSERT_TRUE(server.waitForRequests(1));

    // The cache's queue, in order: the stayer's look-up, then the filing of the first body.
    CacheQueueHold beforeLookup("hold-1");
    // The first hold must be in place before the stayer asks, otherwise its look-up could run at
    // once and join the first download.
    beforeLookup.waitHeld();
    manager()->addRequestForURL(url, stayer);
    // Takes its place behind the look-up, so releasing the first hold lets the look-up run and
    // then stops the queue again before the filing.
    CacheQueueHold beforeFiling("hold-2");
    gates.open("/x.png#1");
    // The body has arrived and its network task is over, but the filing is stuck behind the holds:
    // this is the stretch in which the cancel has to fall.
    ASSERT_TRUE(env.runUntil([&] { return manager()->activeTaskCount() == 0; }));
    manager()->removeRequestsForTarget(leaver, std::nullopt, true);
    EXPECT_EQ(manager()->downloadCount(), 0u);

    beforeLookup.release(); // the look-up misses: a second download starts
    ASSERT_TRUE(server.waitForRequests(2));
    beforeFiling.release(); // the first download's filing ends and removes it once more
    ASSERT_TRUE(env.runUntil([&] { return VQDataCache::instance()->dataForURL(url).has_value(); }));
    std::atomic<bool> removed{false};
    // Goes in at the low level, behind the blocks already queued there, so the flag turns true
    // after they have run.
    manager()->synchronisationQueue()->async([&removed] { removed = true; }); // after that removal
    ASSERT_TRUE(env.runUntil([&] { return removed.load(); }));
    // The second download is still listed. A removal that went by URL alone would have taken it
    // too and left 0.
    EXPECT_EQ(manager()->downloadCount(), 1u);
    gates.open("/x.png#2");
    ASSERT_TRUE(env.runUntil([&] { return stayer->answers.size() == 1; }));
    EXPECT_TRUE(stayer->answers[0].image);
    settle();
    EXPECT_TRUE(leaver->answers.empty());
    EXPECT_EQ(manager()->unansweredRequestCount(), 0u);
}
