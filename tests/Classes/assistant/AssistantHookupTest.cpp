/*
 * Installs the assistant's hooks in a fresh environment and then calls them through the hook sets
 * that the screens use, comparing the results with the voice manager's own state. The first test
 * adds the launch's hook sets on top and checks that members from both are present.
 */
#include "Classes/app/VQUCardPageHookup.h"
#include "Classes/app/VQUHistoryHookup.h"
#include "Classes/assistant/AssistantInstaller.h"
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/history/VQUHistoryHooks.h"
#include "Classes/pages/VQUInfoScreenHooks.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

// The assistant installs before the launch; the launch's own hook sets must keep its members.
TEST(AssistantHookup, TheLaunchKeepsTheAssistantsVoiceWrittenResponseAndPageCommands) {
    platform::TestEnvironment env;
    AssistantInstaller::install();
    // These two run after the assistant's install on purpose: a launch install that replaced a
    // whole hook set, instead of filling in its own members, would leave speak or
    // runQuilloCommands empty below.
    VQUCardPageHookup::install();
    VQUHistoryHookup::install();
    EXPECT_TRUE(VQUHistoryHooks::current().speak);
    EXPECT_TRUE(VQUHistoryHooks::current().showWrittenResponse);
    EXPECT_TRUE(VQUHistoryHooks::current().openTextSearch); // the launch's own
    EXPECT_TRUE(VQUCardPageHooks::current().runQuilloCommands);
    EXPECT_TRUE(VQUCardPageHooks::current().latestConversationState);
    EXPECT_TRUE(VQUCardPageHooks::current().rootNavigationController);
    int done = 0;
    // The count is checked straight away with no draining of the environment, so the completion
    // must run inside the call.
    VQUHistoryHooks::current().speak(std::nullopt, [&done] { ++done; }); // nothing to say: at once
    EXPECT_EQ(done, 1);
}

// The settings' voice-assistant section and the results screen reach the voice manager.
TEST(AssistantHookup, SettingsAndResultsScreenReachTheVoiceManager) {
    platform::TestEnvironment env;
    AssistantInstaller::install();
    auto manager = VQDQuilloManager::sharedInstance();
    const auto& settings = PreferencesSettingsHooks::current();
    // An ASSERT, so the test stops here and does not go on to call an empty hook.
    ASSERT_TRUE(settings.quilloEnabledByServer && settings.spokenResponseEnabled && settings.setSpokenResponseEnabled);
    manager->setQuilloEnabledByServer(false);
    EXPECT_FALSE(settings.quilloEnabledByServer());
    manager->setQuilloEnabledByServer(true);
    EXPECT_TRUE(settings.quilloEnabledByServer());
    // Written through the hook and read from the manager, then the reverse of the server flag
    // above, which is set on the manager and read through the hook. Both values are also switched
    // each way, so a hook with a fixed answer would fail.
    settings.setSpokenResponseEnabled(false);
    EXPECT_FALSE(manager->spokenResponseEnabled());
    settings.setSpokenResponseEnabled(true);
    EXPECT_TRUE(settings.spokenResponseEnabled());
    EXPECT_TRUE(settings.makeQuillonetHelpPage);

    // The flag of a search the assistant started is taken once.
    const auto& results = VQUInfoScreenHooks::current();
    ASSERT_TRUE(results.takeAssistantInitiatedMusicSearch && results.runSpokenAssistantCommand);
    VQDQuilloManager::setQuilloInitiatedMusicSearch(true);
    EXPECT_TRUE(results.takeAssistantInitiatedMusicSearch());
    EXPECT_FALSE(results.takeAssistantInitiatedMusicSearch());
    // The second take already returned false; this shows that the manager's own flag was cleared,
    // not just the hook's view of it.
    EXPECT_FALSE(VQDQuilloManager::quilloInitiatedMusicSearch());
}
