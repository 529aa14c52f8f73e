#include "platform/foundation/ThreadStorageRoot.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>

using namespace platform;

namespace {

thread_local std::string tRootHeld;

struct RootCover {
    bool coversThreadLocal = false;
    bool coversFrame = false;
};

// What the calling thread's root covers of the thread's own storage.
RootCover rootCoverHere() {
    int onTheStack = 0;
    const auto root = ThreadStorageRoot::current();
    return {root.contains(&tRootHeld), root.contains(&onTheStack)};
}

} // namespace

// The leak check can pass over a long-lived thread whose id the kernel gave out before; its
// root must still show the thread's thread-locals and the frames it waits in.
TEST(ThreadStorageRoot, TheLongLivedThreadsShowTheirThreadLocalsAndFrames) {
    TestEnvironment env;
    const std::vector<std::pair<const char*, std::function<RootCover()>>> threads = {
        {"a serial queue's thread",
         [] {
             RootCover seen;
             DispatchQueue::create("test.root")->sync([&] { seen = rootCoverHere(); });
             return seen;
         }},
        {"a run-loop thread",
         [] {
             RunLoopThread thread("test.root");
             std::promise<RootCover> seen;
             thread.runLoop().perform([&] { seen.set_value(rootCoverHere()); });
             return seen.get_future().get();
         }},
    };
    for (const auto& [name, run] : threads) {
        SCOPED_TRACE(name);
        const RootCover seen = run();
        EXPECT_TRUE(seen.coversThreadLocal);
        EXPECT_TRUE(seen.coversFrame);
    }
}

TEST(ThreadStorageRoot, ARootCoversItsThreadsStorageAndEndsWithIt) {
    RootCover during, after;
    std::thread([&] {
        {
            ThreadStorageRoot root;
            during = rootCoverHere();
        }
        after = rootCoverHere();
    }).join();
    EXPECT_TRUE(during.coversThreadLocal);
    EXPECT_TRUE(during.coversFrame);
    EXPECT_FALSE(after.coversThreadLocal);
    EXPECT_TRUE(ThreadStorageRoot::current().begin == nullptr) << "the main thread has no root";
}
