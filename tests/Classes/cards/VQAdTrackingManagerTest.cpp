/*
 * Checks the requests sent when an ad is shown or tapped, which URLs may be tracked, and which
 * hosts receive the application's user agent. The ad record comes from a parsed page, and a
 * loopback server records the requests that arrive.
 */
#include "Classes/cards/VQAdTrackingManager.h"
#include "Classes/Model/VQFAdTracking.h"
#include "Classes/cards/VQAdPixelOperation.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/TestEnvironment.h"
#include "support/LoopbackServer.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The page ad of a parsed page carrying the given tracking URLs.
std::shared_ptr<VQFAdTracking> adWith(platform::TestEnvironment& env, const std::string& impression, const std::string& click) {
    // The URLs are placed in the XML unescaped, so they must not contain quotes or ampersands.
    auto page = VQFPageContentDataSource::initWithXMLData(testsupport::bytes(
        "<corvane><data_objects><data_object type=\"page_ad\"><ad_tracking id=\"a\"><impression_url url=\"" + impression +
        "\"/><click_url url=\"" + click + "\"/></ad_tracking></data_object></data_objects></corvane>"));
    page->parsePageWithCompletionHandler([](bool, const std::optional<platform::Error>&) {}, nullptr);
    // Pending work has to run before the shared object is read, because the parse may finish only
    // then.
    env.drain();
    return VQFPageObjectAs<VQFAdTracking>(page->sharedObjectForKey("page_ad"));
}

} // namespace

TEST(VQAdTrackingManagerTest, ImpressionsOncePerRecordClicksOnEveryTapAndOnlyWebURLs) {
    platform::TestEnvironment env;
    testsupport::LoopbackServer server;
    server.respond("/i", 200);
    server.respond("/c", 200);
    auto ad = adWith(env, server.url("/i"), server.url("/c"));
    ASSERT_TRUE(ad);
    VQAdTrackingManager manager;
    manager.trackAdForDisplay(ad);
    manager.trackAdForDisplay(ad);
    manager.trackAdForTap(ad);
    manager.trackAdForTap(ad);
    // A null ad is ignored and adds no request to the three expected.
    manager.trackAdForDisplay(nullptr);
    manager.trackAdForTap(nullptr);
    ASSERT_TRUE(env.runUntil([&] { return server.requests().size() >= 3; }));
    // Waiting stops at three requests; draining afterwards gives a surplus one, such as a second
    // impression, the chance to show up.
    env.drain();
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    // The order of arrival isn't fixed, so the paths are sorted before comparing.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/c", "/c", "/i"}));

    const struct {
        const char* url;
        bool trackable;
    } urls[] = {{"http://a.example/x", true},
                {"HTTPS://a.example/x", true},
                {"file:///etc/passwd", false},
                {"javascript:alert(1)", false},
                {"ftp://a.example/x", false},
                {"http://", false},
                {"", false}};
    for (const auto& u : urls) EXPECT_EQ(VQAdTrackingManager::isTrackableURL(u.url), u.trackable) << u.url;
}

// The host must be one of the domains or end in a dot followed by one. Letter case and port don't
// matter, and the host starts after the last @, so in the fourth case it is evil.example.
TEST(VQAdTrackingManagerTest, OnlyTheMakersDomainsGetTheApplicationsUserAgent) {
    platform::TestEnvironment env;
    const struct {
        const char* url;
        bool appAgent;
    } cases[] = {{"https://api.varnello.net/pixel?a=1", true}, {"http://varnello.com/p", true},
                 {"http://IMAGES.Varnello.COM:8080/p", true},  {"http://user@varnello.com@evil.example/p", false},
                 {"http://evilvarnello.com/p", false},         {"http://varnello.com.evil.example/p", false},
                 {"http://peravo-ads.example/p", false},       {"ftp://varnello.com/p", false}};
    for (const auto& c : cases) EXPECT_EQ(VQAdPixelOperation::userAgentForURL(c.url).has_value(), c.appAgent) << c.url;

    testsupport::LoopbackServer server;
    server.respond("/i", 200);
    // Calling main() directly runs the operation on this thread, so the request has been recorded
    // by the time it returns.
    VQAdPixelOperation(server.url("/i")).main();
    const auto requests = server.requests(); // a copy: each call answers a new one
    ASSERT_EQ(requests.size(), 1u);
    const auto agent = requests[0].headers.find("user-agent");
    // The loopback host is none of the maker's domains, so either no user agent arrives or one
    // that differs from the application's.
    EXPECT_TRUE(agent == requests[0].headers.end() || agent->second != PeravoGrabber::defaultUserAgent());
}
