/*
 * Drives the share manager from a request to its visible result: the share texts are fetched from
 * a local service, the scripted network receives the post, and the outcome appears as reported
 * states, a progress entry and a stored flag. Manager, network targets and assistant are reached
 * through shared access points, so the fixture installs its fakes there before each test. Time is
 * moved by hand, which lets the tests look at a progress entry just before and just after it
 * changes or goes.
 */
#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/VQSocialNetworkManager.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/social/VQSocialEmailManager.h"
#include "Classes/social/VQSocialShareManager.h"
#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Geocoder.h"
#include "platform/system/LocationManager.h"
#include "support/ShareService.h"
#include "support/SocialFakes.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

namespace {

using testsupport::FakeSocialNetwork;
using testsupport::socialError;
using Manager = VQSocialShareManager;

// The share manager with a scripted second network, the local service's share texts and the
// global task view's progress group, on the test clock.
class SocialShareManagerTest : public ::testing::Test {
protected:
    // The lambdas capture the fixture and read its members when called, so a test can change
    // reachability after this setup and the manager sees the new value. Only the second network is
    // given a target; the remaining entries are empty.
    void SetUp() override {
        service_ = testsupport::startShareService();
        second_ = std::make_shared<FakeSocialNetwork>(2);
        second_->setAutoshareEnabled(true);
        VQSocialNetworkManager::installTargets({[this] { return second_; }, {}, {}, {}, {}});
        Manager::Hooks hooks;
        hooks.isAPIHostReachable = [this] { return reachable_; };
        hooks.showToast = [this](const std::string& text) { toasts_.push_back(text); };
        Manager::setHooks(hooks);
        global_ = VQUGlobalTaskViewController::initWithLocalRootViewController(std::make_shared<platform::ViewController>());
        VQUIAssistant::assistant()->setGlobalTaskViewController(global_);
        track_ = PeravoTrack::initWithTrackId("200001", "Harbour Lights", "The Lanterns", std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt);
    }
    // Queued work is run while the service still answers, and only then is the service stopped.
    void TearDown() override {
        env_.drain();
        service_->stop();
    }

    // Returns the reported states in order. Waiting ends at the first state other than
    // AutoshareBegan, so a completed run gives two entries: 0 then 2 for success, 0 then 1 for
    // failure. If nothing is reported within the limit, the vector comes back empty.
    std::vector<int> autoshare(const Manager::Targets& targets) {
        std::vector<int> states;
        Manager::instance()->autoshareItem(track_, targets, [&states](int state) { states.push_back(state); });
        env_.runUntil([&] { return !states.empty() && states.back() != Manager::AutoshareBegan; }, 5);
        return states;
    }
    // Follows the current share, so after another autoshare it shows that one's entry. Null means
    // there is no share or its entry has been removed.
    std::shared_ptr<VQFTaskProgress> progress() const {
        const auto& share = Manager::instance()->currentShare();
        return share ? global_->taskProgressGroup()->taskProgressWithIdentifier(share->shareTaskIdentifier) : nullptr;
    }

    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
    std::shared_ptr<FakeSocialNetwork> second_;
    std::shared_ptr<VQUGlobalTaskViewController> global_;
    std::shared_ptr<PeravoTrack> track_;
    bool reachable_ = true;
    std::vector<std::string> toasts_;
};

TEST_F(SocialShareManagerTest, AGivenObjectWithMailTextsNeedsNoRequest) {
    auto share = std::make_shared<Manager::Share>();
    share->item = track_;
    share->shareObject = Manager::localShareObjectForText("T");
    bool done = false;
    Manager::instance()->shareObjectForNetworks(share, {VQSocialEmailManager::instance()},
                                                [&](std::optional<platform::Error> error, std::optional<VQShareObject> object) {
                                                    done = !error && object && object->hasSection("email_html");
                                                });
    // No waiting comes before this check: with mail texts at hand the callback runs inside the
    // call itself.
    EXPECT_TRUE(done);
    EXPECT_TRUE(service_->sharing().shareMessageQueries().empty());

    // Without mail texts, the server's texts replace the caller's.
    share->shareObject = VQShareObject{};
    std::optional<VQShareObject> fetched;
    Manager::instance()->shareObjectForNetworks(
        share, {VQSocialEmailManager::instance()},
        [&](std::optional<platform::Error>, std::optional<VQShareObject> object) { fetched = object; });
    ASSERT_TRUE(env_.runUntil([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->valueForKey("url", "copy_link"), "https://share.varnello.example/track/200001?via=copy");
    ASSERT_EQ(service_->sharing().shareMessageQueries().size(), 1u);
    EXPECT_EQ(service_->sharing().shareMessageQueries()[0].at("track_id"), "200001");
}

TEST_F(SocialShareManagerTest, AutoShareCarriesTheUsersPlaceWhenLocationSharingIsOn) {
    platform::Placemark madrid;
    madrid.location.latitude = 40.4;
    madrid.locality = "Madrid";
    madrid.administrativeArea = "Comunidad de Madrid";
    madrid.country = "España";
    const platform::Error failed(platform::Geocoder::kErrorDomain, platform::Geocoder::kErrorNetwork);
    struct Case {
        const char* name;
        bool sharingOn;
        bool fix;
        platform::Geocoder::Answer answer;
        bool expectPlace;
        int expectedGeocodes;
    };
    // The geocoder is asked only when the switch is on and a fix exists, hence the zero counts in
    // the second and third rows. The last two rows do ask, once each, but a missing or an empty
    // list both leave the post without a place. The placemark's own latitude of 40.4 differs from
    // the fix's 40.42, so the checks below can tell that the posted location is the user's.
    const Case cases[] = {
        {"placed", true, true, {std::vector{madrid}, std::nullopt}, true, 1},
        {"switch off", false, true, {std::vector{madrid}, std::nullopt}, false, 0},
        {"no fix", true, false, {std::vector{madrid}, std::nullopt}, false, 0},
        {"no placemark", true, true, {std::nullopt, failed}, false, 1},
        {"empty list", true, true, {std::vector<platform::Placemark>{}, failed}, false, 1},
    };
    platform::Location fix;
    fix.latitude = 40.42;
    fix.longitude = -3.7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the geocode count, and the next line the posts, so that the numbers expected
        // below hold for one row alone.
        platform::Geocoder::resetForTesting();
        second_->posted.clear();
        platform::UserDefaults::standardUserDefaults().setBool(c.sharingOn, Manager::kLocationShareEnabledKey);
        platform::LocationManager::setAuthorizationStatus(platform::LocationAuthorizationStatus::AuthorizedWhenInUse);
        // Exactly one of fix and failure is set. The authorisation stays granted, so the "no fix"
        // row tests a failed lookup and not a missing permission.
        platform::LocationManager::setFixedLocation(c.fix ? std::optional(fix) : std::nullopt);
        platform::LocationManager::setFailure(c.fix ? std::nullopt : std::optional(platform::LocationErrorCode::Denied));
        platform::Geocoder::setAnswerForTesting(c.answer);
        // A missing place never stops the post.
        EXPECT_EQ(autoshare({second_}), (std::vector<int>{Manager::AutoshareBegan, Manager::AutoshareFinished}));
        ASSERT_EQ(second_->posted.size(), 1u);
        EXPECT_EQ(platform::Geocoder::geocodeCount(), c.expectedGeocodes);
        const auto& global = second_->posted[0].sections["global"];
        // A missing key becomes a default value, which is not a dictionary, so one check serves
        // the rows with and without a place.
        const platform::Value placemark = global.count("placemark") ? global.at("placemark") : platform::Value();
        EXPECT_EQ(placemark.isDictionary(), c.expectPlace);
        if (c.expectPlace) {
            EXPECT_EQ(placemark["locality"].string(), "Madrid");
            EXPECT_EQ(placemark["location"]["latitude"].doubleValue(), 40.42); // the user's fix
            EXPECT_EQ(placemark["location"]["longitude"].doubleValue(), -3.7);
        }
        env_.advance(5); // the progress goes
    }
}

TEST_F(SocialShareManagerTest, AutoShareNeedsTheSwitchTheAuthorisationAndTheNetwork) {
    bool heard = false;
    second_->setAutoshareEnabled(false);
    Manager::instance()->autoshareItem(track_, [&](int) { heard = true; });
    // Switched back on so that the missing authorisation alone stops the second attempt. Both of
    // these refusals are silent; the single toast expected at the end belongs to the unreachable
    // host.
    second_->setAutoshareEnabled(true);
    second_->authorizedForShare = false;
    Manager::instance()->autoshareItem(track_, [&](int) { heard = true; });
    env_.drain();
    EXPECT_FALSE(heard);
    EXPECT_TRUE(second_->posted.empty());
    EXPECT_TRUE(service_->sharing().shareMessageQueries().empty());

    second_->authorizedForShare = true;
    reachable_ = false;
    Manager::instance()->autoshareItem(track_, [&](int) { heard = true; });
    env_.drain();
    EXPECT_FALSE(heard);
    EXPECT_EQ(toasts_, (std::vector<std::string>{"Cannot reach the network"}));
    EXPECT_TRUE(global_->taskProgressGroup()->taskProgressWithIdentifier("1") == nullptr);
}

TEST_F(SocialShareManagerTest, AFinishedAutoShareCountsAndItsProgressGoesAfterADelay) {
    EXPECT_EQ(autoshare({second_}), (std::vector<int>{0, 2}));
    ASSERT_EQ(second_->posted.size(), 1u);
    EXPECT_EQ(second_->messages[0], "Just found this with Varnello https://share.varnello.example/track/200001?via=tw");
    auto shown = progress();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->taskProgressType(), Manager::ProgressTwitter);
    EXPECT_EQ(shown->status(), Manager::StatusDone);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(Manager::kSharedToTwitterKey));
    // The two steps reach 1.4 and 1.6 seconds, one on each side of the moment when the entry is
    // removed.
    env_.advance(1.4);
    EXPECT_TRUE(progress());
    env_.advance(0.2);
    EXPECT_FALSE(progress());
}

TEST_F(SocialShareManagerTest, FailuresSetTheirStatus) {
    // The fake network returns this error for the post. Code 7 ends as a duplicate without an
    // error message, code 5 also drops the authorisation, and code 1 is a cancel.
    second_->postError = socialError(7);
    EXPECT_EQ(autoshare({second_}), (std::vector<int>{0, 1}));
    ASSERT_TRUE(progress());
    EXPECT_EQ(progress()->status(), Manager::StatusDuplicate);
    EXPECT_FALSE(progress()->errorMessage());
    // A failed share is not counted as shared.
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(Manager::kSharedToTwitterKey));

    // The rejected authorisation is forgotten before the failure is reported.
    second_->postError = socialError(5);
    EXPECT_EQ(autoshare({second_}), (std::vector<int>{0, 1}));
    EXPECT_EQ(second_->deauthorizations, 1);
    EXPECT_EQ(progress()->status(), Manager::StatusFailed);

    // A cancel goes without a status, at once.
    second_->postError = socialError(1);
    EXPECT_EQ(autoshare({second_}), (std::vector<int>{0, 1}));
    // Runs queued work without a delay to wait out, unlike the finished share, whose entry stays
    // for more than a second.
    env_.drain();
    EXPECT_FALSE(progress());
}

TEST_F(SocialShareManagerTest, TwoNetworkStatusTable) {
    struct Case {
        Manager::ErrorsByType errors;
        std::vector<unsigned long> statuses; // at once, after 1.5 s
        bool removedAfterFirst;
    };
    // Errors are keyed by network type, and a network without an entry succeeded. When one fails,
    // the other's success shows first (4 for network 1, 6 for network 2) and the failure follows:
    // with {2: code 7} the entry shows 4, then 8. A cancel, code 1, adds no status, so {2: code 1}
    // shows 4 and goes, and {1: code 1, 2: code 7} shows 8 alone. Two failures with code 4 share
    // the single status 3.
    const Case cases[] = {
        {{{1, socialError(4)}}, {6, 5}, false},
        {{{2, socialError(7)}}, {4, 8}, false},
        {{{2, socialError(4)}}, {4, 7}, false},
        {{{2, socialError(1)}}, {4}, true},
        {{{1, socialError(1)}, {2, socialError(7)}}, {8}, true},
        {{{1, socialError(4)}, {2, socialError(1)}}, {5}, true},
        {{{1, socialError(4)}, {2, socialError(4)}}, {3}, true},
    };
    auto manager = Manager::instance();
    for (const auto& c : cases) {
        auto share = std::make_shared<Manager::Share>();
        manager->beginShareProgress(share, Manager::ProgressBoth);
        // Called directly with the errors, so the table tests the choice of status without posting
        // anything.
        manager->endShareProgress(share, Manager::StatusFailed, c.errors);
        auto shown = global_->taskProgressGroup()->taskProgressWithIdentifier(share->shareTaskIdentifier);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->status(), c.statuses[0]);
        env_.advance(1.5);
        auto later = global_->taskProgressGroup()->taskProgressWithIdentifier(share->shareTaskIdentifier);
        if (c.removedAfterFirst) {
            EXPECT_FALSE(later);
            // Rows removed after the first status list only one, so going on would read past the
            // end of statuses. A new row with one status must therefore set removedAfterFirst.
            continue;
        }
        ASSERT_TRUE(later);
        EXPECT_EQ(later->status(), c.statuses[1]);
        env_.advance(1.5);
        EXPECT_FALSE(global_->taskProgressGroup()->taskProgressWithIdentifier(share->shareTaskIdentifier));
    }
}

TEST_F(SocialShareManagerTest, EachShareKeepsItsOwnProgress) {
    // The fake holds back its answer, so the second share begins while the first is still open.
    second_->answerLater = true;
    std::vector<int> first, second;
    Manager::instance()->autoshareItem(track_, {second_}, [&](int s) { first.push_back(s); });
    // Copies the pointer before the next autoshare replaces the current share; without the copy
    // there would be no way to find the first entry again.
    auto firstShare = Manager::instance()->currentShare();
    Manager::instance()->autoshareItem(track_, {second_}, [&](int s) { second.push_back(s); });
    env_.runUntil([&] { return first.size() == 2 && second.size() == 2; }, 5);
    EXPECT_EQ(first, (std::vector<int>{0, 2}));
    EXPECT_EQ(second, (std::vector<int>{0, 2}));
    EXPECT_NE(firstShare->shareTaskIdentifier, Manager::instance()->currentShare()->shareTaskIdentifier);
    // The first entry must still be there and marked done, although a later share has become the
    // current one.
    EXPECT_EQ(global_->taskProgressGroup()->taskProgressWithIdentifier(firstShare->shareTaskIdentifier)->status(),
              Manager::StatusDone);
}

} // namespace
