/*
 * Checks a counter of running network activities that shows an indicator while the count is above
 * zero. Calls to begin and end are followed by a drain of the main queue before the effect is
 * read. A short flash is tested by moving the environment's clock by hand.
 */
#include "library/VQFoundation/VQFNetworkActivityIndicator.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

class VQFNetworkActivityIndicatorTest : public ::testing::Test {
protected:
    platform::TestEnvironment env;
};

TEST_F(VQFNetworkActivityIndicatorTest, ShowsWhileCountIsAboveZeroAndNeverGoesNegative) {
    VQFNetworkActivityIndicator::beginNetworkActivity();
    VQFNetworkActivityIndicator::beginNetworkActivity();
    // Two begins and one end leave a count of 1, so the indicator must still show.
    VQFNetworkActivityIndicator::endNetworkActivity();
    env.drain();
    EXPECT_TRUE(VQFNetworkActivityIndicator::isIndicatorVisible());
    EXPECT_EQ(VQFNetworkActivityIndicator::activityCount(), 1u);

    VQFNetworkActivityIndicator::endNetworkActivity();
    env.drain();
    EXPECT_FALSE(VQFNetworkActivityIndicator::isIndicatorVisible());

    // This end has no begin to match, so the count must stay at 0.
    VQFNetworkActivityIndicator::endNetworkActivity();
    env.drain();
    EXPECT_FALSE(VQFNetworkActivityIndicator::isIndicatorVisible());
    EXPECT_EQ(VQFNetworkActivityIndicator::activityCount(), 0u);

    // One extra end must not swallow the next begin.
    VQFNetworkActivityIndicator::beginNetworkActivity();
    env.drain();
    EXPECT_TRUE(VQFNetworkActivityIndicator::isIndicatorVisible());
}

TEST_F(VQFNetworkActivityIndicatorTest, CountsOnTheMainQueueWhenCalledFromElsewhere) {
    auto worker = platform::DispatchQueue::create("test.indicator.worker");
    // sync returns after the block has run on the worker, so begin has been called by the time the
    // count is read.
    worker->sync([] { VQFNetworkActivityIndicator::beginNetworkActivity(); });
    EXPECT_EQ(VQFNetworkActivityIndicator::activityCount(), 0u); // not yet: the main queue has not run
    env.drain();
    EXPECT_EQ(VQFNetworkActivityIndicator::activityCount(), 1u);
}

TEST_F(VQFNetworkActivityIndicatorTest, FlashEndsAfterPointFifteenSeconds) {
    VQFNetworkActivityIndicator::beginAndEndNetworkActivity();
    env.drain();
    EXPECT_TRUE(VQFNetworkActivityIndicator::isIndicatorVisible());
    env.advance(0.1);
    EXPECT_TRUE(VQFNetworkActivityIndicator::isIndicatorVisible());
    // Total time is now 0.1 + 0.05 = 0.15 seconds, the moment the flash ends.
    env.advance(0.05);
    EXPECT_FALSE(VQFNetworkActivityIndicator::isIndicatorVisible());
}
