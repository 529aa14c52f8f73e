/*
 * Checks which requests the handler claims and what its two static reply builders return. Claiming
 * depends on the HTTP verb together with the method parameter, so requests are built from a real
 * request line. The builders take plain strings and return XML, which the tests search for
 * fragments instead of parsing.
 */
#include "tools/service/PlayerMethodsHandler.h"
#include "tools/service/ServiceRequest.h"

#include <gtest/gtest.h>

using service::PlayerMethodsHandler;

namespace {

// The parse result is dereferenced unchecked, so the target must start with a slash and hold no
// space.
service::ServiceRequest request(const std::string& method, const std::string& target) {
    return *service::ServiceRequest::fromHead(method + " " + target + " HTTP/1.1", {});
}

TEST(PlayerMethodsHandlerTest, TakesItsTwoMethodsOnly) {
    PlayerMethodsHandler handler;
    EXPECT_TRUE(handler.handles(request("GET", "/v2/?method=setPreferredMusicSource&interface=spotify")));
    EXPECT_TRUE(handler.handles(request("POST", "/v2/?method=getTracksFromPartnerIds")));
    // The same method is taken as a POST above; the verb alone makes the difference.
    EXPECT_FALSE(handler.handles(request("GET", "/v2/?method=getTracksFromPartnerIds")));
    EXPECT_FALSE(handler.handles(request("GET", "/v2/?method=checkForUpdate")));
}

TEST(PlayerMethodsHandlerTest, ConfirmsKnownInterfacesOnly) {
    EXPECT_NE(PlayerMethodsHandler::preferredMusicSourceReply("applemusic").find("success=\"true\""), std::string::npos);
    EXPECT_NE(PlayerMethodsHandler::preferredMusicSourceReply("jukebox").find("success=\"false\""), std::string::npos);
}

TEST(PlayerMethodsHandlerTest, AnswersTheFixtureTracksThatCarryAnAskedIDOfTheType) {
    const std::string fixture = R"(<corvane><tracks>
        <track track_id="1"><ids><id type="spotify" id="a"/></ids></track>
        <track track_id="2"><ids><id type="applemusic" id="b"/></ids></track>
        <track track_id="3"><ids><id type="SPOTIFY" id="b"/></ids></track></tracks></corvane>)";
    // The lookup asks for IDs b and zz of type spotify. Track 1 has the type but ID a, and track 2
    // has ID b under another type. Track 3 matches both, as the type is compared without regard to
    // case. The unknown zz adds nothing.
    const auto reply = PlayerMethodsHandler::partnerTracksReply(
        R"(<?xml version="1.0" encoding="UTF-8"?><corvane><ids type="spotify"><id id="b" /><id id="zz" /></ids></corvane>)",
        fixture);
    EXPECT_EQ(reply.find("track_id=\"1\""), std::string::npos);
    EXPECT_EQ(reply.find("track_id=\"2\""), std::string::npos);
    EXPECT_NE(reply.find("track_id=\"3\""), std::string::npos);
    EXPECT_NE(reply.find("<tracks>"), std::string::npos);
    // A body that is not a lookup, or that tries an external entity, asks for nothing.
    for (const char* body :
         {"not xml",
          R"(<!DOCTYPE c [<!ENTITY e SYSTEM "file:///etc/passwd">]><corvane><ids type="spotify"><id id="&e;"/></ids></corvane>)"})
        EXPECT_EQ(PlayerMethodsHandler::partnerTracksReply(body, fixture).find("<track "), std::string::npos) << body;
}

} // namespace
