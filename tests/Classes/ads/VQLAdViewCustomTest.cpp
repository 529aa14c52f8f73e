/*
 * Checks how a custom banner sorts the links of its page: those the installed routing handles are
 * submitted to it and not navigated to, and others load in the banner. A bridge link's answer
 * comes back as a script call evaluated in the page, which ends that request; requests still open
 * are cancelled when the banner goes away. The rig stands in for the routing and keeps the replies
 * so that the test can answer when it chooses.
 */
#include "Classes/ads/VQLAdViewCustom.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Cancelling just sets a flag, which a test can read through its own shared pointer after the
// banner is gone.
struct Submitted : VQUWebLinkRouting::Request {
    bool cancelled = false;
    void cancel() override { cancelled = true; }
};

// Routing that takes links of "app:" and "bridge:"; bridge calls are answered by the test.
struct RoutingRig {
    platform::TestEnvironment env;
    std::vector<std::string> submitted;
    std::vector<VQUWebLinkRouting::APIReply> replies;
    std::vector<std::shared_ptr<Submitted>> requests;
    RoutingRig() {
        VQUWebLinkRouting routing;
        routing.handles = [](const std::string& url) { return url.starts_with("app:") || url.starts_with("bridge:"); };
        routing.submit = [this](const std::string& url, const std::optional<std::string>&, VQUWebLinkRouting::APIReply reply) {
            submitted.push_back(url);
            // Replies are kept for bridge links alone while requests are kept for both, so the
            // indexes differ: replies[0] belongs to requests[1].
            if (url.starts_with("bridge:")) replies.push_back(std::move(reply));
            requests.push_back(std::make_shared<Submitted>());
            return requests.back();
        };
        VQUWebLinkRouting::install(std::move(routing));
    }
    // The installed routing is shared and its submit function holds a pointer to this rig, so it
    // must be removed before the rig is gone.
    ~RoutingRig() { VQUWebLinkRouting::resetForTesting(); }
};

} // namespace

TEST(VQLAdViewCustomTest, OwnLinksGoToTheirHandlersAndPlainLinksNavigateInTheBanner) {
    RoutingRig rig;
    auto banner = VQLAdViewCustom::initWithFrame({0, 0, 320, 50});
    banner->setContent(PeravoBrowserContent::initWithAttributes({{"html", "<a href=\"app:open\">x</a>"}}));
    EXPECT_EQ(banner->contentSize(), (platform::Size{320, 50}));
    auto& web = *banner->webview();
    EXPECT_FALSE(banner->webViewShouldStartLoadWithRequest(web, "app:open", platform::WebViewNavigationType::LinkClicked));
    EXPECT_TRUE(
        banner->webViewShouldStartLoadWithRequest(web, "https://ads.example/", platform::WebViewNavigationType::LinkClicked));
    EXPECT_FALSE(banner->webViewShouldStartLoadWithRequest(web, "bridge:call", platform::WebViewNavigationType::LinkClicked));
    EXPECT_EQ(rig.submitted, (std::vector<std::string>{"app:open", "bridge:call"}));
    ASSERT_EQ(banner->requests().size(), 2u);

    // The bridge's answer reaches the page as a string; the request is done.
    rig.replies[0](200, "a\"b\\c\nd\u2028e alert(1)//", "cb");
    EXPECT_EQ(banner->requests().size(), 1u);
    ASSERT_EQ(web.evaluatedScripts().size(), 1u);
    const std::string& script = web.evaluatedScripts()[0];
    EXPECT_TRUE(script == "cb(200,\"a\\\"b\\\\c\\u000ad\\u2028e alert(1)//\");") << script;

    // The rest is cancelled with the banner.
    auto pending = rig.requests[0];
    banner.reset();
    EXPECT_TRUE(pending->cancelled);
}

TEST(VQLAdViewCustomTest, OnlyPlainIdentifiersAreCalledBack) {
    // The name is written into the script unquoted, so anything beyond one identifier would run as
    // code. Even a newline after a good name is refused.
    for (const char* bad : {"", "alert(1)//", "a.b", "1x", "x;y", "f\n"})
        EXPECT_FALSE(VQLAdViewCustom::replyScript(bad, 200, "")) << bad;
    EXPECT_EQ(VQLAdViewCustom::replyScript("_cb$1", 0, ""), "_cb$1(0,\"\");");
}
