#include "Classes/app/VQUCardPageHookup.h"
#include "Classes/app/VQUHistoryHookup.h"
#include "Classes/assistant/VQDQuilloHookup.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

// The assistant installs before the launch; the launch's own hook sets must keep its members.
TEST(AssistantHookup, TheLaunchKeepsTheAssistantsVoiceWrittenResponseAndPageCommands) {
    platform::TestEnvironment env;
    VQDQuilloHookup::install();
    VQUCardPageHookup::install();
    VQUHistoryHookup::install();
    EXPECT_TRUE(VQUHistoryHooks::current().speak);
    EXPECT_TRUE(VQUHistoryHooks::current().showWrittenResponse);
    EXPECT_TRUE(VQUHistoryHooks::current().openTextSearch); // the launch's own
    EXPECT_TRUE(VQUCardPageHooks::current().runQuilloCommands);
    EXPECT_TRUE(VQUCardPageHooks::current().latestConversationState);
    EXPECT_TRUE(VQUCardPageHooks::current().rootNavigationController);
    int done = 0;
    VQUHistoryHooks::current().speak(std::nullopt, [&done] { ++done; }); // nothing to say: at once
    EXPECT_EQ(done, 1);
}
