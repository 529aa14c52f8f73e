/*
 * Drives the listening screen with a fake voice search and records the name of each picture
 * VQAskScreenMoments draws. The test changes the screen through the captured response handler or a
 * posted state, then calls watch(), which compares the screen with what was already drawn. The
 * answer is drawn by a separate call.
 */
#include "Classes/app/VQAskScreenMoments.h"
#include "QuilloSDK/QuilloListeningViewController.h"
#include "QuilloSDK/Quillonet.h"
#include "VQQuillo/QuilloDataPartialTranscript.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

// `ask --screen` draws the listening screen once it has opened, at each new transcript it shows,
// when searching starts and, when the command has it shown, with the answer; never twice for one
// moment.
TEST(VQAskScreenMomentsTest, EachMomentIsDrawnOnce) {
    platform::TestEnvironment env;
    // Animations follow the test clock, so the screen stays half open until env.advance(0.5) and
    // the first watch() after presenting draws nothing.
    platform::View::setAnimationsRunOnClock(true);
    // Filled when the screen calls startSearch. partial() calls it in place of the real search, so
    // the screen must be listening first: calling an empty std::function throws.
    QuilloListeningViewController::ResponseHandler relay;
    QuilloListeningViewController::VoiceSearch voice;
    voice.state = [] { return QuilloVoiceSearchStateReady; };
    voice.startListening = [](QuilloVoiceSearch::CompletionHandler) {};
    voice.startSearch = [&](const std::optional<platform::Dictionary>&, const std::string&,
                            QuilloListeningViewController::ResponseHandler handler) { relay = std::move(handler); };
    voice.stopSearch = [] {};
    voice.cancelSearch = [] {};
    QuilloListeningViewController::setVoiceSearchForTesting(voice);

    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();

    std::vector<std::string> drawn;
    VQAskCommand::Screen screen;
    screen.rootViewController = [root] { return root; };
    screen.draw = [&](const std::string& moment) { drawn.push_back(moment); };
    VQAskScreenMoments moments(&screen);
    EXPECT_FALSE(moments.watch());
    Quillonet::instance()->presentListeningViewControllerInViewControllerFromPoint(root, {187.5, 667}, nullptr, std::nullopt);
    moments.watch();
    EXPECT_TRUE(drawn.empty()); // still opening
    env.advance(0.5);
    moments.watch();
    auto partial = [&](const std::string& text) {
        auto transcript = std::make_shared<QuilloDataPartialTranscript>();
        transcript->setPartialTranscript(text);
        relay(std::nullopt, QuilloVoiceSearchResponseTypePartialTranscription, {transcript, std::nullopt}, std::nullopt,
              std::nullopt);
        env.drain();
        moments.watch();
    };
    partial("what");
    // The same text again adds no picture, so three partials give only "02-partial" and
    // "03-partial".
    partial("what");
    partial("what is");
    platform::NotificationCenter::defaultCenter().post(QuilloVoiceSearchStateChangeNotification, nullptr,
                                                       {{"state", platform::Value(3LL)}});
    moments.watch();
    EXPECT_FALSE(moments.drawnAnswer());
    moments.drawAnswer();
    moments.drawAnswer();
    EXPECT_TRUE(moments.drawnAnswer());
    EXPECT_EQ(drawn, (std::vector<std::string>{"01-opening", "02-partial", "03-partial", "04-searching", "05-answer"}));
    // The installed fakes refer to the local relay, so they are removed before it goes out of
    // scope.
    QuilloListeningViewController::setVoiceSearchForTesting(std::nullopt);
}
