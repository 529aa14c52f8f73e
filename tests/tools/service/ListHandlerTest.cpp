#include "tools/service/ListHandler.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceRequest.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

service::ServiceRequest listRequest(const std::string& target) {
    streamwire::HeaderList headers;
    headers.add("Host", "127.0.0.1:9");
    return *service::ServiceRequest::fromHead("GET " + target + " HTTP/1.1", headers);
}

std::vector<std::string> listTrackIds(const std::string& document) {
    std::vector<std::string> ids;
    const std::regex id("track_id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(document.begin(), document.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    return ids;
}

} // namespace

TEST(ListHandlerTest, AnswersAPagedListPageByPage) {
    const std::string fixture = *service::ResultFixtures().file("lists/getTrackListPages.xml");
    service::ListHandler handler;
    ASSERT_TRUE(handler.handles(listRequest("/v2/?method=getTrackListPages")));
    struct Case {
        std::string query;
        std::vector<std::string> ids;
        std::string currentPage;
    };
    for (const auto& c : std::vector<Case>{
             {"&pageNumber=2&recordsPerPage=4", {"210005", "210006", "210007", "210008"}, "current_page=\"2\""},
             {"&pageNumber=3&recordsPerPage=4", {"210009", "210010"}, "current_page=\"3\""},
             {"&pageNumber=9&recordsPerPage=4", {}, "current_page=\"9\""},
             {"&position=1&length=2", {"210002", "210003"}, "current_page=\"1\""},
         }) {
        const std::string answer = service::ListHandler::answer(fixture, listRequest("/v2/?method=getTrackListPages" + c.query));
        EXPECT_EQ(listTrackIds(answer), c.ids) << c.query;
        EXPECT_NE(answer.find(c.currentPage), std::string::npos) << c.query;
    }
}
