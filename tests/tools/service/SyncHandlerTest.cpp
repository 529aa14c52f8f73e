/*
 * Tests syncing from the ledger up to the signed-in service. A ledger applies batches of actions,
 * each batch making a revision, and can give the net changes between two revisions and a checksum
 * for each. The handler puts this behind requests: a client sends the revision it knows as its
 * key, pulls the difference or pushes its own actions, and gets a new token. Helpers build the
 * requests and read attributes from the XML replies, so the tests call the handler directly
 * without a network.
 */
#include "tools/service/SyncHandler.h"
#include "tools/service/SyncLedger.h"
#include "tools/service/VarnelloService.h"

#include "tools/service/ServiceRequest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

using service::SyncHandler;
using service::SyncLedger;
using service::SyncOptions;

namespace {

// The tag lands in the content, so a test can tell which version of an entry it got back.
SyncLedger::Action add(const std::string& id, const std::string& tag = "x") {
    return {"add", id, "<content version=\"1\"><r t=\"" + tag + "\"/></content>"};
}
SyncLedger::Action update(const std::string& id, const std::string& tag) { return {"update", id, add(id, tag).content}; }
// A removal carries no content, and the helpers below rely on that to tell it from the others.
SyncLedger::Action removed(const std::string& id) { return {"remove", id, {}}; }

// Writes the changes in order, with a star for those that carry content: an add of a and a removal
// of c read as add a*; remove c; and a space.
std::string describe(const std::vector<SyncLedger::Action>& changes) {
    std::string out;
    for (const auto& change : changes) out += change.type + " " + change.id + (change.content.empty() ? "" : "*") + "; ";
    return out;
}

// Percent-encodes everything but letters and digits, so a token such as {"r":1} becomes
// %7B%22r%22%3A1%7D and can't break up the query.
std::string query(const std::string& text) {
    std::string out;
    // The unsigned type matters: a negative char is not valid input for isalnum and would print as
    // more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing zero.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

// The key is encoded here, but extra goes in as it stands, so callers encode its values where
// needed. Pushes go out as POST and the rest as GET.
service::ServiceRequest request(const std::string& method, const std::string& interface, const std::string& key,
                                const std::string& extra = {}) {
    const std::string target =
        "/v2/?method=" + method + "&interface=" + interface + "&key=" + query(key) + (extra.empty() ? "" : "&" + extra);
    return *service::ServiceRequest::fromHead((method == "setUserData" ? "POST " : "GET ") + target + " HTTP/1.1", {});
}

// IDs and content are pasted in unescaped, so IDs must be free of markup and content must already
// be well-formed XML.
std::string body(const std::vector<SyncLedger::Action>& actions) {
    std::string out = "<actions>";
    for (const auto& action : actions)
        out += "<action type=\"" + action.type + "\" id=\"" + action.id + "\"" +
               (action.content.empty() ? "/>" : ">" + action.content + "</action>");
    return out + "</actions>";
}

// An attribute of the reply's method element; "-" when it is absent.
std::string read(const std::string& reply, const std::string& name) {
    std::smatch match;
    // The leading space keeps a name from matching the tail of a longer one. The first match in
    // the reply wins, and an attribute that is present but empty gives an empty string, not the
    // dash.
    if (!std::regex_search(reply, match, std::regex(" " + name + "=\"([^\"]*)\""))) return "-";
    std::string value = match[1];
    // Tokens hold quotes, which arrive escaped. Other entities are left alone.
    for (std::size_t at; (at = value.find("&quot;")) != std::string::npos;) value.replace(at, 6, "\"");
    return value;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(SyncLedgerTest, NetChangesBetweenRevisionsAddUpToTheChecksums) {
    // The checksum is the sum of the character codes: 97 + 98 + 99 = 294. An ID with bytes outside
    // ASCII counts as 0 as a whole, not just for those bytes.
    EXPECT_EQ(SyncLedger::checksumOf("abc"), 294);
    EXPECT_EQ(SyncLedger::checksumOf(""), 0);
    EXPECT_EQ(SyncLedger::checksumOf("ab\xc3\xa9"), 0);

    SyncLedger ledger;
    // apply returns how far the batch moved the checksum. This one gives 97 + 98 = 195, and the
    // next 99 - 97 = 2, since an update moves nothing.
    EXPECT_EQ(ledger.apply({add("a"), add("b")}), SyncLedger::checksumOf("a") + SyncLedger::checksumOf("b"));
    EXPECT_EQ(ledger.apply({removed("a"), update("b", "y"), add("c")}),
              SyncLedger::checksumOf("c") - SyncLedger::checksumOf("a"));
    // An add of a held ID and a remove of a missing one move nothing; an update of a missing one adds it.
    EXPECT_EQ(ledger.apply({add("a"), removed("c"), add("b", "z"), removed("q"), update("d", "w")}),
              SyncLedger::checksumOf("a") - SyncLedger::checksumOf("c") + SyncLedger::checksumOf("d"));
    // Three batches make three revisions, however many actions each held. The ledger now holds a,
    // b and d, with a checksum of 295.
    ASSERT_EQ(ledger.revision(), 3);

    // Changes are net. From 0 to 3, c came and went and is not mentioned. From 1 to 3, a was
    // removed and added again, so a client that has it gets an update. From 2 to 3, the same a is
    // an add, because it was missing at 2.
    const struct {
        long from, to;
        const char* changes;
    } cases[] = {
        {0, 3, "add a*; add b*; add d*; "},
        {1, 3, "update a*; update b*; add d*; "},
        {2, 3, "add a*; remove c; update b*; add d*; "},
        {1, 2, "remove a; update b*; add c*; "},
        {3, 3, ""},
    };
    for (const auto& c : cases) {
        const auto changes = ledger.changesBetween(c.from, c.to);
        EXPECT_EQ(describe(changes), c.changes) << c.from << "->" << c.to;
        // Replays the changes on the starting checksum as a client would. From 2 to 3 that is 197
        // + 97 - 99 + 100 = 295; an update counts 0. A mismatch would mean that a client ends up
        // with the wrong set of IDs.
        std::int64_t sum = ledger.checksum(c.from);
        for (const auto& change : changes)
            sum += change.type == "add"      ? SyncLedger::checksumOf(change.id)
                   : change.type == "remove" ? -SyncLedger::checksumOf(change.id)
                                             : 0;
        EXPECT_EQ(sum, ledger.checksum(c.to)) << c.from << "->" << c.to;
    }
    // Index 1 is b. Its last content came with an add of an ID already held, which leaves the
    // checksum alone but still replaces the content.
    EXPECT_NE(ledger.changesBetween(0, 3)[1].content.find("t=\"z\""), std::string::npos) << "the latest content is sent";
}

TEST(SyncLedgerTest, SurvivesItsTextAndRefusesDamage) {
    SyncLedger ledger;
    (void)ledger.apply({{"add", "a&\"<", "<content version=\"1\">line\r\nnext &amp; more</content>"}, add("b")});
    (void)ledger.apply({removed("b")});
    // The ID has characters that XML must escape, and the content a CR LF and an entity. An XML
    // reader turns a bare CR LF into LF, so the text must protect it to come back unchanged.
    const auto again = SyncLedger::parse(ledger.serialized());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->serialized(), ledger.serialized());
    // b was added and removed within the range, so a is the one change left.
    EXPECT_EQ(again->changesBetween(0, 2).at(0).content, "<content version=\"1\">line\r\nnext &amp; more</content>");

    // Besides text that is no ledger, this covers a missing revision, an entry newer than the
    // ledger, entries whose revisions run backwards and an entry without an ID.
    const char* damaged[] = {
        "",
        "not xml",
        "<other revision=\"1\"/>",
        "<ledger/>",
        "<ledger revision=\"1\"><entry revision=\"2\" id=\"a\" held=\"1\"/></ledger>",
        "<ledger revision=\"2\"><entry revision=\"2\" id=\"a\" held=\"1\"/><entry revision=\"1\" id=\"b\" held=\"1\"/></ledger>",
        "<ledger revision=\"1\"><entry revision=\"1\" held=\"1\"/></ledger>",
    };
    for (const char* text : damaged) EXPECT_FALSE(SyncLedger::parse(text)) << text;
}

TEST(SyncHandlerTest, PullsAndPushesAgainstTheClientsRevision) {
    SyncHandler handler;
    // An empty key stands for a client at the start, which is up to date as long as the ledger is
    // empty.
    const auto status = handler.reply(request("getUserDataStatus", "searches", ""), "");
    EXPECT_EQ(read(status, "success"), "true");
    EXPECT_EQ(read(status, "upToDate"), "true");
    EXPECT_EQ(read(status, "checksum"), "0");

    std::vector<SyncLedger::Action> many;
    std::int64_t sum = 0;
    for (int i = 0; i < 120; ++i) {
        // IDs run from id1000 to id1119, all the same length, so a position in the list can be
        // read from the ID.
        many.push_back(add("id" + std::to_string(1000 + i)));
        sum += SyncLedger::checksumOf(many.back().id);
    }
    const auto pushed = handler.reply(request("setUserData", "searches", ""), body(many));
    EXPECT_EQ(read(pushed, "success"), "true");
    // The token names the revision the push created and serves as the key of the client's next
    // request.
    EXPECT_EQ(read(pushed, "revisionToken"), "{\"r\":1}");
    EXPECT_EQ(read(pushed, "checksumDelta"), std::to_string(sum));
    EXPECT_NE(pushed.find("<corvane><set_user_data "), std::string::npos);

    // Another client, still at the start, finds 120 changes and takes them in batches.
    EXPECT_EQ(read(handler.reply(request("getUserDataStatus", "searches", ""), ""), "upToDate"), "false");
    const auto diff = handler.reply(request("getUserDataDiff", "searches", ""), "");
    EXPECT_EQ(read(diff, "numChanges"), "120");
    EXPECT_EQ(read(diff, "revisionToken"), "{\"r\":1}");
    // stop fixes the revision that the batches lead up to.
    const auto stop = "stop=" + query("{\"r\":1}");
    // Of 120 changes, 20 are left from position 100, so a length of 50 is cut short and the first
    // one is id1100. The checksum covers the whole revision, not just this batch.
    const auto last = handler.reply(request("getUserData", "searches", "", stop + "&position=100&length=50"), "");
    EXPECT_EQ(read(last, "checksum"), std::to_string(sum));
    EXPECT_EQ(count(last, "<action type=\"add\""), 20u);
    EXPECT_NE(last.find("id=\"id1100\""), std::string::npos);
    // Without a position and length, all changes come at once.
    EXPECT_EQ(count(handler.reply(request("getUserData", "searches", "", stop), ""), "<action "), 120u);
    // Bookmarks are a ledger of their own.
    EXPECT_EQ(read(handler.reply(request("getUserDataDiff", "bookmarks", ""), ""), "numChanges"), "0");

    // The ledger is at revision 1. Pushing from the start is out_of_date, since the client must
    // pull first. A key ahead of the ledger or one that is no token gives reset_db, while a stop
    // ahead of the ledger gives out_of_date. Unreadable bodies and unknown interfaces are generic.
    const struct {
        service::ServiceRequest request;
        std::string body;
        const char* error;
    } refused[] = {
        {request("setUserData", "searches", ""), body({add("late")}), "out_of_date"},
        {request("getUserDataDiff", "searches", "{\"r\":7}"), "", "reset_db"},
        {request("getUserDataStatus", "searches", "r=1"), "", "reset_db"},
        {request("setUserData", "searches", "{\"r\":1}"), "not xml", "generic"},
        {request("setUserData", "searches", "{\"r\":1}"), "<corvane/>", "generic"},
        {request("getUserDataStatus", "contacts", ""), "", "generic"},
        {request("getUserData", "searches", "", "stop=" + query("{\"r\":9}")), "", "out_of_date"},
    };
    for (const auto& r : refused) {
        const auto reply = handler.reply(r.request, r.body);
        EXPECT_EQ(read(reply, "success"), "false") << r.request.target;
        EXPECT_EQ(read(reply, "error"), r.error) << r.request.target;
    }
    EXPECT_EQ(read(handler.reply(request("getUserDataStatus", "searches", "{\"r\":1}"), ""), "upToDate"), "true");
}

TEST(SyncHandlerTest, InjectedFailuresAndSkewedChecksums) {
    // The form is method:error, with an optional count that must be a number above 0. The method
    // must be a known one and the error must not be empty.
    const struct {
        const char* text;
        bool valid;
    } options[] = {{"setUserData:out_of_date:2", true},
                   {"getUserData:reset_db", true},
                   {"setUserData", false},
                   {"setUserData:", false},
                   {"push:generic", false},
                   {"getUserData:generic:0", false},
                   {"getUserData:generic:x", false}};
    for (const auto& o : options) EXPECT_EQ(SyncOptions::parseFailure(o.text).has_value(), o.valid) << o.text;

    SyncOptions settings;
    settings.failures.push_back(*SyncOptions::parseFailure("setUserData:out_of_date:2"));
    settings.skew = true;
    SyncHandler handler(settings);
    // The count of 2 covers these two pushes. They must store nothing, or the third push, still
    // made with an empty key, would be refused as out of date.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(read(handler.reply(request("setUserData", "bookmarks", ""), body({add("abc")})), "error"), "out_of_date");
    const auto pushed = handler.reply(request("setUserData", "bookmarks", ""), body({add("abc")}));
    // abc adds up to 294; the skew makes it 295, in the delta here and in the status below.
    EXPECT_EQ(read(pushed, "checksumDelta"), "295");
    EXPECT_EQ(read(handler.reply(request("getUserDataStatus", "bookmarks", ""), ""), "checksum"), "295");
}

TEST(SyncHandlerTest, LedgersOutliveTheServiceAndADamagedOneIsLeftAlone) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "sync-ledgers";
    // Ledgers left from an earlier run would be loaded and change the results.
    std::filesystem::remove_all(folder);
    SyncOptions settings;
    settings.dataDirectory = folder;
    {
        // The function tells the handler whose ledger a request means, here simply from a
        // parameter. The block ends this handler's life before the files are looked at.
        SyncHandler handler(settings, [](const service::ServiceRequest& r) { return r.parameter("user").value_or(""); });
        EXPECT_EQ(read(handler.reply(request("setUserData", "searches", "", "user=../../x"), body({add("abc")})), "success"),
                  "true");
        EXPECT_EQ(read(handler.reply(request("setUserData", "searches", ""), body({add("abd")})), "success"), "true");
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().parent_path(), folder);
    }
    // One file for each of the two users, directly in the folder: a user name with ../ in it must
    // not move its ledger elsewhere.
    EXPECT_EQ(files, 2u);

    // A new handler on the same folder has nothing in memory, so what it answers was read from the
    // files.
    SyncHandler restarted(settings, [](const service::ServiceRequest& r) { return r.parameter("user").value_or(""); });
    const auto diff = restarted.reply(request("getUserDataDiff", "searches", "", "user=../../x"), "");
    EXPECT_EQ(read(diff, "numChanges"), "1");
    // The request without a user finds abd and not abc, so the two ledgers stayed apart on disk
    // too.
    EXPECT_EQ(read(restarted.reply(request("getUserDataStatus", "searches", ""), ""), "checksum"),
              std::to_string(SyncLedger::checksumOf("abd")));

    // Without a function that names the user, the handler keeps bookmarks in this file.
    const auto shared = folder / "shared-bookmarks.xml";
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the handler looks for it.
    std::ofstream(shared) << "<ledger revision=\"1\"><entry";
    SyncHandler damaged(settings);
    // The push must fail rather than start a new ledger, which would overwrite what could still be
    // recovered from the file.
    EXPECT_EQ(read(damaged.reply(request("setUserData", "bookmarks", ""), body({add("abc")})), "error"), "generic");
    std::ifstream kept(shared);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "<ledger revision=\"1\"><entry");
    std::filesystem::remove_all(folder);
}

TEST(SyncHandlerTest, EachSignedInUserSyncsASetOfTheirOwn) {
    service::VarnelloService server;
    const auto login = server.accounts().answer(
        "loginVQUser", {}, {{"type", "emailpw"}, {"v", "alice@example.com"}, {"x", "listen-closely"}}, std::nullopt);
    ASSERT_TRUE(login.setCookie);
    // Keeps the name and value and drops the attributes after the first semicolon, which a client
    // doesn't send back.
    const std::string cookie = login.setCookie->substr(0, login.setCookie->find(';'));
    // Takes the request by value, so the cookie goes on a copy.
    auto signedIn = [&](service::ServiceRequest r) {
        r.headers.add("Cookie", cookie);
        return r;
    };
    EXPECT_EQ(read(server.sync().reply(signedIn(request("setUserData", "bookmarks", "")), body({add("abc")})), "success"),
              "true");
    EXPECT_EQ(read(server.sync().reply(signedIn(request("getUserDataStatus", "bookmarks", "")), ""), "checksum"), "294");
    // Without a session nothing is anyone's: no shared set to read or fill.
    EXPECT_EQ(read(server.sync().reply(request("getUserDataStatus", "bookmarks", ""), ""), "error"), "auth_fail");
    EXPECT_EQ(read(server.sync().reply(request("setUserData", "bookmarks", ""), body({add("abd")})), "error"), "auth_fail");
    // Still 294 for abc: the refused push of abd did not reach this user's set.
    EXPECT_EQ(read(server.sync().reply(signedIn(request("getUserDataStatus", "bookmarks", "")), ""), "checksum"), "294");
}
