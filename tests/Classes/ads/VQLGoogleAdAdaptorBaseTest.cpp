/*
 * Drives a banner adaptor from both ends, with a recorder in the ad kit's place and fake agents in
 * the ad source's place. A request enters through requestBannerAd, which splits the parameter
 * string, maps the size to an ad type and has the registered factory build an agent. What the
 * agent then tells its delegate comes back as text in the recorder's event list, in order of
 * arrival. Agents are registered by class name through a static call, so rigs share that
 * registration, and a rig has to make its request before the next rig is built.
 */
#include "AdFakes.h"

#include "Classes/ads/VQLGoogleAdAdaptorBase.h"
#include "platform/foundation/ErrorKeys.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

using namespace adtest;
namespace ads = platform::adserving;

namespace {

// The kit's side: a presenter and what the adaptor reported.
struct KitRecorder : ads::CustomEventBannerDelegate {
    // The factory receives the presenter as a weak pointer, so this member keeps it alive during a
    // test. Resetting it makes the kit answer with null, which is how the case of no presenter is
    // set up.
    std::shared_ptr<platform::ViewController> presenter = std::make_shared<platform::ViewController>();
    std::vector<std::string> events;
    // Keeps the last failure whole, because the event list holds just its code. It stays empty
    // until a failure is reported.
    std::optional<platform::Error> error;
    std::shared_ptr<platform::ViewController> viewControllerForPresentingModalView() override { return presenter; }
    void customEventBannerDidReceiveAd(ads::CustomEventBanner&, const platform::ViewPtr&) override { events.push_back("ad"); }
    void customEventBannerDidFailAd(ads::CustomEventBanner&, const platform::Error& e) override {
        events.push_back("fail " + std::to_string(e.code));
        error = e;
    }
    void customEventBannerWasClicked(ads::CustomEventBanner&) override { events.push_back("click"); }
    void customEventBannerWillPresentModal(ads::CustomEventBanner&) override { events.push_back("will present"); }
    void customEventBannerWillDismissModal(ads::CustomEventBanner&) override { events.push_back("will dismiss"); }
    void customEventBannerDidDismissModal(ads::CustomEventBanner&) override { events.push_back("did dismiss"); }
    void customEventBannerWillLeaveApplication(ads::CustomEventBanner&) override { events.push_back("leave"); }
};

// A concrete adaptor over the fake agent; its parameters must have two parts.
struct TestAdaptor : VQLGoogleAdAdaptorBase {
    // The name under which the agent class is looked up. A test may change it after construction,
    // as long as it does so before the request.
    std::string agentName = "FakeAgent";
    std::vector<std::string> parameters;
    std::string sourceAgentClassName() const override { return agentName; }
    std::optional<platform::Error> setUpAdaptorWithParameters(const std::vector<std::string>& parts,
                                                              const platform::Dictionary&) override {
        // Stored before the count is checked, so the parts can be inspected even when they are
        // refused.
        parameters = parts;
        // The kit does not see code 9 as the failure itself. The adaptor reports its own code 4
        // and carries this error inside it as the underlying one.
        if (parts.size() != 2) return platform::Error("test", 9, "two parts");
        return std::nullopt;
    }
};

// The factory registered here captures this rig's address, so the rig must stay where it was built
// and outlive any request that reaches the factory. A newer rig takes over the name "FakeAgent",
// after which new agents land in that rig's list.
struct AdaptorRig {
    // Shared ownership lets a test drive an agent after the request returns and look at it after
    // the adaptor is gone.
    std::vector<std::shared_ptr<FakeAgent>> made;
    // Read when an agent is created, not when the rig is built, so a test can still clear it
    // between construction and request.
    bool acceptLoad = true;
    std::shared_ptr<KitRecorder> kit = std::make_shared<KitRecorder>();
    std::shared_ptr<TestAdaptor> adaptor = std::make_shared<TestAdaptor>();
    AdaptorRig() {
        // Accepts types 0 and 2, the two that the sizes in these tests map to.
        VQLGoogleAdAdaptorBase::registerAgentClass("FakeAgent",
                                                   {[](std::size_t type) { return type == 0 || type == 2; },
                                                    [this](std::weak_ptr<platform::ViewController> owner, platform::Size size,
                                                           std::size_t type) -> std::shared_ptr<VQLAdSourceAgent> {
                                                        auto agent = std::make_shared<FakeAgent>(std::move(owner), size, type);
                                                        agent->acceptLoad = acceptLoad;
                                                        agent->setLogItem(VQLAdLogItem::logItem());
                                                        made.push_back(agent);
                                                        return agent;
                                                    }});
        adaptor->setCustomEventDelegate(kit);
    }
};

} // namespace

TEST(VQLGoogleAdAdaptorBaseTest, DrivesItsAgentAndReportsToTheKit) {
    const struct {
        platform::Size size;
        std::size_t type;
    } sizes[] = {{{300, 250}, 2}, {{320, 50}, 0}, {{468, 60}, 0}};
    // A fresh rig per size keeps the count of agents at one. 300 by 250 must give type 2, while
    // 320 by 50 and 468 by 60 both give type 0; the size itself reaches the agent unchanged.
    for (const auto& c : sizes) {
        AdaptorRig rig;
        rig.adaptor->requestBannerAd(c.size, "unit|7", "label", {});
        ASSERT_EQ(rig.made.size(), 1u);
        EXPECT_EQ(rig.made[0]->type(), c.type);
        EXPECT_EQ(rig.made[0]->nominalSize(), c.size);
        EXPECT_EQ(rig.made[0]->owningViewController(), rig.kit->presenter);
        // "unit|7" is cut at the bar, and both parts stay text.
        EXPECT_EQ(rig.adaptor->parameters, (std::vector<std::string>{"unit", "7"}));
    }

    AdaptorRig rig;
    rig.adaptor->requestBannerAd({320, 50}, "a|b", "label", {});
    rig.made[0]->deliver();
    EXPECT_TRUE(rig.adaptor->adView());
    // Five steps on the agent's side (deliver, cover, uncover, leave, fail) become seven events
    // for the kit. The agent's delegate has no separate call here for the click or for the
    // finished dismissal, so the adaptor has to supply them, in the order the kit expects.
    rig.made[0]->delegate()->sourceAgentWillModallyCoverOwningViewController(*rig.made[0]);
    rig.made[0]->delegate()->sourceAgentWillModallyUncoverOwningViewController(*rig.made[0]);
    rig.made[0]->delegate()->sourceAgentWillLeaveApplication(*rig.made[0]);
    rig.made[0]->fail();
    EXPECT_EQ(rig.kit->events,
              (std::vector<std::string>{"ad", "click", "will present", "will dismiss", "did dismiss", "leave", "fail 3"}));
    // This reference keeps the agent alive past the adaptor. Destroying the adaptor must set the
    // agent down exactly once and detach the delegate, or the agent could later call an object
    // that no longer exists.
    auto agent = rig.made[0];
    rig.adaptor.reset();
    EXPECT_EQ(agent->setDowns, 1);
    EXPECT_FALSE(agent->delegate());
}

TEST(VQLGoogleAdAdaptorBaseTest, RequestsThatCannotStartFailWithTheirCode) {
    AdaptorRig unsupported;
    VQLGoogleAdAdaptorBase::registerAgentClass("BannerOnly",
                                               {[](std::size_t type) { return type == 0; },
                                                [](std::weak_ptr<platform::ViewController> owner, platform::Size size,
                                                   std::size_t type) -> std::shared_ptr<VQLAdSourceAgent> {
                                                    return std::make_shared<FakeAgent>(std::move(owner), size, type);
                                                }});
    unsupported.adaptor->agentName = "BannerOnly";
    // 300 by 250 maps to type 2, which the "BannerOnly" filter rejects, so the request ends with
    // code 1.
    unsupported.adaptor->requestBannerAd({300, 250}, "a|b", "label", {});
    EXPECT_EQ(unsupported.kit->events, (std::vector<std::string>{"fail 1"}));
    EXPECT_EQ(unsupported.kit->error->description,
              "The ad type (banner etc.) is not supported by this adaptor or ny the source agent it calls");

    AdaptorRig unreadable;
    // Without a bar the string yields one part, so the set-up step returns code 9. The kit gets
    // code 4, with the 9 readable under the underlying error key.
    unreadable.adaptor->requestBannerAd({320, 50}, "just-one", "label", {});
    EXPECT_EQ(unreadable.kit->events, (std::vector<std::string>{"fail 4"}));
    ASSERT_TRUE(unreadable.kit->error);
    EXPECT_EQ(unreadable.kit->error->domain, VQLGoogleAdAdaptorBase::kErrorDomain);
    EXPECT_EQ(unreadable.kit->error->userInfo.at(platform::kLocalizedDescriptionKey),
              platform::Value("The server-side parameter string is in a form that was not understood"));
    EXPECT_EQ(unreadable.kit->error->userInfo.at(platform::kUnderlyingErrorKey)["code"], platform::Value(9));

    AdaptorRig refused;
    // Still in time, since the factory reads the flag during the request. An agent that turns the
    // load down gives code 2, unlike the code 3 of an agent that fails later.
    refused.acceptLoad = false;
    refused.adaptor->requestBannerAd({320, 50}, "a|b", "label", {});
    EXPECT_EQ(refused.kit->events, (std::vector<std::string>{"fail 2"}));

    // An unknown agent class or no presenter: nothing is reported.
    AdaptorRig unknown;
    unknown.adaptor->agentName = "NoSuchAgent";
    unknown.adaptor->requestBannerAd({320, 50}, "a|b", "label", {});
    AdaptorRig hidden;
    hidden.kit->presenter.reset();
    hidden.adaptor->requestBannerAd({320, 50}, "a|b", "label", {});
    EXPECT_TRUE(unknown.kit->events.empty() && hidden.kit->events.empty());
    // Empty lists show that both requests stopped before the factory ran, not merely that a
    // failure went unreported.
    EXPECT_TRUE(unknown.made.empty() && hidden.made.empty());
}
