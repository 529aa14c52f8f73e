/*
 * Fetches XML from a loopback server and checks what the completion handler receives: a document,
 * an error, or neither after a cancel. Each test sets up a reply, starts a fetch with the handler
 * of a FetchOutcome and turns the run loop until the outcome has been called. Transport errors and
 * parse errors are told apart by their domain. Handlers write into the outcome through a plain
 * pointer, so it has to stay in place until the fetch is over.
 */
#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQDUserAgent.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/private/NetworkThread.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using testsupport::LoopbackServer;
using testsupport::RefusingPort;

// Binary mode keeps the line ends as they are in the file. A fixture that can't be opened gives an
// empty string, which shows up later as a parse error.
std::string fetcherFixture(const std::string& name) {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/xml/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

struct FetchOutcome {
    int calls = 0;
    bool offMain = false;
    std::shared_ptr<VQDDataDocument> document;
    std::optional<platform::Error> error;

    // The handler captures this, so the outcome must not be moved or destroyed before the call.
    // offMain stays true once a call came on another thread, while document and error hold what
    // the latest call brought.
    VQDXMLDocumentFetcher::CompletionHandler handler() {
        return [this](std::shared_ptr<VQDDataDocument> d, std::optional<platform::Error> e) {
            ++calls;
            offMain = offMain || !platform::RunLoop::isMainThread();
            document = std::move(d);
            error = std::move(e);
        };
    }
};

class VQDXMLDocumentFetcherTest : public ::testing::Test {
protected:
    VQDXMLDocumentFetcherTest() { VQDLogHelper::installAPIErrorReporting(); }

    bool done(const FetchOutcome& outcome) {
        return env.runUntil([&] { return outcome.calls > 0; });
    }
    // Failures are reported a moment after the last connection failed.
    bool failed(const FetchOutcome& outcome) {
        // done() would not do here: the clock must also move on by the grabber's report delay
        // before the error is handed over.
        return testsupport::runUntilAdvancing(
            env, [&] { return outcome.calls > 0; }, PeravoGrabber::kFailureReportDelay);
    }

    // Declared before the server and therefore destroyed after it.
    platform::TestEnvironment env;
    LoopbackServer server;
};

TEST_F(VQDXMLDocumentFetcherTest, BuildsTheDocumentFromTheRootsChildren) {
    server.respond("/session", 200, fetcherFixture("session.xml"), "text/xml");
    FetchOutcome outcome;
    VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(server.url("/session"), outcome.handler());
    ASSERT_TRUE(done(outcome));
    // Draining gives a second, unwanted call the chance to happen before the calls are counted.
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.offMain);
    EXPECT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.document);

    auto root = outcome.document->rootElement();
    EXPECT_EQ(root->name(), "session");
    EXPECT_EQ(root->attributes()->at("version"), platform::Value("3"));
    EXPECT_FALSE(root->body().has_value()); // text directly inside the root is not kept
    ASSERT_EQ(root->countOfElements(), 4u);
    std::vector<std::string> names;
    for (const auto& child : root->elements()) names.push_back(child->name());
    EXPECT_EQ(names, (std::vector<std::string>{"settings", "message", "ext:features", "empty"}));
    EXPECT_EQ(root->objectInElementsAtIndex(0)->countOfElements(), 2u);
    // Elements below the top level find the document too, here a grandchild of the root.
    EXPECT_EQ(root->objectInElementsAtIndex(2)->objectInElementsAtIndex(1)->document(), outcome.document);
}

TEST_F(VQDXMLDocumentFetcherTest, TransportFailureGivesTheGrabbersError) {
    RefusingPort refused;
    testsupport::ClosingServer closing;
    // The body of this reply is well-formed XML, so only the status can make the fetch fail.
    server.respond("/broken", 500, "<error/>");
    for (std::string url : {refused.url("/x"), closing.url("/x"), server.url("/broken")}) {
        FetchOutcome outcome;
        VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(url, outcome.handler());
        ASSERT_TRUE(failed(outcome)) << url;
        EXPECT_FALSE(outcome.document) << url;
        ASSERT_TRUE(outcome.error) << url;
        EXPECT_EQ(outcome.error->domain, "NSURLErrorDomain") << url;
    }
}

TEST_F(VQDXMLDocumentFetcherTest, MalformedOrEmptyRepliesAreParseErrors) {
    server.respond("/malformed", 200, "<r>\n<a>one</a>\n<b></r>", "text/xml");
    server.respond("/empty", 200, "", "text/xml");
    server.respond("/html", 200, "not xml at all", "text/html");
    for (std::string path : {"/malformed", "/empty", "/html"}) {
        FetchOutcome outcome;
        VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(server.url(path), outcome.handler());
        ASSERT_TRUE(done(outcome)) << path;
        EXPECT_FALSE(outcome.document) << path;
        ASSERT_TRUE(outcome.error) << path;
        EXPECT_EQ(outcome.error->domain, VQDXMLDocumentParserPX::ErrorDomain) << path;
    }
    FetchOutcome malformed;
    VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(server.url("/malformed"), malformed.handler());
    ASSERT_TRUE(done(malformed));
    // Lines count from 1: the unclosed b meets the end tag of r on the third line of the reply.
    EXPECT_EQ(malformed.error->userInfo.at("NSXMLParserErrorLineNumber"), platform::Value(3));
}

TEST_F(VQDXMLDocumentFetcherTest, CancelBeforeTheReplyCallsTheHandlerOnceWithNothing) {
    server.hold("/slow");
    server.respond("/slow", 200, "<r><a/></r>", "text/xml");
    FetchOutcome outcome;
    auto fetcher = VQDXMLDocumentFetcher::fetcher();
    fetcher->fetchDocumentFromURLString(server.url("/slow"), outcome.handler());
    // The request must have reached the server before the cancel, or the test would cancel a fetch
    // that is not yet under way.
    ASSERT_TRUE(server.waitForRequests(1, "/slow"));
    fetcher->cancel();
    // No run loop turn lies between cancel() and this check, so the handler is called from within
    // cancel(). Neither document nor error is set, which tells a cancel from a failure.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.document);
    EXPECT_FALSE(outcome.error);

    // Now the held reply may go out. It must not lead to a second call, even with the test's
    // pointer to the fetcher gone.
    server.release();
    fetcher.reset();
    EXPECT_TRUE(env.drain());
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(VQDXMLDocumentFetcherTest, PostsTheBodyInCompactEscapedUTF8) {
    server.handle("/sync", [](const LoopbackServer::Request& request) {
        LoopbackServer::Response response;
        response.contentType = "text/xml";
        // Sends the method back as an attribute, so the client side can check it in the parsed
        // document.
        response.body = "<ok method=\"" + request.method + "\"/>";
        return response;
    });
    auto item = VQDDataElement::dataElementWithName("item", platform::Dictionary{{"title", "Caf\xc3\xa9 & \"Bar\""}}, "a < b",
                                                    std::nullopt);
    auto body = VQDDataDocument::documentWithRootElement(
        VQDDataElement::dataElementWithName("sync", std::nullopt, std::nullopt, VQDDataElement::Elements{item}));

    FetchOutcome outcome;
    VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString(server.url("/sync"), body, outcome.handler());
    ASSERT_TRUE(done(outcome));
    ASSERT_EQ(server.requests().size(), 1u);
    // No line breaks and no XML declaration are sent. The two bytes of the accented letter go out
    // as they are; only the ampersand, the quotes and the less-than sign are escaped.
    EXPECT_EQ(server.requests()[0].body, "<sync><item title=\"Caf\xc3\xa9 &amp; &quot;Bar&quot;\">a &lt; b</item></sync>");
    ASSERT_TRUE(outcome.document);
    // The test names no method: passing a body is what makes the request a POST.
    EXPECT_EQ(outcome.document->rootElement()->attributes()->at("method"), platform::Value("POST"));
}

TEST_F(VQDXMLDocumentFetcherTest, TextThatIsNoURLStillReachesTheHandler) {
    FetchOutcome outcome;
    // The problem is reported through the handler like other failures, so a caller has one place
    // to deal with errors.
    VQDXMLDocumentFetcher::fetcher()->fetchDocumentFromURLString("not a url", outcome.handler());
    ASSERT_TRUE(done(outcome));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, -1000);
}

} // namespace
