/*
 * Feeds lists of ad specs to a type source whose agents are fakes, so a test decides when each one
 * delivers or fails. The waterfall needs both a request for the view and a list, in either order;
 * it then makes one agent at a time and moves on when one refuses or fails. The recorder keeps the
 * delegate events and the logged actions, which are checked separately because a failure can be
 * logged without being reported as an event.
 */
#include "AdFakes.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace adtest;

namespace {

// The delegate is attached before setUp, and both are done before a test sets a list or asks for
// the view.
struct TypeSourceRig {
    platform::TestEnvironment env;
    FakeAgents agents;
    std::shared_ptr<TypeSourceRecorder> recorder = std::make_shared<TypeSourceRecorder>();
    std::shared_ptr<VQLAdTypeSource> source = VQLAdTypeSource::typeSourceWithOwningViewController({}, {320, 50});
    TypeSourceRig() {
        source->setDelegate(recorder);
        source->setUp();
    }
};

} // namespace

TEST(VQLAdTypeSourceTest, WaterfallMovesPastAFailureAndPlacesTheFirstAdOnce) {
    TypeSourceRig rig;
    rig.agents.accept = {true, true, true};
    auto container = rig.source->adView(); // before the list: waits for it
    EXPECT_TRUE(rig.agents.made.empty());
    rig.env.advance(3);
    rig.source->setAdList({spec("a"), spec("b"), spec("c")});
    ASSERT_EQ(rig.agents.made.size(), 1u);
    // The view was asked for at 0 seconds and the list came at 3, so the reference date is that of
    // the list's arrival.
    EXPECT_EQ(rig.source->referenceDate(), platform::Clock::current()->now());
    // The next agent is made inside the failure call, with no drain needed, and the failed one is
    // set down once.
    rig.agents.made[0]->fail();
    ASSERT_EQ(rig.agents.made.size(), 2u);
    EXPECT_EQ(rig.agents.made[0]->setDowns, 1);
    rig.agents.made[1]->deliver({300, 40});
    EXPECT_EQ(rig.recorder->events, (std::vector<std::string>{"will", "did"}));
    // The failure of "a" is logged as error_get but raises no event, since "b" was still to be
    // tried.
    EXPECT_EQ(rig.recorder->actions, (std::vector<std::string>{"error_get", "get"}));
    EXPECT_EQ(rig.recorder->items[1]->identifier(), "b");
    EXPECT_EQ(rig.recorder->items[1]->source(), VQLAdSpec::AdMobSDK);
    ASSERT_EQ(rig.source->contentView()->subviews().size(), 1u);
    const auto placed = rig.source->contentView()->subviews()[0];
    // The ad is centred in the 320x50 space: (320 - 300) / 2 = 10 and (50 - 40) / 2 = 5.
    EXPECT_EQ(placed->frame(), platform::Rect(10, 5, 300, 40));
    // A refreshed ad of the same agent neither moves nor re-adds the view.
    rig.agents.made[1]->deliver();
    EXPECT_EQ(rig.recorder->events.size(), 2u);
    EXPECT_EQ(rig.source->contentView()->subviews().size(), 1u);
    EXPECT_EQ(rig.recorder->actions.back(), "get");
    // A second list changes nothing; a late failure of the dropped agent is ignored.
    rig.source->setAdList({spec("z")});
    rig.agents.made[0]->fail();
    EXPECT_EQ(rig.agents.made.size(), 2u);
    EXPECT_EQ(container, rig.source->adView());
}

TEST(VQLAdTypeSourceTest, SpecsPastTheirLatestMomentAreSkipped) {
    TypeSourceRig rig;
    rig.source->setAdList(
        {spec("a"), spec("late", "banner", {{"delay_maximum", "5"}}), spec("c", "banner", {{"delay_maximum", "7"}})});
    rig.source->adView();
    // At 6 seconds the limit of 5 has passed and the limit of 7 has not. The failure of "a"
    // therefore leads straight to "c", and no agent is ever made for "late".
    rig.env.advance(6);
    rig.agents.made[0]->fail();
    ASSERT_EQ(rig.agents.made.size(), 2u);
    EXPECT_EQ(rig.agents.made[1]->attributes().at(VQLAdSpec::kIdentifierKey).string(), "c");
}

TEST(VQLAdTypeSourceTest, ListsWithNothingToTryEndExhaustedAndSilent) {
    // Each row gets a fresh rig and must end the same way: no agent made, the list exhausted and
    // no delegate event.
    const struct {
        const char* name;
        std::vector<std::shared_ptr<VQLAdSpec>> list;
    } cases[] = {
        {"interstitials", {spec("i1", "interstitial"), spec("i2", "interstitial")}},
        {"no agent", {spec("ia", "tile", {{"source", "iadsdk"}})}},
        {"no such format", {spec("f", "tile", {{"format", "7"}})}},
        {"premium row", {spec("p", "premium_row")}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        TypeSourceRig rig;
        // With the view already asked for, setting the list is enough to start the waterfall, so
        // the lack of agents is due to the list's contents.
        rig.source->adView();
        rig.source->setAdList(c.list);
        EXPECT_TRUE(rig.agents.made.empty()) << c.name;
        EXPECT_TRUE(rig.source->adListExhausted()) << c.name;
        EXPECT_TRUE(rig.recorder->events.empty()) << c.name;
    }
}

TEST(VQLAdTypeSourceTest, AllAgentsRefusingEndsSilentlyButAReportedFailureIsPassedOn) {
    TypeSourceRig refusing;
    refusing.agents.accept = {false, false};
    refusing.source->setAdList({spec("a"), spec("b")});
    refusing.source->adView();
    // Both agents are made and turn the load down, so the list is used up without an event.
    EXPECT_EQ(refusing.agents.made.size(), 2u);
    EXPECT_TRUE(refusing.source->adListExhausted());
    EXPECT_TRUE(refusing.recorder->events.empty());

    TypeSourceRig failing;
    failing.source->setAdList({spec("a")});
    failing.source->adView();
    // No spec is left after this one, so the failure reaches the delegate, unlike that of "a" in
    // the first test, which had successors.
    failing.agents.made[0]->fail();
    EXPECT_EQ(failing.recorder->events, std::vector<std::string>{"failed"});
}

TEST(VQLAdTypeSourceTest, CloseButtonGrowsTheContainerAndShowsWithTheFirstAd) {
    TypeSourceRig rig;
    auto image = platform::Image::imageNamed("ad-close");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size().height, 20);
    rig.source->setIncludeCloseButtonTopleft(true);
    rig.source->setAdList({spec("a")});
    auto container = rig.source->adView();
    // The container grows by 15, from 50 to 65, and not by the image's full height of 20.
    EXPECT_EQ(container->frame(), platform::Rect(0, 0, 320, 65));
    EXPECT_EQ(container->contentOffset().y, 15);
    ASSERT_TRUE(rig.source->closeButton());
    EXPECT_TRUE(rig.source->closeButton()->isHidden());
    rig.agents.made[0]->deliver({320, 50});
    EXPECT_FALSE(rig.source->closeButton()->isHidden());
    // The ad's bounds are converted to the container's coordinates, since its own frame is
    // relative to its parent. It starts at 15 and is 50 high, which fills the container to 65.
    EXPECT_EQ(rig.source->internalAdView()->convertRectToView(rig.source->internalAdView()->bounds(), container.get()).y(), 15);
    EXPECT_EQ(container->subviews().back(), rig.source->closeButton());
    rig.source->closeButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(rig.recorder->events.back(), "closed");
    // Switching the button off with an ad already in place must undo the whole layout: height,
    // content position and the button itself.
    rig.source->setIncludeCloseButtonTopleft(false);
    EXPECT_EQ(container->frame(), platform::Rect(0, 0, 320, 50));
    EXPECT_EQ(rig.source->contentView()->frame().y(), 0);
    EXPECT_FALSE(rig.source->closeButton());
}
