#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Every test program ends by letting the work its last test set off finish: a save still
// running as the process exits would read as leaked to the leak check, and a pooled thread
// ending at that moment likewise.
class SettleBeforeExit : public ::testing::Environment {
public:
    void TearDown() override { EXPECT_TRUE(platform::TestEnvironment::settleBeforeExit(60)); }
};

[[maybe_unused]] const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new SettleBeforeExit);

} // namespace
