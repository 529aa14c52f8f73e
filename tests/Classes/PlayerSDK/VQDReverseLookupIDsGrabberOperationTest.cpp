/*
 * Checks the lookup that turns a streaming service's track IDs into catalogue tracks, from the
 * request body to its use when an item is played. A loopback server stands in for the service:
 * each test sets the reply first, then points the API base URL in the defaults at it and starts
 * the operation or the coordinator. The replies arrive over a real connection, so the tests keep
 * advancing the environment until a completion block has run. Matches are read by their position
 * in the list of requested IDs.
 */
#include "PlayerCoordinatorFixture.h"
#include "support/RunUntilAdvancing.h"

#include "PlayerSDK/VQDReverseLookupIDsGrabberOperation.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/LoopbackServer.h"
#include "tools/service/PlayerMethodsHandler.h"
#include "tools/service/ResultFixtures.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// The ids element's type and its ids' values, read back with libxml2.
std::pair<std::string, std::vector<std::string>> readBack(const std::string& body) {
    std::pair<std::string, std::vector<std::string>> out;
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it parses.
    xmlDocPtr doc = xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr, XML_PARSE_NONET);
    // A body that is not well-formed gives an empty type and no IDs, which then fails the
    // comparison in the test.
    if (!doc) return out;
    // Takes the first child as the ids element, which holds because the body has no whitespace
    // between its tags.
    xmlNodePtr ids = xmlDocGetRootElement(doc)->children;
    xmlChar* type = xmlGetProp(ids, BAD_CAST "type");
    out.first = reinterpret_cast<const char*>(type);
    // xmlGetProp returns a copy that the caller must free, so the text goes into a std::string
    // first.
    xmlFree(type);
    for (xmlNodePtr id = ids->children; id; id = id->next) {
        xmlChar* value = xmlGetProp(id, BAD_CAST "id");
        out.second.emplace_back(reinterpret_cast<const char*>(value));
        xmlFree(value);
    }
    xmlFreeDoc(doc);
    return out;
}

TEST(VQDReverseLookupIDsBodyTest, PlainValuesGiveTheExactBodyAndHostileOnesParseBackUnchanged) {
    EXPECT_EQ(VQDReverseLookupIDsGrabberOperation::requestBody({"a", "b"}, "spotify"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><ids type=\"spotify\"><id id=\"a\" /><id id=\"b\" "
              "/></ids></corvane>");
    EXPECT_EQ(VQDReverseLookupIDsGrabberOperation::requestBody({}, "spotify"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><corvane><ids type=\"spotify\"></ids></corvane>");
    // Quotes, whole tags and ampersands would end the attribute or break the document if written
    // unescaped. Comparing the parsed values shows that four IDs went in and the same four come
    // out, with no extra attribute or element.
    const std::vector<std::string> hostile{"x\" evil=\"1", "<id id=\"y\"/>", "r&b", "plain"};
    auto [type, ids] = readBack(VQDReverseLookupIDsGrabberOperation::requestBody(hostile, "spo\"ti&fy"));
    EXPECT_EQ(type, "spo\"ti&fy");
    EXPECT_EQ(ids, hostile);
}

class ReverseLookupTest : public PlayerCoordinatorTest {
protected:
    std::shared_ptr<VQDReverseLookupIDsGrabberOperation> run(std::vector<std::string> ids) {
        auto op = VQDReverseLookupIDsGrabberOperation::initWithIDs(std::move(ids), "spotify");
        bool done = false;
        op->setCompletionBlock([&] { done = true; });
        VQDGrabberOperation::operationQueue()->addOperation(op);
        // The block above writes to the local done, so this waits for it before returning; each
        // step moves the environment on by 0.01.
        EXPECT_TRUE(testsupport::runUntilAdvancing(
            env, [&] { return done; }, 0.01));
        return op;
    }
};

TEST_F(ReverseLookupTest, AReplyOutOfOrderFillsOnlyTheMatches) {
    testsupport::LoopbackServer server;
    // The tracks come in another order than the IDs asked for, one has no partner IDs, one carries
    // an ID of another service, and two share s2.
    server.respond("/v2/", 200, R"(<corvane><tracks>
        <track track_id="t2"><ids><id type="spotify" id="s2"/></ids></track>
        <track track_id="none" track_name="No partner"/>
        <track track_id="t1"><ids><id type="applemusic" id="s2"/><id type="spotify" id="s1"/></ids></track>
        <track track_id="t2b"><ids><id type="spotify" id="s2"/></ids></track>
      </tracks></corvane>)",
                   "text/xml");
    defaults().setObject(platform::Value(server.url("")), "api_base_url");

    auto op = run({"s1", "s2", "s3", "s1"});

    // All four IDs travel in one request, the repeated s1 included.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].query, "method=getTracksFromPartnerIds");
    EXPECT_EQ(server.requests()[0].headers.at("content-type"), "application/xml");
    EXPECT_EQ(op->tracksProcessed().size(), 4u);
    const auto& matched = op->matchedTracks();
    ASSERT_EQ(matched.size(), 4u);
    // Stops here if a match is missing, since the lines below use these three pointers.
    ASSERT_TRUE(matched[0] && matched[1] && matched[3]);
    EXPECT_EQ(matched[0]->trackId(), "t1");
    EXPECT_EQ(matched[1]->trackId(), "t2b"); // a later track with the same ID wins
    // No track in the reply has s3, so its place stays empty and the later results keep their
    // positions.
    EXPECT_FALSE(matched[2]);
    // The repeated s1 gets the same track at both of its positions, 0 and 3.
    EXPECT_EQ(matched[3]->trackId(), "t1");
}

TEST_F(ReverseLookupTest, AReplyWithoutTracksElementOrAFailureMatchesNothing) {
    testsupport::LoopbackServer server;
    // The track would match s1, but it sits directly under the root and not in a tracks element,
    // so it is not read.
    server.respond("/v2/", 200, R"(<corvane><track track_id="t1"><ids><id type="spotify" id="s1"/></ids></track></corvane>)",
                   "text/xml");
    defaults().setObject(platform::Value(server.url("")), "api_base_url");
    EXPECT_FALSE(run({"s1"})->matchedTracks()[0]);
    // This body is complete and would match, so the empty result comes from the status 500 alone.
    server.respond("/v2/", 500,
                   R"(<corvane><tracks><track track_id="t1"><ids><id type="spotify" id="s1"/></ids></track></tracks></corvane>)",
                   "text/xml");
    EXPECT_FALSE(run({"s1"})->matchedTracks()[0]);
}

TEST_F(ReverseLookupTest, AStreamingTrackFindsItsCatalogueTrackOnTheServiceAndThePlayPathUsesIt) {
    // Answers as the local service does, from its own fixture.
    testsupport::LoopbackServer server;
    auto fixture = service::ResultFixtures().file("partner-tracks.xml");
    ASSERT_TRUE(fixture);
    server.handle("/v2/", [fixture = *fixture](const testsupport::LoopbackServer::Request& request) {
        testsupport::LoopbackServer::Response response;
        response.body = service::PlayerMethodsHandler::partnerTracksReply(request.body, fixture);
        response.contentType = "text/xml";
        return response;
    });
    defaults().setObject(platform::Value(server.url("")), "api_base_url");

    // Without an ID nothing is sent.
    bool answered = false;
    // A track without an ID answers with no track before the call returns, so neither a drain nor
    // a wait is needed.
    testsupport::FakeStreamingTrack({}).reverseLookupPeravoTrack([&](auto track) { answered = !track; });
    EXPECT_TRUE(answered);

    auto streaming = std::make_shared<testsupport::FakeStreamingTrack>("spotify:track:crowns");
    auto item =
        VQDPlaylistItem::initWithItemType(VQDPlayerServiceTypePreview, std::static_pointer_cast<VQDPlayerObject>(streaming));
    load({item});
    std::vector<bool> results;
    coordinator->playItemAtIndex(0, [&](bool ok) {
        // The lookup's reply comes in over the network, but the caller's block must run on the
        // main queue.
        EXPECT_TRUE(platform::DispatchQueue::main()->isCurrent());
        results.push_back(ok);
    });
    EXPECT_TRUE(testsupport::runUntilAdvancing(
        env, [&] { return !results.empty(); }, 0.01));
    EXPECT_EQ(results, std::vector<bool>{true});
    // Playing has replaced the streaming track inside the item with the catalogue track that was
    // found.
    auto track = VQDPlayerItemTrack(item->item());
    ASSERT_TRUE(track);
    EXPECT_EQ(track->trackId(), "200200");
    // std::get throws if the player was handed the streaming object, and the comparison asks for
    // the very track now held by the item.
    EXPECT_EQ(std::get<std::shared_ptr<PeravoItem>>(fakes.player(VQDPlayerServiceTypePreview)->loaded.at(0)), track);
}

} // namespace
