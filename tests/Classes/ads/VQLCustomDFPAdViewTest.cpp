/*
 * Gives a custom ad view JSON descriptions and finishes its image request by hand, so no picture
 * is downloaded. Displaying a description reads colours, destination and tracking addresses and
 * starts an image request; the image's arrival then leads to the resize and finished callbacks,
 * and a tap to an open request. Companion id and display pixels follow the arrival too, unless
 * deferred display holds them until sendDeferredDisplay. The last companion id is static, so the
 * rig clears it when it ends.
 */
#include "Classes/ads/VQLCustomDFPAdView.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebView.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

struct CustomAdRecorder : VQLCustomDFPAdViewDelegate {
    std::vector<std::string> events;
    void dfpAdViewDidFinishLoading(VQLCustomDFPAdView&) override { events.push_back("finished"); }
    void dfpAdViewDidResize(VQLCustomDFPAdView&, platform::Size size) override {
        events.push_back("resize " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
    }
    void dfpAdViewRequestsOpenURL(VQLCustomDFPAdView&, const std::string& url, bool externally) override {
        events.push_back("open " + url + (externally ? " externally" : ""));
    }
};

struct CustomAdRig {
    platform::TestEnvironment env;
    std::shared_ptr<CustomAdRecorder> recorder = std::make_shared<CustomAdRecorder>();
    std::shared_ptr<VQLCustomDFPAdView> view = VQLCustomDFPAdView::initWithFrame({0, 0, 320, 50});
    CustomAdRig() { view->setDelegate(recorder); }
    ~CustomAdRig() { VQLCustomDFPAdView::setLastCompanionAdId(std::nullopt); }
    // An image request exists only after a description has been displayed, so that must come
    // first. A failed assertion here leaves this helper but does not stop the calling test.
    void arrive(platform::Size size) {
        ASSERT_TRUE(view->imageRequest());
        view->imageRequest()->finishWithImage(platform::Image::filled(size, 1, 10, 20, 30));
    }
};

// Adds the image address that a valid ad needs. Tests that want another address build their
// dictionary themselves.
Dictionary customAd(Dictionary more = {}) {
    more.emplace("image", "http://127.0.0.1/ad.png");
    return more;
}

} // namespace

TEST(VQLCustomDFPAdViewTest, ReadsItsDescription) {
    EXPECT_TRUE(VQLCustomDFPAdView::jsonDictionaryIsValidAd(customAd()));
    EXPECT_FALSE(VQLCustomDFPAdView::jsonDictionaryIsValidAd({{"image", ""}}));
    // An address with a space, a description without an image and a number in place of the address
    // are all refused.
    EXPECT_FALSE(VQLCustomDFPAdView::jsonDictionaryIsValidAd({{"image", "a b"}}));
    EXPECT_FALSE(VQLCustomDFPAdView::jsonDictionaryIsValidAd({{"url", "http://x/"}}));
    EXPECT_FALSE(VQLCustomDFPAdView::jsonDictionaryIsValidAd({{"image", 5}}));

    // Fewer than four readable colours are filled up to four with the last one read. In the second
    // row "zz" is skipped, leaving two colours, so entries 2 and 3 repeat entry 1. Four is a
    // minimum and not a cap: the third row keeps all five. The leading # may be left out.
    const struct {
        Array colours;
        std::size_t count;
        std::vector<std::size_t> from; // which read colour each entry is
    } bokeh[] = {{{"#ff0000"}, 4, {0, 0, 0, 0}},
                 {{"ff0000", "zz", "00ff00"}, 4, {0, 1, 1, 1}},
                 {{"#010101", "#020202", "#030303", "#040404", "#050505"}, 5, {0, 1, 2, 3, 4}}};
    for (const auto& c : bokeh) {
        CustomAdRig rig;
        rig.view->displayWithJSONDictionary(customAd({{"bokeh_colors", c.colours}}));
        ASSERT_EQ(rig.view->bokehColors().size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(rig.view->bokehColors()[i], rig.view->bokehColors()[c.from[i]]) << i;
        EXPECT_NE(rig.view->bokehColors()[0], nullptr);
        // The first row has a single colour throughout, so there is no second one to tell apart.
        if (c.from[1] != 0) {
            EXPECT_NE(rig.view->bokehColors()[0], rig.view->bokehColors()[1]);
        }
        // Unreadable or absent lists leave what was read.
        rig.view->displayWithJSONDictionary(customAd({{"bokeh_colors", Array{"nope"}}, {"background_color", "#123456"}}));
        // A list with no readable entry leaves no colours, not even those of the description shown
        // before.
        EXPECT_TRUE(rig.view->bokehColors().empty());
        rig.view->displayWithJSONDictionary(customAd());
        // This description names no background colour, and the one read from the previous
        // description is still there.
        EXPECT_TRUE(rig.view->backgroundColor());
    }

    const Dictionary link{{"url", "https://ads.example/go"}, {"url_browser", "external"}};
    // The links may sit under an "ios" key or form the whole value as a plain list. Links for
    // another platform alone give no destination, and a tap then opens nothing.
    const struct {
        Value destination;
        bool found;
    } destinations[] = {
        {Dictionary{{"ios", Array{link}}}, true}, {Array{link}, true}, {Dictionary{{"android", Array{link}}}, false}};
    for (const auto& c : destinations) {
        CustomAdRig rig;
        rig.view->displayWithJSONDictionary(customAd({{"destination", c.destination}}));
        EXPECT_EQ(rig.view->destination() != nullptr, c.found);
        rig.view->simulateTap();
        EXPECT_EQ(rig.recorder->events,
                  c.found ? std::vector<std::string>{"open https://ads.example/go externally"} : std::vector<std::string>{});
    }
}

TEST(VQLCustomDFPAdViewTest, ReportsHalfSizeForDoubleResolutionArtAndDrawsGIFsThroughAWebPage) {
    // The first row halves 640x100 to 320x50, while the last row takes 320x50 itself and returns
    // it unchanged, so halving depends on the image's size.
    const struct {
        platform::Size image, reported;
    } sizes[] = {{{640, 100}, {320, 50}}, {{600, 500}, {300, 250}}, {{320, 50}, {320, 50}}};
    for (const auto& c : sizes) EXPECT_EQ(VQLCustomDFPAdView::reportedSizeForImageSize(c.image), c.reported);

    CustomAdRig still;
    still.view->displayWithJSONDictionary(customAd({{"image_type", "png"}}));
    still.arrive({640, 100});
    // The size is reported before the finish, and it is the halved one. The request is let go once
    // the image has arrived.
    EXPECT_EQ(still.recorder->events, (std::vector<std::string>{"resize 320x50", "finished"}));
    EXPECT_FALSE(still.view->imageView()->isHidden());
    EXPECT_TRUE(still.view->imageView()->image());
    EXPECT_FALSE(still.view->imageRequest());

    CustomAdRig gif;
    gif.view->displayWithJSONDictionary(Dictionary{{"image", "http://127.0.0.1/a.gif?x=1&y='2'"}, {"image_type", "anim_gif"}});
    gif.arrive({320, 50});
    EXPECT_TRUE(gif.view->imageView()->isHidden());
    ASSERT_TRUE(gif.view->gifWebView());
    // The address goes into a quoted src attribute, so & becomes &amp; and ' becomes &#39;; the
    // page's parser turns them back into the original address.
    EXPECT_NE(gif.view->gifWebView()->html().find("src=\"http://127.0.0.1/a.gif?x=1&amp;y=&#39;2&#39;\""), std::string::npos)
        << gif.view->gifWebView()->html();

    // Only web addresses go into the page.
    CustomAdRig script;
    script.view->displayWithJSONDictionary(Dictionary{{"image", "javascript:alert(1)"}, {"image_type", "anim_gif"}});
    // The image does arrive here, so the missing web view is due to the address and not to an
    // unfinished load.
    script.arrive({320, 50});
    EXPECT_FALSE(script.view->gifWebView());
}

TEST(VQLCustomDFPAdViewTest, DeferredDisplayHoldsTheCompanionAndThePixelsUntilTold) {
    testsupport::LoopbackServer server;
    server.respond("/display", 200);
    server.respond("/tap", 200);
    for (bool deferred : {false, true}) {
        CustomAdRig rig;
        // Both passes share one server and its counts add up, so each waits for one more request
        // than it found at its start.
        const std::size_t before = server.requestCount("/display");
        rig.view->setUseDeferredDisplay(deferred);
        rig.view->displayWithJSONDictionary(customAd({{"companion", "c7"},
                                                      {"display_tracking", Array{server.url("/display")}},
                                                      {"tap_tracking", Array{server.url("/tap")}}}));
        rig.arrive({320, 50});
        if (deferred) {
            // The first pass set the same id, so this holds only because that pass's rig cleared
            // it on destruction.
            EXPECT_FALSE(VQLCustomDFPAdView::lastCompanionAdId());
            rig.view->sendDeferredDisplay();
        }
        EXPECT_EQ(VQLCustomDFPAdView::lastCompanionAdId(), "c7");
        ASSERT_TRUE(server.waitForRequests(before + 1, "/display"));
        // A tap without a destination still counts.
        const std::size_t taps = server.requestCount("/tap");
        rig.view->simulateTap();
        ASSERT_TRUE(server.waitForRequests(taps + 1, "/tap"));
    }
    // Two requests over two passes means one display pixel each, so neither the deferred send nor
    // the tap sent it again.
    EXPECT_EQ(server.requestCount("/display"), 2u);
}
