/*
 * Checks the canned recognition answers and the parser for request heads. Each fixture is fetched
 * by name, parsed with libxml2 and compared with the number of tracks and the presence of a server
 * message expected of it. The request test covers the query rules and the request lines that must
 * be refused.
 */
#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceRequest.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

using namespace service;

namespace {

// Counts over the node, its later siblings and everything below them, so passing the root's
// children leaves the root itself out. A null node counts 0, which ends the recursion at the
// leaves.
int countElements(xmlNode* node, const char* name) {
    int count = 0;
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0) ++count;
        count += countElements(n->children, name);
    }
    return count;
}

} // namespace

TEST(ServiceFixturesTest, RecognitionAnswersAreLegacyResultDocuments) {
    struct Case {
        const char* name;
        int tracks;
        bool message;
    } cases[] = {{"one-track", 1, false},     {"several-tracks", 3, false},       {"no-result", 0, false},
                 {"server-message", 0, true}, {"results-with-messages", 2, true}, {"station", 0, false},
                 {"lyrics", 1, false},        {"station-track", 1, false}};
    ResultFixtures fixtures;
    for (const auto& c : cases) {
        auto text = fixtures.recognitionAnswer(c.name);
        ASSERT_TRUE(text) << c.name;
        xmlDoc* doc = xmlReadMemory(text->data(), static_cast<int>(text->size()), nullptr, nullptr, XML_PARSE_NONET);
        ASSERT_NE(doc, nullptr) << c.name;
        xmlNode* root = xmlDocGetRootElement(doc);
        EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "corvane");
        xmlChar* contentType = xmlGetProp(root, BAD_CAST "content_type");
        // A missing attribute comes back as null; the string comparison reports that as a failure
        // instead of crashing.
        EXPECT_STREQ(reinterpret_cast<const char*>(contentType), "omr");
        xmlFree(contentType);
        EXPECT_EQ(countElements(root->children, "track"), c.tracks) << c.name;
        xmlChar* type = xmlGetProp(root, BAD_CAST "message_type");
        EXPECT_EQ(type != nullptr, c.message) << c.name;
        // xmlGetProp returns a copy that the caller must free, and freeing null is harmless for
        // the fixtures without a message.
        xmlFree(type);
        xmlFreeDoc(doc);
    }
    // A name that climbs out of the folder gets no answer, just like one that doesn't exist.
    EXPECT_FALSE(fixtures.recognitionAnswer("../CMakeLists"));
    EXPECT_FALSE(fixtures.recognitionAnswer("missing"));
}

TEST(ServiceRequestTest, ReadsTheRequestLineAndDecodesTheQuery) {
    auto request =
        ServiceRequest::fromHead("POST /v2/?method=search&type=identify&missed=Unsent%20Search&x&a=1&a=2 HTTP/1.1", {});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "/v2/");
    // A parameter without an equals sign is present but empty, a repeated one gives its first
    // value, and one that was not sent gives nothing.
    EXPECT_EQ(request->parameter("missed"), "Unsent Search");
    EXPECT_EQ(request->parameter("x"), "");
    EXPECT_EQ(request->parameter("a"), "1");
    EXPECT_FALSE(request->parameter("lang"));
    for (const char* bad : {"POST", "POST /x", "POST x HTTP/1.1", "POST /x SPDY/3", " /x HTTP/1.1"})
        EXPECT_FALSE(ServiceRequest::fromHead(bad, {})) << bad;
    // An escape that is cut short or not hexadecimal stays as it is, while %41 between the two
    // becomes A.
    EXPECT_EQ(percentDecode("%4g%41%"), "%4gA%");
}
