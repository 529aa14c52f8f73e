/*
 * Feeds prepared recognition answers to the search result handler and watches what a fake second
 * network is asked to post. SetUp starts the share service and installs the social hookup before
 * it swaps in the fake with auto-share on. An answer with one track must lead to a post carrying
 * the service's link, and an answer with several tracks to none.
 */
#include "Classes/Model/PeravoQuery.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/recognition/FreshSearchHistory.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/social/SocialInstaller.h"
#include "Classes/social/VQSocialShareManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ShareService.h"
#include "support/SocialFakes.h"
#include "support/TextBytes.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

namespace {

// The launch's hookup makes a recognition that names one track share it to the second network
// when its auto-share is on.
class AutoshareAfterRecognitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = testsupport::startShareService();
        SocialInstaller::install();
        // The targets are read after the install, changed in one field and put back, so the other
        // networks keep what they had.
        auto targets = VQSocialNetworkManager::targets();
        targets.secondNetwork = [this] { return second_; };
        VQSocialNetworkManager::installTargets(targets);
        second_->setAutoshareEnabled(true);
    }
    void recognise(const char* fixture) {
        auto answer = service::ResultFixtures().recognitionAnswer(fixture);
        ASSERT_TRUE(answer);
        auto handler = VQSearchResultHandler::initWithAnswer(testsupport::bytes(*answer));
        handler->setCurrentQuery(PeravoQuery::initWithDate(platform::Date(800000000)));
        handler->setHistoryDelay(0);
        handler->run();
        // This waits only for the recognition's own outcome, a list or a server message. The share
        // may follow later, so the tests wait for it themselves.
        env_.runUntil([&] { return handler->itemList() || handler->serverMessage(); });
    }

    platform::TestEnvironment env_;
    FreshSearchHistory history_;
    std::unique_ptr<service::VarnelloService> service_;
    std::shared_ptr<testsupport::FakeSocialNetwork> second_ = std::make_shared<testsupport::FakeSocialNetwork>(2);
};

TEST_F(AutoshareAfterRecognitionTest, OneTrackIsSharedSeveralAreNot) {
    recognise("several-tracks");
    // An unwanted post would come through queued work, so that work is run before the list is
    // found empty.
    env_.drain();
    EXPECT_TRUE(second_->posted.empty());
    recognise("one-track");
    ASSERT_TRUE(env_.runUntil([&] { return !second_->posted.empty(); }));
    EXPECT_EQ(second_->posted[0].valueForKey("url", "twitter"), "https://share.varnello.example/track/200001?via=tw");
    // The count covers both recognitions: the one with several tracks did not even ask the service
    // for share texts.
    ASSERT_EQ(service_->sharing().shareMessageQueries().size(), 1u);
}

} // namespace
