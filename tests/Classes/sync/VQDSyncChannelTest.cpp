/*
 * Exercises a sync channel in two ways: over HTTP, against a loopback server that records the
 * requests it gets, and directly, through the judging, parsing and naming functions. The fixture
 * points the service host at the loopback port before a test body runs and clears that setting
 * afterwards. Completions write into an Outcome, which the test polls while the environment runs
 * pending work. Sending and judging are separate steps: a completion hands over a document or
 * none, and judgeReply then turns that into an element or an error.
 */
#include "Classes/sync/VQDSyncChannel.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/sync/VQDSyncErrors.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using testsupport::LoopbackServer;
using Query = std::map<std::string, std::string>;

// Splits at '&' and at the first '=' and decodes both halves, so a comparison does not depend on
// parameter order or escaping. A repeated name fails the test here, because the map would keep
// just the last value and hide the repeat. Text that cannot be decoded becomes "?".
Query parseQuery(const std::string& query) {
    Query pairs;
    std::stringstream in(query);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        auto equals = pair.find('=');
        auto name = stringByURLDecoding(pair.substr(0, equals)).value_or("?");
        EXPECT_EQ(pairs.count(name), 0u) << "repeated " << name;
        // A piece without '=' gets an empty value. The test for npos is needed because npos + 1
        // wraps to 0, and substr(0) would return the name as its own value.
        pairs[name] = stringByURLDecoding(equals == std::string::npos ? "" : pair.substr(equals + 1)).value_or("?");
    }
    return pairs;
}

// Builds a root with a single child. The attributes go on the child, and nullopt gives it none,
// which is how a reply without a success attribute is made.
std::shared_ptr<VQDDataDocument> reply(const std::string& root, const std::string& child,
                                       std::optional<platform::Dictionary> attributes) {
    auto element = VQDDataElement::dataElementWithName(child, std::move(attributes));
    return VQDDataDocument::documentWithRootElement(
        VQDDataElement::dataElementWithName(root, std::nullopt, std::nullopt, VQDDataElement::Elements{element}));
}

class VQDSyncChannelTest : public ::testing::Test {
protected:
    VQDSyncChannelTest() {
        // The same status reply answers every kind of request, even a diff or a push. That
        // suffices because the completion passes the document on without checking which element it
        // holds.
        server.handle("/v2/", [](const LoopbackServer::Request&) {
            LoopbackServer::Response response;
            response.contentType = "text/xml";
            response.body = "<corvane><get_user_data_status success=\"true\"/></corvane>";
            return response;
        });
        // The members exist before this body runs, so the port is already known. The override is
        // static state shared with later tests, hence the reset in the destructor.
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(server.port())));
    }
    ~VQDSyncChannelTest() override { VQServerHosts::resetForTesting(); }

    struct Outcome {
        int calls = 0;
        std::shared_ptr<VQDDataDocument> document;
        std::optional<platform::Error> error;
    };
    // The callback keeps a reference, so the Outcome must outlive the request. Calls are counted
    // rather than flagged, so that a test can tell one call from two.
    VQDSyncChannel::Completion record(Outcome& outcome) {
        return [&outcome](std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
            ++outcome.calls;
            outcome.document = std::move(document);
            outcome.error = std::move(error);
        };
    }

    platform::TestEnvironment env;
    LoopbackServer server;
};

TEST_F(VQDSyncChannelTest, EachRequestCarriesExactlyItsParameters) {
    VQDSyncChannel searches(VQDSyncChannel::Searches);
    VQDSyncChannel bookmarks(VQDSyncChannel::Bookmarks);
    // The token is the text {"r":7} and is expected as the key of each bookmarks request below.
    // The searches channel gets no token and sends an empty key instead of leaving the parameter
    // out.
    bookmarks.setClientRevisionToken(VQDSyncChannel::stringForRevision(7));
    auto actions = VQDDataDocument::documentWithRootElement(VQDDataElement::dataElementWithName("actions"));

    struct Case {
        std::function<void(VQDSyncChannel::Completion)> send;
        std::string method;
        Query query;
    };
    // Absent arguments are treated in two ways. A missing stop token is still sent as an empty
    // value (third case), while a missing position or length leaves its parameter out (fourth
    // case). The maps are compared whole, so an extra parameter fails as surely as a lost one.
    const Case cases[] = {
        {[&](auto done) { searches.enquireUserStatusCompletion(done); },
         "GET",
         {{"method", "getUserDataStatus"}, {"interface", "searches"}, {"key", ""}}},
        {[&](auto done) { bookmarks.enquireUserDiffCompletion(done); },
         "GET",
         {{"method", "getUserDataDiff"}, {"interface", "bookmarks"}, {"key", "{\"r\":7}"}}},
        {[&](auto done) { searches.receiveUserDataServerToken(std::nullopt, 50, 50, done); },
         "GET",
         {{"method", "getUserData"}, {"interface", "searches"}, {"key", ""}, {"stop", ""}, {"position", "50"}, {"length", "50"}}},
        {[&](auto done) { bookmarks.receiveUserDataServerToken("{\"r\":9}", std::nullopt, std::nullopt, done); },
         "GET",
         {{"method", "getUserData"}, {"interface", "bookmarks"}, {"key", "{\"r\":7}"}, {"stop", "{\"r\":9}"}}},
        {[&](auto done) { bookmarks.sendUserData(actions, done); },
         "POST",
         {{"method", "setUserData"}, {"interface", "bookmarks"}, {"key", "{\"r\":7}"}}},
    };
    // The server keeps its requests across cases, so case i finds its own at index i. The size
    // check shows that each send made exactly one request, and it guards the indexing below.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Outcome outcome;
        cases[i].send(record(outcome));
        ASSERT_TRUE(env.runUntil([&] { return outcome.calls > 0; })) << i;
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_EQ(server.requests().size(), i + 1);
        const auto request = server.requests()[i];
        EXPECT_EQ(request.path, "/v2/") << i;
        EXPECT_EQ(request.method, cases[i].method) << i;
        EXPECT_EQ(parseQuery(request.query), cases[i].query) << i;
        ASSERT_TRUE(outcome.document) << i;
        EXPECT_FALSE(outcome.error);
    }
    // The push is the last case, so the last request holds the serialized document: an empty
    // element closes itself, with a space before the slash.
    EXPECT_EQ(server.requests().back().body, "<actions />");
}

TEST_F(VQDSyncChannelTest, TheRealDataHostIsReachedOverHTTPSOnPort443) {
    // Drops the loopback override set by the fixture; otherwise the URL would name the local
    // server. Nothing is sent here, the URL is only built.
    VQServerHosts::resetForTesting();
    VQDSyncChannel channel(VQDSyncChannel::Searches);
    auto url = channel.urlForParameters({{"method", platform::Value("getUserDataStatus")}});
    EXPECT_EQ(url, "https://" + VQServerHosts::dataHost() + ":443/v2/?method=getUserDataStatus");
}

TEST_F(VQDSyncChannelTest, AReplyThatIsNotXMLArrivesAsNoDocumentAndIsJudgedByItsRoot) {
    // The transfer itself succeeds with 200, so no error arrives and the unreadable body shows
    // only as a missing document. Judging then yields the code the caller passed in and names
    // "corvane", the root it looked for.
    server.respond("/v2/", 200, "this is { not xml", "text/plain");
    VQDSyncChannel channel(VQDSyncChannel::Searches);
    Outcome outcome;
    channel.enquireUserStatusCompletion(record(outcome));
    ASSERT_TRUE(env.runUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.document);
    EXPECT_FALSE(outcome.error);
    auto judged = channel.judgeReply(outcome.document, outcome.error, "get_user_data_status", VQDSyncErrorStatusServer);
    ASSERT_TRUE(judged.error);
    EXPECT_EQ(judged.error->code, VQDSyncErrorStatusServer);
    EXPECT_EQ(judged.error->userInfo.at(kVQDSyncErrorXMLElementNameKey), platform::Value("corvane"));
}

TEST(VQDSyncChannelJudgeTest, RepliesAreJudgedInOrder) {
    using Attributes = std::optional<platform::Dictionary>;
    struct Case {
        std::shared_ptr<VQDDataDocument> document;
        std::string element;
        long code;
        // An empty optional means that the key must be absent from userInfo, not present with an
        // empty text.
        std::optional<std::string> failedElement;
        std::optional<std::string> failedAttribute;
        long serverCode;
    };
    // The rows follow the order of the checks. A missing document and a wrong root both name the
    // root, a missing child names the child, and an absent or empty success also names the
    // attribute. A success that is present but false names neither; its error text gives the
    // server code, so "out_of_date" becomes 3 and no error text becomes 0.
    const Case cases[] = {
        {nullptr, "get_user_data_status", 2, "corvane", std::nullopt, 0},
        {reply("other", "get_user_data_status", Attributes{{{"success", "true"}}}), "get_user_data_status", 2, "corvane",
         std::nullopt, 0},
        {reply("corvane", "something", Attributes{{{"success", "true"}}}), "get_user_data_status", 2, "get_user_data_status",
         std::nullopt, 0},
        {reply("corvane", "get_user_data_diff", Attributes{{{"success", ""}}}), "get_user_data_diff", 4, "get_user_data_diff",
         "success", 0},
        {reply("corvane", "get_user_data", std::nullopt), "get_user_data", 6, "get_user_data", "success", 0},
        {reply("corvane", "set_user_data", Attributes{{{"success", "false"}, {"error", "out_of_date"}}}), "set_user_data", 8,
         std::nullopt, std::nullopt, 3},
        {reply("corvane", "set_user_data", Attributes{{{"success", "no"}}}), "set_user_data", 8, std::nullopt, std::nullopt, 0},
    };
    VQDSyncChannel channel(VQDSyncChannel::Bookmarks);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        auto judged = channel.judgeReply(c.document, std::nullopt, c.element, c.code);
        ASSERT_TRUE(judged.error) << i;
        EXPECT_FALSE(judged.element) << i;
        const auto& info = judged.error->userInfo;
        EXPECT_EQ(judged.error->code, c.code) << i;
        EXPECT_EQ(info.count(kVQDSyncErrorXMLElementNameKey) ? std::optional(info.at(kVQDSyncErrorXMLElementNameKey).string())
                                                             : std::nullopt,
                  c.failedElement)
            << i;
        EXPECT_EQ(info.count(kVQDSyncErrorXMLAttributeNameKey) ? std::optional(info.at(kVQDSyncErrorXMLAttributeNameKey).string())
                                                               : std::nullopt,
                  c.failedAttribute)
            << i;
        EXPECT_EQ(VQDSyncErrors::serverErrorCodeOfError(*judged.error), c.serverCode) << i;
        // A server code of 0 is not stored at all, and reading it back from such an error still
        // gives 0. The code alone could not show the difference.
        EXPECT_EQ(info.count(kVQDSyncErrorServerErrorKey), c.serverCode != 0 ? 1u : 0u) << i;
    }

    // A transport error is judged before the document. The document is null here too, yet no
    // element name is reported, and the original error is kept as the underlying one.
    auto transport = channel.judgeReply(nullptr, platform::Error("NSURLErrorDomain", -1004), "get_user_data", 6);
    ASSERT_TRUE(transport.error);
    EXPECT_TRUE(transport.error->userInfo.count("NSUnderlyingError"));
    EXPECT_FALSE(transport.error->userInfo.count(kVQDSyncErrorXMLElementNameKey));

    // The success text is read as a truth text, not compared with "true": after the space, the
    // sign and the zero, " +01" leaves 1.
    auto good = channel.judgeReply(reply("corvane", "get_user_data", Attributes{{{"success", " +01"}}}), std::nullopt,
                                   "get_user_data", 6);
    EXPECT_FALSE(good.error);
    ASSERT_TRUE(good.element);
    EXPECT_EQ(good.element->name(), "get_user_data");
}

TEST(VQDSyncChannelJudgeTest, TruthAndNumberTexts) {
    for (const char* yes : {"true", "TRUE", "yes", "1", "+01", "  true", "9"})
        EXPECT_TRUE(VQDSyncChannel::boolFromText(std::string(yes))) << yes;
    // "-0" has a sign and a zero but nothing after them, so it is false, whereas "+01" above still
    // has its 1.
    for (const char* no : {"false", "no", "0", "x", "", "-0"}) EXPECT_FALSE(VQDSyncChannel::boolFromText(std::string(no))) << no;
    EXPECT_FALSE(VQDSyncChannel::boolFromText(std::nullopt));
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "abc"
    // gives 0. The last value does not fit in 32 bits and would be cut by a narrower type.
    EXPECT_EQ(VQDSyncChannel::int64FromText(std::string("-294")), -294);
    EXPECT_EQ(VQDSyncChannel::int64FromText(std::string("12abc")), 12);
    EXPECT_EQ(VQDSyncChannel::int64FromText(std::string("abc")), 0);
    EXPECT_EQ(VQDSyncChannel::int64FromText(std::nullopt), 0);
    EXPECT_EQ(VQDSyncChannel::int64FromText(std::string("9000000000")), 9000000000);
}

TEST(VQDSyncChannelNamesTest, DerivedNamesFollowTheDocumentType) {
    struct Case {
        unsigned long type;
        std::optional<std::string> interface;
        std::vector<std::string> local;
        std::optional<std::string> name;
    };
    // Type 0 and the unknown type 5 both have no interface and no store files, but 0 has the name
    // "None" while 5 has no name.
    const Case cases[] = {{1, "searches", {"SearchHistorySyncLocal"}, "Search History"},
                          {2, "bookmarks", {"BookSyncLocal"}, "Bookmarks"},
                          {0, std::nullopt, {}, "None"},
                          {5, std::nullopt, {}, std::nullopt}};
    for (const auto& c : cases) {
        VQDSyncChannel channel(c.type);
        EXPECT_EQ(channel.typeURLString(), c.interface) << c.type;
        EXPECT_EQ(channel.modelStoreFilenamesWithAppendedName("Local"), c.local) << c.type;
        EXPECT_EQ(VQDSyncChannel::stringForDocumentType(c.type), c.name) << c.type;
    }
    EXPECT_EQ(VQDSyncChannel(2).modelStoreFilenamesWithAppendedName("Remote"), std::vector<std::string>{"BookSyncRemote"});
    EXPECT_EQ(VQDSyncChannel::stringForRevision(42), "{\"r\":42}");
}

TEST(VQDSyncChannelNamesTest, DatabaseResetDateIsStoredOnFirstRead) {
    platform::TestEnvironment env;
    VQDSyncChannel searches(VQDSyncChannel::Searches);
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // This has to come before the getter is called, because reading the date writes the distant
    // past under the key when nothing is stored.
    EXPECT_TRUE(defaults.objectForKey("databaseResetDate-searches").isNull());
    EXPECT_EQ(searches.dateDatabaseLastReset(), platform::Date::distantPast());
    EXPECT_EQ(defaults.objectForKey("databaseResetDate-searches").dateValue(), platform::Date::distantPast());

    VQDSyncChannel bookmarks(VQDSyncChannel::Bookmarks);
    // The key ends in the interface name, so setting the bookmarks date must leave the searches
    // date as it was.
    bookmarks.setDateDatabaseLastReset(platform::Date(1000));
    EXPECT_EQ(bookmarks.dateDatabaseLastReset(), platform::Date(1000));
    EXPECT_EQ(searches.dateDatabaseLastReset(), platform::Date::distantPast());
}

} // namespace
