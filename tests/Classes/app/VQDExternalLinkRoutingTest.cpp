/*
 * Checks how a link string becomes a request, how that request runs and what it reports.
 * VQDExternalLinkRequestManager picks the handler class and queues the request; the work happens
 * later on the main queue, which the tests run by draining the environment, and the delegate then
 * hears a begin and a finish. The later tests enter higher up, through the application host,
 * PeravoLinkOpener and the central controller, and look at the navigation stack, which is fetched
 * after launch().
 */
#include "AppShellTestFixture.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/app/PeravoLinkOpener.h"
#include "Classes/app/VQDExternalLinkMailLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkTwitterAPIHitLinkRequest.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQDTwitterAPIClient.h"
#include "Classes/app/VQUListenRoute.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/NavigationController.h"

#include <thread>

using platform::URLHandlers;

namespace {

// Records the delegate calls of the requests it watches, in order.
class RecordingLinkDelegate : public VQDExternalLinkRequestDelegate {
public:
    void linkRequestWillBegin(VQDExternalLinkRequest& r) override { calls.push_back("begin " + r.urlStr()); }
    // The outcome text goes into the same entry as the finish, so one list comparison covers both
    // order and result. The cast succeeds only for relay requests; for other classes the three
    // relay fields keep their starting values.
    void linkRequestDidFinish(VQDExternalLinkRequest& r) override {
        calls.push_back("finish " + r.urlStr() + ": " + r.outcome());
        if (auto hit = dynamic_cast<VQDExternalLinkTwitterAPIHitLinkRequest*>(&r)) {
            status = hit->twitterAPIHitStatus();
            results = hit->twitterAPIHitResults();
            params = hit->twitterAPIHitParams();
        }
    }
    std::vector<std::string> calls;
    // Starts at -1 so that the 0 of a refused relay call can be told from a finish that never
    // came.
    long status = -1;
    std::string results;
    std::map<std::string, std::string> params;
};

// Answers every call from another thread, as a network client would.
class FakeTwitterClient : public VQDTwitterAPIClient {
public:
    void performRequest(const std::string& url, const std::string& method, const std::map<std::string, std::string>& parameters,
                        Completion completion) override {
        calls.push_back(method + " " + url);
        lastParameters = parameters;
        // The completion runs off the calling thread, so the request has to cope with an answer
        // from elsewhere. The join means it has already run when performRequest returns, and no
        // thread outlives the test.
        std::thread([completion] { completion(200, "{\"ok\":true}"); }).join();
    }
    std::vector<std::string> calls;
    std::map<std::string, std::string> lastParameters;
};

// Builds a request without submitting it, so asking for a handler opens nothing. "none" stands for
// a null request, meaning that no class wanted the link.
std::string handlerFor(const std::string& url) {
    auto request = VQDExternalLinkRequestManager::requestForURLStr(url);
    return request ? request->className() : "none";
}

} // namespace

class LinkRoutingTest : public AppShellTest {
protected:
    // Gives the general app-link class a scheme it can claim. "unknown" and "nothing" are left
    // unregistered, so links with those schemes find no handler.
    LinkRoutingTest() { URLHandlers::registerScheme("otherapp"); }

    std::shared_ptr<VQDExternalLinkRequestManager> manager() { return VQDExternalLinkRequestManager::sharedInstance(); }
    // Submits and runs the request to its end.
    void run(const std::shared_ptr<VQDExternalLinkRequest>& request) {
        manager()->submitRequest(request);
        // Waits for the finished flag, which is also set on requests that end declined or refused,
        // so the same helper serves both kinds of case.
        EXPECT_TRUE(env_.runUntil([&] { return request->isFinished(); }));
    }
};

TEST_F(LinkRoutingTest, AChosenLocalServiceIsTheAPIHost) {
    // The same address is asked about before and after the override: the API host is looked up at
    // each request, not fixed once. The host alone is not enough, as the page without a method
    // parameter still goes to the browser class.
    EXPECT_EQ(handlerFor("http://127.0.0.1:9/v2/?method=getTrackListPages"), "VQDExternalLinkBrowserLinkRequest");
    ASSERT_TRUE(VQServerHosts::setServiceOverride(std::string("127.0.0.1:9")));
    EXPECT_EQ(handlerFor("http://127.0.0.1:9/v2/?method=getTrackListPages"), "VQDExternalLinkPeravoAPILinkRequest");
    EXPECT_EQ(handlerFor("http://127.0.0.1:9/web/page.html"), "VQDExternalLinkBrowserLinkRequest") << "no API method";
}

TEST_F(LinkRoutingTest, EachLinkGoesToTheFirstClassThatWantsIt) {
    // The order of this list decides between classes that could both take a link. The /twitterapi
    // address is on the same host as the /track address, which goes to the own-link class, but the
    // relay class stands earlier and gets it.
    EXPECT_EQ(VQDExternalLinkRequestManager::handlerClassNames(),
              (std::vector<std::string>{"VQDExternalLinkTwitterLinkRequest", "VQDExternalLinkTwitterAPIHitLinkRequest",
                                        "VQDExternalLinkVarnelloLinkRequest", "VQDExternalLinkPeravoAPILinkRequest",
                                        "VQDExternalLinkItunesLinkRequest", "VQDExternalLinkMailLinkRequest",
                                        "VQDExternalLinkBrowserLinkRequest", "VQDExternalLinkUIAppLinkRequest"}));
    // Schemes match in either case, as "PERAVO" shows, and an explicit port 443 still counts as
    // the API host. The maker's host must be the whole host name: found in the path, or as the
    // start of a longer host, it leaves the link to the browser class.
    const std::pair<std::string, std::string> cases[] = {
        {"varnello-free://x", "VQDExternalLinkVarnelloLinkRequest"},
        {"PERAVO://open?page=home_page", "VQDExternalLinkVarnelloLinkRequest"},
        {"varnello-ultrion://x?track_id=1", "VQDExternalLinkVarnelloLinkRequest"},
        {"https://www.varnello.net/track?track_id=1", "VQDExternalLinkVarnelloLinkRequest"},
        {"https://www.varnello.net/twitterapi?url=u&callback=cb", "VQDExternalLinkTwitterAPIHitLinkRequest"},
        {"https://evil.example/www.varnello.net/twitterapi?callback=cb", "VQDExternalLinkBrowserLinkRequest"},
        {"https://www.varnello.net.evil.example/x", "VQDExternalLinkBrowserLinkRequest"},
        {"https://api.varnello.net:443/v2/?method=getChart&type=top", "VQDExternalLinkPeravoAPILinkRequest"},
        {"itms-apps://store.example/app/1", "VQDExternalLinkItunesLinkRequest"},
        {"mailto:support@varnello.net", "VQDExternalLinkMailLinkRequest"},
        {"twitter://user?screen_name=v", "VQDExternalLinkTwitterLinkRequest"},
        {"http://example.org", "VQDExternalLinkBrowserLinkRequest"},
        {"otherapp://thing", "VQDExternalLinkUIAppLinkRequest"},
        {"unknown://thing", "none"},
        {"no link at all", "none"},
        {"", "none"},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(handlerFor(url), expected) << url;
    EXPECT_EQ(VQDExternalLinkRequestManager::requestForURLStr(std::nullopt), nullptr);

    // The own-link router: first choice for its schemes, nothing for other web addresses, and
    // the maker's site only when asked to take web addresses.
    EXPECT_EQ(VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStr("varnello-free://x"), 2);
    EXPECT_EQ(VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStr("http://example.org"), 1);
    EXPECT_EQ(
        VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStrShouldHandleWebURLs("https://www.varnello.net/", false), 1);

    // A server link goes by its action address and is carried by the request.
    auto link = PeravoExternalLink::initWithAttributes({{"url", platform::Value("mailto:a@varnello.net")}});
    auto request = VQDExternalLinkRequestManager::requestForExternalLink(link);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->className(), "VQDExternalLinkMailLinkRequest");
    EXPECT_EQ(request->link(), link);
    // A null link gives a null request, just as a nullopt string does, so callers have to test the
    // result before using it.
    EXPECT_EQ(VQDExternalLinkRequestManager::requestForExternalLink(nullptr), nullptr);
}

TEST_F(LinkRoutingTest, RequestsRunLaterOnTheMainQueueInOrderAndACancelledOneDoesNothing) {
    auto delegate = std::make_shared<RecordingLinkDelegate>();
    auto first = VQDExternalLinkRequestManager::requestForURLStr("mailto:a@varnello.net");
    auto cancelled = VQDExternalLinkRequestManager::requestForURLStr("http://example.org/cancelled");
    auto last = VQDExternalLinkRequestManager::requestForURLStr("otherapp://last");
    for (auto& r : {first, cancelled, last}) {
        // One delegate hears all three requests, so its list shows the order across them and not
        // only within each.
        r->setDelegate(delegate);
        manager()->submitRequest(r);
    }
    // A null request is ignored and takes no place in the queue: the count below is 3, not 4.
    manager()->submitRequest(nullptr);
    manager()->cancelRequest(cancelled);
    EXPECT_TRUE(delegate->calls.empty()); // nothing runs inside submit
    // Cancelling marks the request but leaves it queued. It is still counted here, and on its turn
    // it reports a begin and a finish with the outcome "cancelled", so a delegate waiting for the
    // finish is not left hanging.
    EXPECT_EQ(manager()->pendingRequestCount(), 3u);
    env_.drain();

    EXPECT_EQ(delegate->calls, (std::vector<std::string>{
                                   "begin mailto:a@varnello.net", "finish mailto:a@varnello.net: handed to the mail application",
                                   "begin http://example.org/cancelled", "finish http://example.org/cancelled: cancelled",
                                   "begin otherapp://last", "finish otherapp://last: handed to another application"}));
    // The cancelled address is absent, which shows that its begin and finish came without opening
    // anything.
    EXPECT_EQ(URLHandlers::openedURLs(), (std::vector<std::string>{"mailto:a@varnello.net", "otherapp://last"}));
    EXPECT_EQ(manager()->pendingRequestCount(), 0u);
}

TEST_F(LinkRoutingTest, WhetherAnAppOpensAURLIsAskedOncePerRun) {
    URLHandlers::registerScheme("later");
    EXPECT_TRUE(manager()->canUIAppOpenURLString("later://a"));
    URLHandlers::unregisterScheme("later");
    EXPECT_TRUE(manager()->canUIAppOpenURLString("later://a")); // the first answer holds
    EXPECT_FALSE(manager()->canUIAppOpenURLString("later://b"));
    EXPECT_FALSE(manager()->canUIAppOpenURLString(std::nullopt));
}

TEST_F(LinkRoutingTest, OwnLinksOpenTheirInstalledScreensWithEncodedValues) {
    auto request = std::make_shared<VQDExternalLinkVarnelloLinkRequest>(
        "varnello://x?page=map_page&type=a%26b%3Dc&lat=1.5&map_title=My%20map");
    // The page parameter picks the route and is left out of the rebuilt query. The other
    // parameters come out sorted by name, with a space written as "+": "My%20map" becomes
    // "My+map".
    EXPECT_EQ(request->routeName(), "map_page");
    // Values that came decoded out of the link go back encoded: a value cannot add a parameter.
    EXPECT_EQ(request->pageQueryString(), "lat=1.5&map_title=My+map&type=a%26b%3Dc");

    std::string seenType;
    // A route answers with the text that becomes the outcome, or with nullopt when it opens
    // nothing. This one needs a type, so the last case of the table below, which has none, ends
    // declined although the route is installed.
    VQDExternalLinkRoutes::setRoute("map_page", [&](VQDExternalLinkRequest& r) -> std::optional<std::string> {
        if (!r.url()->parameter("type")) return std::nullopt;
        seenType = r.url()->parameter("type").value_or("");
        return "opened the map";
    });
    run(request);
    EXPECT_EQ(seenType, "a&b=c");
    EXPECT_EQ(request->outcome(), "opened the map");
    EXPECT_TRUE(request->opened());

    // A link nothing opens ends declined: the command that opened it fails.
    const std::pair<std::string, std::string> cases[] = {
        {"varnello://x?track_id=9&page=home_page", "no screen for \"track_page\" in this build"},
        {"varnello://x?permissionRequest=location", "no screen for \"permission_location\" in this build"},
        {"varnello://x?page=feedback_form", "no screen for \"feedback_form\" in this build"},
        {"varnello://x?page=map_page", "\"map_page\" opens nothing with these parameters"},
    };
    // The first case shows that an item ID beats a named page: track_id=9 with page=home_page asks
    // for "track_page". The second builds its route name from the value, so "location" gives
    // "permission_location".
    for (const auto& [url, outcome] : cases) {
        auto r = VQDExternalLinkRequestManager::requestForURLStr(url);
        ASSERT_TRUE(r) << url;
        run(r);
        EXPECT_EQ(r->outcome(), outcome) << url;
        EXPECT_FALSE(r->opened()) << url;
    }
}

// The web site's item links and the map's own markers name the item by a short key: the item's
// page, unless the link names its page or its item in full.
TEST_F(LinkRoutingTest, ShortItemKeysOpenTheItemsPage) {
    const std::pair<const char*, const char*> cases[] = {
        {"varnello://?t=T005", "track_page"},
        {"varnello://?ar=A9", "artist_page"},
        {"varnello://?al=AL09", "album_page"},
        {"varnello://?page=map_page&t=T005", "map_page"},
        {"varnello://?album_id=AL09&t=T005", "album_page"},
        {"varnello://?tt=T005", ""},
    };
    // The route is worked out from the address alone, without running the request. An item named
    // in full goes before a short key, so album_id with t gives "album_page", and the unknown key
    // "tt" gives an empty route name.
    for (const auto& [url, route] : cases) EXPECT_EQ(VQDExternalLinkVarnelloLinkRequest(url).routeName(), route) << url;
    EXPECT_EQ(VQDExternalLinkVarnelloLinkRequest::itemParameterForShortKey("t"), "track_id");
    EXPECT_EQ(VQDExternalLinkVarnelloLinkRequest::itemParameterForShortKey("page"), std::nullopt);
}

// The relay signs calls with the user's account and puts the callback name into the page's
// script: only the maker's pages may ask, and only with a plain identifier.
TEST_F(LinkRoutingTest, TheSocialRelayAnswersOnlyTheMakersPagesWithAPlainCallback) {
    auto client = std::make_shared<FakeTwitterClient>();
    VQDTwitterAPIClient::setCurrent(client);
    // The params value is encoded twice. Reading the link turns it into "q=hello%20you&count=2";
    // splitting that and decoding each value gives "hello you" and "2". With a single encoding its
    // "&" would end the parameter early.
    const std::string relay = "https://www.varnello.net/twitterapi?url=https%3A%2F%2Fapi.social.example%2F1.1%2Fx.json"
                              "&method=GET&params=q%3Dhello%2520you%26count%3D2&callback=";
    struct Case {
        std::optional<std::string> origin;
        std::string callback;
        bool called;
    };
    // The origin must be https on the maker's site, where the "m." host counts too, and a missing
    // origin is a refusal. The callback may hold letters, digits, "_" and "$", as in "_cb$1"; a
    // dot, brackets or an empty name is refused.
    const Case cases[] = {
        {"https://www.varnello.net/charts", "onTweets", true},
        {"https://m.varnello.net/", "_cb$1", true},
        {std::nullopt, "onTweets", false},
        {"http://www.varnello.net/charts", "onTweets", false},
        {"https://evil.example/varnello.net", "onTweets", false},
        {"https://www.varnello.net/charts", "alert(1);x", false},
        {"https://www.varnello.net/charts", "a.b", false},
        {"https://www.varnello.net/charts", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin.value_or("no origin") + " " + c.callback);
        // The client is shared by all cases, so calls left over from the case before would spoil
        // the count.
        client->calls.clear();
        auto request = std::dynamic_pointer_cast<VQDExternalLinkTwitterAPIHitLinkRequest>(
            VQDExternalLinkRequestManager::requestForURLStr(relay + c.callback));
        ASSERT_TRUE(request);
        // The origin is not part of the link; it has to be set on the request before it is
        // submitted.
        request->setOriginURLStr(c.origin);
        auto delegate = std::make_shared<RecordingLinkDelegate>();
        request->setDelegate(delegate);
        run(request);
        EXPECT_EQ(client->calls.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(client->calls[0], "GET https://api.social.example/1.1/x.json");
            EXPECT_EQ(client->lastParameters, (std::map<std::string, std::string>{{"q", "hello you"}, {"count", "2"}}));
            EXPECT_EQ(delegate->status, 200);
            EXPECT_EQ(delegate->results, "{\"ok\":true}");
            EXPECT_EQ(delegate->params.at("callback"), c.callback);
        } else {
            // A refused call still finishes, with status 0 and nothing in the results or
            // parameters, so not even the callback name comes back to the delegate.
            EXPECT_EQ(delegate->status, 0);
            EXPECT_EQ(delegate->results, "");
            EXPECT_TRUE(delegate->params.empty());
        }
    }
}

// A page of the maker's may not steer the signed call elsewhere than the social network's API.
TEST_F(LinkRoutingTest, TheSocialRelayCallsOnlyTheAPIHostOverHTTPS) {
    auto client = std::make_shared<FakeTwitterClient>();
    VQDTwitterAPIClient::setCurrent(client);
    // In turn: plain http, another host, a longer host that only begins with the API's name, and
    // no address at all.
    for (const char* api : {"http%3A%2F%2Fapi.social.example%2Fx", "https%3A%2F%2Fevil.example%2Fx",
                            "https%3A%2F%2Fapi.social.example.evil.example%2Fx", ""}) {
        SCOPED_TRACE(api);
        client->calls.clear();
        auto request =
            std::dynamic_pointer_cast<VQDExternalLinkTwitterAPIHitLinkRequest>(VQDExternalLinkRequestManager::requestForURLStr(
                std::string("https://www.varnello.net/twitterapi?url=") + api + "&method=GET&callback=cb"));
        ASSERT_TRUE(request);
        // This origin and the callback "cb" are of the accepted kind, so the API address is the
        // only reason for the refusal.
        request->setOriginURLStr(std::string("https://www.varnello.net/charts"));
        auto delegate = std::make_shared<RecordingLinkDelegate>();
        request->setDelegate(delegate);
        run(request);
        EXPECT_TRUE(client->calls.empty());
        EXPECT_EQ(delegate->status, 0);
    }
}

// Through the application: a link handed to it goes home; links of others are declined.
TEST_F(LinkRoutingTest, TheApplicationOpensItsOwnLinksThroughTheCentralController) {
    platform::ApplicationHost& host = launch();
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    ASSERT_TRUE(navigation);
    // A second page on the stack makes going home visible, as the count falls from 2 to 1.
    navigation->pushViewController(std::make_shared<platform::ViewController>(), false);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);

    // The return value tells at once whether the application takes the link; the opening itself
    // waits for the main queue.
    EXPECT_FALSE(host.openURL("http://example.org"));
    EXPECT_TRUE(host.openURL("varnello://open?page=home_page"));
    EXPECT_EQ(navigation->viewControllers().size(), 2u); // not yet: it runs on the main queue
    env_.drain();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // The command line's opener says what took each link; nothing answers at once. Listening
    // for music switches the wake phrase off.
    std::vector<bool> hotPhrase;
    VQUListenRoute::setHotPhraseSwitch([&hotPhrase](bool enable) { hotPhrase.push_back(enable); });
    std::map<std::string, PeravoLinkOpener::Opened> opened;
    // The callback copies url because it can run after its loop step has ended; the map is held by
    // reference and outlives the drain.
    for (std::string url : {"varnello-free://x?page=home_page&autolisten=1", "http://example.org", "nothing://x"})
        PeravoLinkOpener::open(url, [&opened, url](const PeravoLinkOpener::Opened& o) { opened[url] = o; });
    // One answer is in before the queue has run; the other two arrive with the drain.
    EXPECT_EQ(opened.size(), 1u);
    env_.drain();
    ASSERT_EQ(opened.size(), 3u);
    const auto& own = opened["varnello-free://x?page=home_page&autolisten=1"];
    EXPECT_EQ(own.requestClass, "VQDExternalLinkVarnelloLinkRequest");
    EXPECT_EQ(own.outcome, "opened the home page and started listening");
    // Tested first because front() on an empty vector is undefined. Only the first switch call is
    // checked, and it must turn the phrase off.
    ASSERT_FALSE(hotPhrase.empty());
    EXPECT_FALSE(hotPhrase.front());
    EXPECT_TRUE(own.byCentralController);
    EXPECT_EQ(opened["http://example.org"].requestClass, "VQDExternalLinkBrowserLinkRequest");
    EXPECT_FALSE(opened["http://example.org"].byCentralController);
    EXPECT_FALSE(opened["nothing://x"].taken);
    EXPECT_EQ(PeravoLinkOpener::describe("nothing://x", opened["nothing://x"]), "Nothing opens nothing://x");
    // The user's link is shown with its escapes written out, never sent to the terminal raw.
    EXPECT_EQ(PeravoLinkOpener::describe("nothing://\x1b[2Jx", opened["nothing://x"]), "Nothing opens nothing://\\x1b[2Jx");
}

// A link's "autoplay" asks the page it opens to play its list by itself once loaded.
TEST_F(LinkRoutingTest, AnAutoplayLinkOpensItsPageToPlay) {
    launch();
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    ASSERT_TRUE(navigation);
    // "1" and "true" ask for playing; "no" or a missing parameter does not. The outcome text
    // differs too, so the command line can say which happened.
    const struct {
        const char* url;
        const char* outcome;
        bool autoplay;
    } cases[] = {
        {"varnello://open?page=profile_page&autoplay=1", "opened the history to play", true},
        {"varnello://open?page=favorites_page&autoplay=true", "opened the favourites to play", true},
        {"varnello://open?page=profile_page", "opened the history", false},
        {"varnello://open?page=favorites_page&autoplay=no", "opened the favourites", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<PeravoLinkOpener::Opened> opened;
        PeravoLinkOpener::open(c.url, [&opened](const PeravoLinkOpener::Opened& o) { opened = o; });
        env_.drain();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->outcome, c.outcome);
        // History and favourites are both shown by this controller class, so the outcome text is
        // what tells them apart here.
        auto page = std::dynamic_pointer_cast<ProfileViewControllerNew>(navigation->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(autoPlayPlaylist(*page), c.autoplay);
        // Back to the root before the next case, so that the top page found there is the one its
        // own link opened.
        navigation->popToRootViewControllerAnimated(false);
        env_.drain();
    }
    // A page of the page map, opened as a card page, gets the flag the same way.
    for (bool autoplay : {true, false}) {
        std::optional<PeravoLinkOpener::Opened> opened;
        PeravoLinkOpener::open(std::string("varnello://open?page=list_cards_page") + (autoplay ? "&autoplay=1" : ""),
                               [&opened](const PeravoLinkOpener::Opened& o) { opened = o; });
        env_.drain();
        ASSERT_TRUE(opened);
        // Unlike the history and favourites, this outcome reads the same with and without
        // autoplay, so only the flag on the page shows the difference.
        EXPECT_EQ(opened->outcome, "opened the page \"list_cards_page\"");
        auto page = navigation->topViewController();
        // The top page must not be the root, or the flag would be read from a page the link did
        // not open.
        ASSERT_TRUE(page && page != navigation->viewControllers().front());
        EXPECT_EQ(autoPlayPlaylist(*page), autoplay);
        navigation->popToRootViewControllerAnimated(false);
        env_.drain();
    }
}

TEST_F(LinkRoutingTest, AMailLinkThatCannotBeSentIsDeclined) {
    // With no application left for the scheme, the controller says no straight away instead of
    // queueing a request that must fail, and the pending count is 0 after the drain.
    URLHandlers::unregisterScheme("mailto");
    EXPECT_FALSE(VarnelloController::sharedInstance()->handleUrlStr("mailto:a@varnello.net"));
    env_.drain();
    EXPECT_EQ(manager()->pendingRequestCount(), 0u);
}
