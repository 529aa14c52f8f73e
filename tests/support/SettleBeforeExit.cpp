#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/ThreadPark.h"

#include <gtest/gtest.h>

namespace {

// Every test program keeps its pooled threads for the whole run and ends by letting the work
// its last test set off finish and its threads settle: the exit's leak check does not see into
// a thread that is ending, so what such a thread still held read as leaked (one run in two or
// three of a busy suite on two loaded cores).
class SettleBeforeExit : public ::testing::Environment {
public:
    void SetUp() override { platform::ThreadPark::holdUntilExit(); }
    void TearDown() override { EXPECT_TRUE(platform::TestEnvironment::settleBeforeExit(60)); }
};

[[maybe_unused]] const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new SettleBeforeExit);

} // namespace
