#include "tools/service/WebTestPagesHandler.h"
#include "tools/service/VarnelloService.h"

#include <httplib.h>

#include <gtest/gtest.h>

using namespace service;

TEST(WebTestPagesHandlerTest, ServesTheBrowserPagesByPlainNamesOnly) {
    VarnelloService server{ServiceConfig{}};
    auto port = server.start(0);
    ASSERT_TRUE(port);
    httplib::Client client("127.0.0.1", *port);

    auto index = client.Get("/web/index.html");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_NE(index->get_header_value("Content-Type").find("text/html"), std::string::npos);
    for (const char* part :
         {"<iframe src=\"frame-a.html\"", "<iframe src=\"frame-b.html\"", "store.music.example", "varnello://", "/twitterapi?"})
        EXPECT_NE(index->body.find(part), std::string::npos) << part;
    for (const char* page : {"/web/frame-a.html", "/web/frame-b.html", "/web/next.html"}) {
        auto answer = client.Get(page);
        ASSERT_TRUE(answer) << page;
        EXPECT_EQ(answer->status, 200) << page;
    }
    for (const char* page : {"/web/..%2Fsession-document.xml", "/web/missing.html", "/web/Index.html", "/web/"}) {
        auto answer = client.Get(page);
        ASSERT_TRUE(answer) << page;
        EXPECT_EQ(answer->status, 404) << page;
    }
}
