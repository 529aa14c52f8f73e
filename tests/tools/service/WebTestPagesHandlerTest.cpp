#include "tools/service/WebTestPagesHandler.h"
#include "tools/service/VarnelloService.h"

#include <httplib.h>

#include <memory>

#include <gtest/gtest.h>

using namespace service;

namespace {

// The service on a free port, and a client of it.
class WebTestPagesHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto started = server_.start(0);
        ASSERT_TRUE(started);
        port_ = *started;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }
    VarnelloService server_{ServiceConfig{}};
    std::uint16_t port_ = 0;
    std::unique_ptr<httplib::Client> client_;
};

} // namespace

TEST_F(WebTestPagesHandlerTest, ServesTheBrowserPagesByPlainNamesOnly) {
    httplib::Client& client = *client_;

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

// The pages the application opens from its settings stand in for the maker's web site: the
// session document names the help page at the address the client reached.
TEST_F(WebTestPagesHandlerTest, TheSessionDocumentNamesTheServicesOwnHelpPageAndTheLegalPagesAreServed) {
    auto session = client_->Get("/v2/?method=checkForUpdate");
    ASSERT_TRUE(session);
    const std::string help = "http://127.0.0.1:" + std::to_string(port_) + "/web/help.html";
    EXPECT_NE(session->body.find("<help url=\"" + help + "\"/>"), std::string::npos) << session->body;
    EXPECT_EQ(session->body.find("{service}"), std::string::npos);
    struct Page {
        const char* path;
        const char* heading;
    };
    for (const Page& page : {Page{"/web/help.html", "<title>Varnello Help</title>"},
                             Page{"/web/privacy-policy.html", "<title>Privacy Policy</title>"},
                             Page{"/web/end-user-agreement.html", "<title>End User Licence Agreement</title>"}}) {
        auto answer = client_->Get(page.path);
        ASSERT_TRUE(answer) << page.path;
        EXPECT_EQ(answer->status, 200) << page.path;
        EXPECT_NE(answer->body.find(page.heading), std::string::npos) << page.path;
    }
}
