#include "Classes/sync/VQDSyncBonjourNode.h"
#include "Classes/sync/VQDBonjourFrameReader.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/net/SocketConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using platform::Data;
using platform::Value;

Data bytes(const std::string& text) { return Data(text.begin(), text.end()); }

std::string dateAgo(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", platform::Clock::current()->now().timeIntervalSinceReferenceDate() - seconds);
    return text;
}

Value message(Value date, Value revision = Value(1), Value text = Value("sync")) {
    platform::Dictionary members{{"message", text}, {"source", Value("ANY")}, {"revision", revision}};
    if (!date.isNull()) members["date"] = date;
    return Value(members);
}

struct Prompted : VQDSyncBonjourNodeDelegate {
    int count = 0;
    void bonjourNodeDidReceiveNotification(VQDSyncBonjourNode&) override { ++count; }
};

} // namespace

TEST(VQDBonjourFrameReaderTest, FramesAreByteExactAndSurviveAnySplit) {
    const Data frame = VQDBonjourFrameReader::frameForObject(Value(platform::Array{}), "Array");
    EXPECT_EQ(std::string(frame.begin(), frame.end()),
              "PUT\r\nClass: Array\r\nContent-Type: application/json\r\nSequence-Number: 0\r\nContent-Length:2\r\n\r\n[]");

    const Data one = VQDBonjourFrameReader::frameForObject(message(Value("1.5")), "Dictionary");
    Data two = one;
    two.insert(two.end(), frame.begin(), frame.end());
    for (std::size_t cut = 0; cut <= two.size(); ++cut) {
        VQDBonjourFrameReader reader;
        auto objects = reader.consume(Data(two.begin(), two.begin() + static_cast<long>(cut)));
        auto rest = reader.consume(Data(two.begin() + static_cast<long>(cut), two.end()));
        objects.insert(objects.end(), rest.begin(), rest.end());
        ASSERT_EQ(objects.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(objects[0].dictionary().at("message").stringValue(), std::optional<std::string>("sync"));
        EXPECT_TRUE(objects[1].isArray());
    }
}

TEST(VQDBonjourFrameReaderTest, WhatItDoesNotTakeBreaksTheConnection) {
    const std::string body = "{\"message\":\"sync\"}";
    const std::string length = std::to_string(body.size());
    const struct {
        const char* what;
        std::string frame;
    } refused[] = {
        {"archive", "PUT\r\nContent-Type: application/octet-stream\r\nContent-Length:" + length + "\r\n\r\n" + body},
        {"not PUT", "GET\r\nContent-Type: application/json\r\nContent-Length:" + length + "\r\n\r\n" + body},
        {"no length", "PUT\r\nContent-Type: application/json\r\n\r\n" + body},
        {"long header", "PUT\r\nX: " + std::string(1100, 'x') + "\r\nContent-Type: application/json\r\nContent-Length:" + length +
                            "\r\n\r\n" + body},
        {"endless header", "PUT\r\n" + std::string(2000, 'x')},
        {"big body", "PUT\r\nContent-Type: application/json\r\nContent-Length:16385\r\n\r\n" + body},
    };
    for (const auto& r : refused) {
        VQDBonjourFrameReader reader;
        EXPECT_TRUE(reader.consume(bytes(r.frame)).empty()) << r.what;
        EXPECT_TRUE(reader.isBroken()) << r.what;
        EXPECT_TRUE(reader.consume(VQDBonjourFrameReader::frameForObject(message(Value("1")), "D")).empty()) << r.what;
    }
}

TEST(VQDSyncBonjourNodeTest, OnlyARecentSyncMessageOfRevisionOneIsValid) {
    platform::TestEnvironment env;
    const struct {
        Value object;
        bool valid;
    } cases[] = {
        {message(Value(dateAgo(599))), true},
        {message(Value(dateAgo(-599))), true},
        {message(Value(dateAgo(601))), false},
        {message(Value(platform::Clock::current()->now().timeIntervalSinceReferenceDate() - 30)), true},
        {message(Value(dateAgo(1)), Value(2)), false},
        {message(Value(dateAgo(1)), Value("1")), false},
        {message(Value(dateAgo(1)), Value(1), Value("Sync")), false},
        {message(Value()), false},
        {message(Value("soon")), false},
        {Value(platform::Array{}), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(VQDSyncBonjourNode::isJSONMessageValid(cases[i].object), cases[i].valid) << i;
    auto node = VQDSyncBonjourNode::make();
    node->startWithUserIdentity("me");
    EXPECT_TRUE(VQDSyncBonjourNode::isJSONMessageValid(node->JSONMessage()));
    EXPECT_EQ(node->JSONMessage().dictionary().at("source").stringValue(), node->bonjourServer()->serverID());
    EXPECT_EQ(node->bonjourServer()->serverID().size(), 12u);
}

TEST(VQDSyncBonjourNodeTest, NodesOfOneUserPromptEachOtherAndNoOneElse) {
    platform::TestEnvironment env;
    auto a = VQDSyncBonjourNode::make(), b = VQDSyncBonjourNode::make(), stranger = VQDSyncBonjourNode::make();
    Prompted promptedA, promptedB, promptedStranger;
    a->setDelegate(&promptedA);
    b->setDelegate(&promptedB);
    stranger->setDelegate(&promptedStranger);
    a->startWithUserIdentity("user-1");
    stranger->startWithUserIdentity("user-2");
    for (auto& node : {a, b, stranger}) node->startBrowser();
    ASSERT_TRUE(env.runUntil([&] { return a->foundServices().size() == 1 && b->foundServices().size() == 2; }));
    EXPECT_TRUE(b->bonjourClients().empty());
    // B starts after it found the others: it connects to its user's services only.
    b->startWithUserIdentity("user-1");
    ASSERT_TRUE(env.runUntil([&] {
        return a->foundServices().size() == 2 && a->bonjourClients().size() == 1 && b->bonjourClients().size() == 1 &&
               stranger->foundServices().size() == 2 && a->bonjourServer()->connectionCount() == 1 &&
               b->bonjourServer()->connectionCount() == 1;
    }));
    EXPECT_EQ(b->foundServices().size(), 2u);
    EXPECT_EQ(b->bonjourClients()[0]->userIdentity(), std::optional<std::string>("user-1"));
    EXPECT_TRUE(stranger->bonjourClients().empty());
    EXPECT_EQ(stranger->bonjourServer()->connectionCount(), 0u);
    for (const auto& found : a->foundServices())
        EXPECT_NE(VQDSyncBonjourClient::TXTValue(*found, "sid"), a->bonjourServer()->serverID()) << "never its own";

    b->notify();
    ASSERT_TRUE(env.runUntil([&] { return promptedA.count == 1; }));
    a->notify();
    ASSERT_TRUE(env.runUntil([&] { return promptedB.count == 1; }));
    EXPECT_EQ(promptedStranger.count, 0);

    // Stopped, a node sends nothing and its peers' connections to it close.
    a->stop();
    a->stop();
    a->notify();
    ASSERT_TRUE(env.runUntil([&] { return b->bonjourClients().size() == 1; }));
    EXPECT_TRUE(a->bonjourClients().empty());
    EXPECT_EQ(promptedB.count, 1);
}

TEST(VQDSyncBonjourNodeTest, AnOversizedFrameClosesThePeerWithoutAPrompt) {
    platform::TestEnvironment env;
    auto node = VQDSyncBonjourNode::make();
    Prompted prompted;
    node->setDelegate(&prompted);
    node->startWithUserIdentity("user-1");
    auto peer =
        platform::SocketConnection::connect("127.0.0.1", node->bonjourServer()->service()->port(), platform::RunLoop::mainLoop());
    ASSERT_TRUE(peer);
    bool ended = false;
    peer->setHandlers({nullptr, [&](platform::SocketConnection&) { ended = true; }});
    peer->open();
    ASSERT_TRUE(env.runUntil([&] { return node->bonjourServer()->connectionCount() == 1; }));
    std::string frame = "PUT\r\nContent-Type: application/json\r\nContent-Length:20000\r\n\r\n";
    ASSERT_TRUE(peer->send(bytes(frame + std::string(20000, ' '))));
    ASSERT_TRUE(env.runUntil([&] { return ended; }));
    EXPECT_EQ(node->bonjourServer()->connectionCount(), 0u);
    EXPECT_EQ(prompted.count, 0);
}

TEST(VQDSyncBonjourNodeTest, TwoServicesOfOneServerIDGetOneConnection) {
    platform::TestEnvironment env;
    auto a = VQDSyncBonjourNode::make(), b = VQDSyncBonjourNode::make();
    a->startWithUserIdentity("user-1");
    // Two announcements of one server (say, on two interfaces), both reaching A's listener.
    const auto record = platform::NetService::dataFromTXTRecordDictionary({{"sid", bytes("TWIN")}, {"uid", bytes("user-1")}});
    const auto port = a->bonjourServer()->service()->port();
    platform::NetService first("", VQDSyncBonjourServer::kServiceType, "twin", port),
        second("", VQDSyncBonjourServer::kServiceType, "twin", port);
    for (auto* twin : {&first, &second}) {
        ASSERT_TRUE(twin->setTXTRecordData(record));
        twin->publish();
    }
    b->startWithUserIdentity("user-1");
    b->startBrowser();
    ASSERT_TRUE(env.runUntil([&] { return b->foundServices().size() == 3 && a->bonjourServer()->connectionCount() == 2; }));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(b->bonjourClients().size(), 2u);
    EXPECT_EQ(std::count_if(b->bonjourClients().begin(), b->bonjourClients().end(),
                            [](const auto& client) { return client->serverID() == std::optional<std::string>("TWIN"); }),
              1);
}
