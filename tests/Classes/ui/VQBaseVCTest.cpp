/*
 * Tests how a screen obtains an ad banner and divides its area between banner, content and tab
 * bar. BannerRig installs process-wide ad hooks that lead to a FakeAdHost, and the screens it
 * makes reach that host through setUp and then loadBannerIfNeeded. The host's counters show
 * whether a banner was asked for again or reused. Frames are checked against T, the tab bar
 * height, which is kept free below the content.
 */
#include "Classes/ui/VQBaseVC.h"
#include "Classes/ui/VQUNavigationTabBar.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// An ad source that hands out one banner, 15 points taller with the close button as the ad
// layer's container is.
struct FakeAdHost : VQUAdHost {
    std::weak_ptr<VQUAdHostDelegate> delegate;
    std::optional<std::string> zone;
    Targets targets;
    // Read when a banner is made, so the screen has to pass its choice on before it asks for one.
    bool closeButton = false;
    // Counts of calls, for the tests that allow a step to happen only once.
    int setUps = 0, setDowns = 0, bannerAsks = 0;
    std::vector<Size> sizes;
    std::shared_ptr<VQUAdBannerView> banner;
    void setHostDelegate(std::weak_ptr<VQUAdHostDelegate> d) override { delegate = std::move(d); }
    void setOwningViewController(std::weak_ptr<ViewController>) override {}
    void setZone(std::optional<std::string> z) override { zone = std::move(z); }
    void setTargets(Targets t) override { targets = std::move(t); }
    void setIncludeCloseButtonTopLeft(bool include) override { closeButton = include; }
    void setUp() override { ++setUps; }
    void setDown() override { ++setDowns; }
    std::shared_ptr<VQUAdBannerView> bannerViewForType(std::size_t, Size size) override {
        ++bannerAsks;
        sizes.push_back(size);
        // A 50-point request comes back 65 points high with the close button. The content offset
        // carries the same 15 points, which lets the screen tell the ad's own height from the
        // extra strip.
        const double extra = closeButton ? 15 : 0;
        banner = std::make_shared<VQUAdBannerView>(Rect(0, 0, size.width, size.height + extra));
        banner->setContentOffset({0, extra});
        return banner;
    }
    void adBecameVisibleForType(std::size_t) override {}
    void adBecameInvisibleForType(std::size_t) override {}
};

// A screen whose ad settings are plain fields, so a test can change them between calls without
// another subclass.
struct BannerScreen : VQBaseVC {
    unsigned options = 0;
    std::optional<std::string> zone = std::string("map");
    bool enabled = true;
    VQUAdHost::Targets extraTargets;
    bool adEnabled() const override { return enabled; }
    std::optional<std::string> adZone() const override { return zone; }
    unsigned adOptions() const override { return options; }
    VQUAdHost::Targets adTargets() const override { return extraTargets; }
};

// The installed hooks capture this object, so it must stay where it is and outlive the screens'
// use of them. The hooks are global: a second rig replaces those of the first, which is why the
// placement test makes one per pass of its loop.
struct BannerRig {
    TestEnvironment env;
    std::shared_ptr<FakeAdHost> host = std::make_shared<FakeAdHost>();
    std::vector<std::string> askedZones;
    bool pad = false;
    BannerRig() {
        VQUAdHooks::install({[this](const std::string& zone) {
                                 // Each question about a zone is recorded, so a test can also show
                                 // that none was asked. Every zone but "off" is allowed.
                                 askedZones.push_back(zone);
                                 return zone != "off";
                             },
                             [this] { return host; }, [this] { return pad; }, ""});
    }
    // Installs empty hooks, so nothing later calls into a rig that is gone.
    ~BannerRig() { VQUAdHooks::install({}); }
    std::shared_ptr<BannerScreen> screen(unsigned options) {
        auto s = std::make_shared<BannerScreen>();
        // Set before view() is first asked for, so that nothing run by that call sees the default
        // of 0.
        s->options = options;
        s->view()->setFrame({0, 0, 320, 436});
        return s;
    }
};

} // namespace

// In this table 1 puts the banner at the bottom, 2 lays it over the content, 16 adds the close
// button and 256 keeps it off the screen. For 17 the banner starts at 436 - T - 65 = 371 - T, yet
// the content gives up only 50 points and ends at 386 - T: the 15-point strip of the close button
// overlaps it.
TEST(VQBaseVCTest, BannerAndContentFramesForEachPlacement) {
    const double T = VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow();
    const struct {
        unsigned options;
        Rect banner, content;
        bool onScreen, closeButton;
    } cases[] = {
        {0, {0, 0, 320, 50}, {0, 50, 320, 386 - T}, true, false},
        {1, {0, 386 - T, 320, 50}, {0, 0, 320, 386 - T}, true, false},
        {2, {0, 0, 320, 50}, {0, 0, 320, 436 - T}, true, false},
        {17, {0, 371 - T, 320, 65}, {0, 0, 320, 386 - T}, true, true},
        {19, {0, 371 - T, 320, 65}, {0, 0, 320, 436 - T}, true, true},
        {256, {0, 0, 320, 50}, {0, 0, 320, 436 - T}, false, false},
    };
    for (const auto& c : cases) {
        BannerRig rig;
        auto s = rig.screen(c.options);
        // The source is obtained in setUp, so this has to come before the banner is loaded.
        ASSERT_TRUE(s->setUp()) << c.options;
        s->loadBannerIfNeeded();
        ASSERT_TRUE(s->bannerView()) << c.options;
        EXPECT_EQ(s->bannerView()->frame(), c.banner) << c.options;
        EXPECT_EQ(s->contentView()->frame(), c.content) << c.options;
        EXPECT_EQ(s->bannerOnScreen(), c.onScreen) << c.options;
        EXPECT_EQ(rig.host->closeButton, c.closeButton) << c.options;
        EXPECT_EQ(rig.host->zone, "map") << c.options;
    }
    // A top banner's shadow strip lies along its lower edge.
    BannerRig rig;
    auto top = rig.screen(0);
    (void)top->setUp();
    top->loadBannerIfNeeded();
    ASSERT_TRUE(top->shadowView());
    // The strip starts at y = 50, where the banner ends, and so lies over the first 5 points of
    // the content.
    EXPECT_EQ(top->shadowView()->frame(), Rect(0, 50, 320, 5));
    // Dismissed and presented again: the content gets its space back, then gives it again.
    top->dismissBannerAdAnimated(false, false, 0);
    // Without the banner the content starts at 0 and regains the 50 points: 386 - T becomes 436 -
    // T.
    EXPECT_EQ(top->contentView()->frame(), Rect(0, 0, 320, 436 - T));
    EXPECT_FALSE(top->shadowView());
    // A second dismissal must change nothing. If it gave the space back again, the content would
    // grow 50 points too tall.
    top->dismissBannerAdAnimated(false, false, 0);
    EXPECT_EQ(top->contentView()->frame(), Rect(0, 0, 320, 436 - T));
    top->loadBannerIfNeeded();
    EXPECT_EQ(top->contentView()->frame(), Rect(0, 50, 320, 386 - T));
    // Dismissing keeps the banner, so loading again shows the same one and the host is asked just
    // once.
    EXPECT_EQ(rig.host->bannerAsks, 1);
}

// A view laid out under the navigation bar: the top banner lies just below the bar, the
// content below the banner, and both return where they were once it goes.
TEST(VQBaseVCTest, ATopBannerLiesBelowTheNavigationBarOverTheView) {
    platform::TestEnvironment env;
    BannerRig rig;
    auto s = rig.screen(0);
    auto window = std::make_shared<platform::Window>(Rect{0, 0, 320, 568});
    auto navigation = platform::NavigationController::withRootViewController(s);
    // Becoming the root of a visible window makes the screen appear, and appearing sets it up and
    // loads its banner without a call from the test.
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    ASSERT_TRUE(env.drain());
    ASSERT_TRUE(s->bannerView()); // shown as the screen appeared
    // Takes the banner away so that the frame noted below is the content's own, to compare with
    // after the next round.
    s->dismissBannerAdAnimated(false, false, 0);
    s->view()->setFrame(window->bounds()); // under the bar, as a map or a page drawn to the top
    const double top = s->topLayoutGuideLength();
    // The checks below would prove nothing if the bar covered no part of the view.
    ASSERT_GT(top, 0);
    const Rect before = s->contentView()->frame();
    s->loadBannerIfNeeded();
    EXPECT_EQ(s->bannerView()->frame(), Rect(0, top, 320, 50));
    EXPECT_EQ(s->contentView()->frame().y(), top + 50);
    // The top edge moves down while the bottom edge stays, so the content shrinks rather than
    // slides under the tab bar.
    EXPECT_EQ(s->contentView()->frame().maxY(), before.maxY());
    s->dismissBannerAdAnimated(false, false, 0);
    EXPECT_EQ(s->contentView()->frame(), before);
    // A dismissed banner still exists but rests entirely above the bar's lower edge, out of the
    // content's way.
    EXPECT_LE(s->bannerView()->frame().maxY(), top);
}

TEST(VQBaseVCTest, SourceOnlyForAnAllowedZoneSetUpOnceAndTargets) {
    BannerRig rig;
    auto none = rig.screen(0);
    none->zone.reset();
    // Having no zone is not a failure: setUp succeeds, and the zone hook is not even asked.
    EXPECT_TRUE(none->setUp());
    none->loadBannerIfNeeded();
    EXPECT_FALSE(none->adSource());
    EXPECT_TRUE(rig.askedZones.empty());

    auto off = rig.screen(0);
    // Here the hook is asked and refuses, which leaves the screen without a source.
    off->zone = "off";
    (void)off->setUp();
    EXPECT_FALSE(off->adSource());

    auto s = rig.screen(0);
    s->setCompanionAdId("c1");
    s->extraTargets = {{"genre", Value("rock")}};
    // Taking down a screen that isn't set up reports false and doesn't reach the host.
    EXPECT_FALSE(s->setDown());
    EXPECT_TRUE(s->setUp());
    EXPECT_FALSE(s->setUp());
    // The two screens before this one share the host, so a count of 1 also shows that neither of
    // them set it up.
    EXPECT_EQ(rig.host->setUps, 1);
    ASSERT_EQ(rig.host->targets.size(), 2u);
    // The companion id becomes a target of its own and goes before the screen's extra ones.
    EXPECT_EQ(rig.host->targets[0].first, "companion");
    EXPECT_EQ(rig.host->targets[0].second.string(), "c1");
    EXPECT_TRUE(s->setDown());
    EXPECT_EQ(rig.host->setDowns, 1);
    s->extraTargets = {{"companion", Value("own")}};
    (void)s->setUp();
    // A "companion" target supplied by the screen takes the place of the one made from the id, so
    // the key is not sent twice.
    ASSERT_EQ(rig.host->targets.size(), 1u);
    EXPECT_EQ(rig.host->targets[0].second.string(), "own");

    rig.pad = true;
    auto padScreen = rig.screen(0);
    // With the pad hook answering true, the size to ask for is 704 wide instead of following the
    // 320-point view.
    EXPECT_EQ(padScreen->nominalBannerAdSize(), (Size{704, 50}));
}

TEST(VQBaseVCTest, AClosedBannerIsNeverLoadedAgain) {
    BannerRig rig;
    auto s = rig.screen(1);
    (void)s->setUp();
    s->loadBannerIfNeeded();
    // Held here because the screen lets go of its banner on closing, and the test still has to see
    // that it left the view tree.
    auto banner = s->bannerView();
    ASSERT_TRUE(banner);
    FakeAdHost other;
    // The host that calls is compared with the screen's own source, so a closing reported by
    // another host is ignored.
    s->adHostAdViewWasClosed(other); // not its own source
    EXPECT_TRUE(s->bannerView());
    s->adHostAdViewWasClosed(*rig.host);
    EXPECT_TRUE(s->dismissed());
    // Closing goes further than dismissing: the banner is dropped and the screen remembers it.
    EXPECT_FALSE(s->bannerView());
    EXPECT_FALSE(banner->superview());
    EXPECT_EQ(s->contentView()->frame(), Rect(0, 0, 320, 436 - VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow()));
    s->viewWillAppear(false);
    s->loadBannerIfNeeded();
    // Neither appearing nor an explicit load asks the host again after the closing.
    EXPECT_EQ(rig.host->bannerAsks, 1);

    bool ran = false;
    // Called from the test's own thread, the block has already run when the call returns; no run
    // loop is turned in between.
    runOnMainThreadSync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(VQBaseVCTest, APagesOwnBannerOnlyWhileAskedForAndTheZonesBannerWhenNoLonger) {
    BannerRig rig;
    std::vector<std::string> made;
    // Starts from the rig's hooks and adds one, because install replaces the whole set and the
    // zone and host hooks are still needed.
    auto hooks = VQUAdHooks::current();
    hooks.makeCustomBanner = [&made](const std::optional<std::string>& url, const std::optional<std::string>& html) {
        // Recorded as url, a bar and html, with a missing part left empty: html alone gives
        // "|<p>x</p>".
        made.push_back(url.value_or("") + "|" + html.value_or(""));
        return std::make_shared<VQUAdBannerView>(Rect(0, 0, 320, 50));
    };
    VQUAdHooks::install(hooks);
    const double T = VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow();

    // Not asked for: no banner of the page's own.
    auto plain = rig.screen(0);
    plain->loadCustomBannerAdWebContent(std::string("http://a/b"), std::nullopt);
    // Without the request the content is ignored before the hook is reached.
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(plain->bannerView());

    // Asked for: appearing loads no zone banner; the page's content is hosted at the top.
    auto s = rig.screen(0);
    // Set before the screen appears, since appearing is when the zone's banner would be loaded.
    s->setUseCustomBannerAd(true);
    (void)s->setUp();
    s->viewWillAppear(false);
    EXPECT_EQ(rig.host->bannerAsks, 0);
    s->loadCustomBannerAdWebContent(std::nullopt, std::string("<p>x</p>"));
    EXPECT_EQ(made, std::vector<std::string>{"|<p>x</p>"});
    ASSERT_TRUE(s->bannerView());
    EXPECT_EQ(s->bannerView()->frame(), Rect(0, 0, 320, 50));
    // The page's banner takes its 50 points from the content just as a zone's banner does.
    EXPECT_EQ(s->contentView()->frame(), Rect(0, 50, 320, 386 - T));
    EXPECT_EQ(rig.host->bannerAsks, 0);

    // No longer asked for: the zone's banner loads at once, once.
    auto later = rig.screen(0);
    later->setUseCustomBannerAd(true);
    (void)later->setUp();
    later->setUseCustomBannerAd(false);
    // Repeating the same value must not load a second time. No earlier screen in this test asked
    // the host, so the count of 1 belongs to this one alone.
    later->setUseCustomBannerAd(false);
    EXPECT_EQ(rig.host->bannerAsks, 1);
    EXPECT_TRUE(later->bannerOnScreen());
}
