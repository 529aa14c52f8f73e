/*
 * Counts how often the shared restart agent runs its restart action while background tasks begin
 * and end. The fixture points that action at its own counter. The tests then show that a request
 * waits until the task count is back at zero, or runs at once when it already is.
 */
#include "Classes/net/VQDRestartAgent.h"

#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

class RestartAgentTest : public ::testing::Test {
protected:
    RestartAgentTest() {
        agent->setFullRestartActions([this] { ++restarts; });
    }

    platform::TestEnvironment env;
    std::shared_ptr<VQDRestartAgent> agent = VQDRestartAgent::sharedVQDRestartAgent();
    int restarts = 0;
};

TEST_F(RestartAgentTest, RestartWaitsForTheLastBackgroundTask) {
    agent->beginBackgroundTask();
    agent->beginBackgroundTask();
    agent->requestFullRestart();
    EXPECT_TRUE(agent->isFullRestartDeferred());
    agent->endBackgroundTask();
    EXPECT_EQ(restarts, 0);
    agent->endBackgroundTask();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(agent->isFullRestartDeferred());

    // The restart ran once: more work ending does not repeat it.
    agent->beginBackgroundTask();
    agent->endBackgroundTask();
    EXPECT_EQ(restarts, 1);
}

TEST_F(RestartAgentTest, RestartWithNoBackgroundWorkRunsAtOnce) {
    agent->requestFullRestart();
    EXPECT_EQ(restarts, 1);
}

TEST_F(RestartAgentTest, UnbalancedEndNeverLetsTheCountGoNegative) {
    // Had this stray end taken the count to -1, the next begin would only bring it to 0, and the
    // request below would run at once.
    agent->endBackgroundTask();
    EXPECT_EQ(agent->backgroundTaskCount(), 0);
    agent->beginBackgroundTask();
    agent->requestFullRestart();
    EXPECT_EQ(restarts, 0); // an earlier stray end must not have let this run early
    agent->endBackgroundTask();
    EXPECT_EQ(restarts, 1);
}
