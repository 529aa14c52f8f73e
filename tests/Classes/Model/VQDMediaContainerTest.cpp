#include "Classes/Model/VQDMediaContainer.h"
#include "support/RunUntilAdvancing.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDUserAgent.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using testsupport::LoopbackServer;

namespace {

// In the order a lookup posts them: the merge happens before the lookup counts as complete.
const std::vector<std::string> kContainerNotifications = {
    kVQDMediaContainerInfoLookupWillStartNotification, kVQDMediaContainerTrackWillUpdateNotification,
    kVQDMediaContainerTrackDidUpdateNotification, kVQDMediaContainerInfoLookupDidCompleteNotification};

std::shared_ptr<PeravoTrack> shortTrack(std::optional<std::string> token = std::nullopt) {
    return PeravoTrack::initWithTrackId("42", "Short Title", "Someone", std::nullopt, std::nullopt, std::nullopt,
                                        std::move(token));
}

class VQDMediaContainerTest : public ::testing::Test {
protected:
    VQDMediaContainerTest() {
        for (const auto& name : kContainerNotifications)
            NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const Notification& n) {
                posted.push_back(n.name);
                senders.push_back(n.object);
            });
    }
    std::shared_ptr<VQDMediaContainer> containerOn(std::shared_ptr<PeravoTrack> track) {
        auto container = VQDMediaContainer::initWithItem(std::move(track));
        container->setSecureAPIHost("127.0.0.1:" + std::to_string(server.port()));
        return container;
    }
    // Waits for the lookup's answer and the merge queued after it.
    bool answered(const std::shared_ptr<VQDMediaContainer>& container) {
        return testsupport::runUntilAdvancing(
                   env, [&] { return !container->grabber(); }, PeravoGrabber::kFailureReportDelay) &&
               env.drain();
    }

    TestEnvironment env;
    LoopbackServer server;
    std::vector<std::string> posted;
    std::vector<const void*> senders;
};

TEST_F(VQDMediaContainerTest, LookupURLEncodesTokenAndStation) {
    auto track = shortTrack("a&b=c d");
    track->setStation(PeravoWebSite::initWithStationID("st 1"));
    EXPECT_EQ(VQDMediaContainer::infoLookupURLString(*track, "api.example.net"),
              "https://api.example.net:443/v2/?method=getTrack&track_id=42&search_token=a%26b%3Dc+d&station_id=st+1");
    // A server ID that would add parameters is encoded; a local service is plain HTTP on its port.
    auto hostile = PeravoTrack::initWithTrackId("1&method=x", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt);
    EXPECT_EQ(VQDMediaContainer::infoLookupURLString(*hostile, "127.0.0.1:8080"),
              "http://127.0.0.1:8080/v2/?method=getTrack&track_id=1%26method%3Dx");
}

TEST_F(VQDMediaContainerTest, LookupMergesAnswerIntoTheSameTrackAndPostsInOrder) {
    server.respond("/v2/", 200,
                   "<corvane><track track_id='42' track_name='Full Title' artist_name='Band' album_name='Record'"
                   " lyrics_url='http://l'/></corvane>",
                   "text/xml");
    auto track = shortTrack("tok");
    auto container = containerOn(track);
    int completions = 0;
    container->runWithLookupCompletionBlock(true, [&] { ++completions; });
    EXPECT_TRUE(container->isUpdating());
    ASSERT_TRUE(answered(container));

    ASSERT_EQ(server.requestCount("/v2/"), 1u);
    EXPECT_EQ(server.requests()[0].query, "method=getTrack&track_id=42&search_token=tok");
    EXPECT_EQ(posted, kContainerNotifications);
    for (auto* sender : senders) EXPECT_EQ(sender, container.get());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(container->track(), track);
    EXPECT_TRUE(track->gotMoreInfo());
    EXPECT_FALSE(container->isUpdating());
    EXPECT_EQ(container->title(), "Full Title");
    EXPECT_EQ(container->album(), "Record");

    // Still running: a second run sends nothing and drops its callback.
    container->runWithLookupCompletionBlock(true, [&] { ++completions; });
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(completions, 1);
    // After stop, a run finds the details there and completes at once.
    container->stop();
    container->runWithLookupCompletionBlock(true, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(server.requestCount("/v2/"), 1u);
}

TEST_F(VQDMediaContainerTest, AnswerWithoutTrackStillCompletes) {
    server.respond("/v2/", 200, "<corvane><artist artist_id='1' name='A'/></corvane>", "text/xml");
    auto track = shortTrack();
    auto container = containerOn(track);
    int completions = 0;
    container->runWithLookupCompletionBlock(true, [&] { ++completions; });
    ASSERT_TRUE(answered(container));
    EXPECT_EQ(posted, (std::vector<std::string>{kVQDMediaContainerInfoLookupWillStartNotification,
                                                kVQDMediaContainerInfoLookupDidCompleteNotification}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(track->gotMoreInfo());
}

TEST_F(VQDMediaContainerTest, FailedOrStoppedLookupClearsUpdatingSilently) {
    server.respond("/v2/", 500, "no");
    auto failing = containerOn(shortTrack());
    int completions = 0;
    failing->runWithLookupCompletionBlock(true, [&] { ++completions; });
    ASSERT_TRUE(answered(failing));
    EXPECT_FALSE(failing->isUpdating());
    EXPECT_EQ(posted, std::vector<std::string>{kVQDMediaContainerInfoLookupWillStartNotification});

    server.hold("/v2/");
    auto stopped = containerOn(shortTrack());
    stopped->runWithLookupCompletionBlock(true, [&] { ++completions; });
    ASSERT_TRUE(server.waitForRequests(2, "/v2/"));
    stopped->stop();
    EXPECT_FALSE(stopped->isRunning());
    EXPECT_FALSE(stopped->isUpdating());
    EXPECT_FALSE(stopped->grabber());
    server.release();
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(completions, 0);
}

TEST_F(VQDMediaContainerTest, NothingToLookUpCompletesAtOnce) {
    auto song = std::make_shared<platform::MediaItem>();
    song->persistentID = 7;
    song->title = "Library Song";
    auto library = VQDMediaContainer::initWithMediaItem(song);
    int completions = 0;
    library->run();
    library->stop();
    library->runWithLookupCompletionBlock(true, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(library->title());
    EXPECT_FALSE(library->track());

    auto detailed = shortTrack();
    detailed->setGotMoreInfo(true);
    containerOn(detailed)->runWithLookupCompletionBlock(true, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(posted.empty());

    // Told not to look up: announced and updating, the caller supplies the track.
    auto deferred = containerOn(shortTrack());
    deferred->runWithLookupCompletionBlock(false, [&] { ++completions; });
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(deferred->isUpdating());
    EXPECT_EQ(posted, std::vector<std::string>{kVQDMediaContainerInfoLookupWillStartNotification});
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(server.requestCount(), 0u);

    auto fuller =
        PeravoTrack::initWithTrackId("42", "Page Title", "Page Artist", "Page Album", std::nullopt, std::nullopt, std::nullopt);
    deferred->updateWithTrack(fuller);
    EXPECT_FALSE(deferred->isUpdating());
    EXPECT_EQ(deferred->title(), "Page Title");
    EXPECT_EQ(deferred->album(), "Page Album");
    EXPECT_FALSE(deferred->track()->gotMoreInfo());

    // Another track's details leave this one as it was.
    auto other = PeravoTrack::initWithTrackId("43", "Other Title", "Other Artist", "Other Album", std::nullopt, std::nullopt,
                                              std::nullopt);
    deferred->updateWithTrack(other);
    EXPECT_EQ(deferred->title(), "Page Title");
    EXPECT_EQ(deferred->album(), "Page Album");
    EXPECT_EQ(deferred->track()->trackId(), std::optional<std::string>("42"));
}

TEST_F(VQDMediaContainerTest, RecognitionInfoNeedsStartAndSearchId) {
    struct Case {
        double start;
        std::optional<std::string> searchId;
        bool has;
    };
    for (const auto& c :
         {Case{10, "S", true}, Case{0, "S", false}, Case{-1, "S", false}, Case{10, "", false}, Case{10, std::nullopt, false}}) {
        auto container = VQDMediaContainer::initWithTrack(shortTrack(), c.start, c.searchId);
        EXPECT_EQ(container->hasOMRInfo(), c.has) << c.start;
    }
}

} // namespace
