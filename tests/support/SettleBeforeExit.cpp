#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/ThreadPark.h"

#include <gtest/gtest.h>

#if defined(VARNELLO_WITH_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Every test program keeps its pooled threads for the whole run and ends by letting the work
// its last test set off finish: a save still running as the process exits, or a pooled thread
// ending on its own in a run, left what the thread held reported as leaked by the exit's leak
// check (one run in two or three of a busy suite on two loaded cores).
class SettleBeforeExit : public ::testing::Environment {
public:
    void SetUp() override { platform::ThreadPark::holdUntilExit(); }
    void TearDown() override {
        EXPECT_TRUE(platform::TestEnvironment::settleBeforeExit(60));
#if defined(VARNELLO_WITH_ASAN)
        // The leak check runs here, with every thread quiet, rather than after the static
        // destructors, as the application itself does before it ends.
        __lsan_do_leak_check();
#endif
    }
};

[[maybe_unused]] const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new SettleBeforeExit);

} // namespace
