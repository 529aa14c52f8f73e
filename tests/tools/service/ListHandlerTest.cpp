/*
 * Checks how a stored list is cut down to the part a request asks for, by page or by position.
 * Requests are built from a bare request line and a Host header, so no server runs; the answers
 * are read back with patterns.
 */
#include "tools/service/ListHandler.h"
#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceRequest.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The parse result is used unchecked, so a target must form a valid request line. The Host given
// here is the address the gallery test expects in picture links.
service::ServiceRequest listRequest(const std::string& target) {
    streamwire::HeaderList headers;
    headers.add("Host", "127.0.0.1:9");
    return *service::ServiceRequest::fromHead("GET " + target + " HTTP/1.1", headers);
}

// Keeps document order and duplicates, so comparing the result also checks the order of the slice.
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
    // With four to a page, page 2 holds songs 5 to 8 and page 3 the last two of ten. Page 9 is
    // past the end: no songs, but its number is echoed. Positions count from zero, so position 1
    // with length 2 gives the second and third songs, and the page stays 1.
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

TEST(ListHandlerTest, GalleryPicturesAreSlicedAndServed) {
    service::ResultFixtures fixtures;
    const std::string fixture = *fixtures.file("lists/getImages.xml");
    service::ListHandler handler;
    const auto request = listRequest("/v2/?method=getImages&track_id=T1&position=3&length=9");
    ASSERT_TRUE(handler.handles(request));
    // Slicing leaves the address open; the second step fills it in from the request.
    const std::string answer = service::withServiceAddress(service::ListHandler::answer(fixture, request), request);
    // The count is of the whole gallery, not of the slice: skipping 3 of 12 leaves the 9 asked
    // for, starting at gallery_4.
    EXPECT_NE(answer.find("total_count=\"12\""), std::string::npos);
    std::vector<std::string> names;
    const std::regex url("url=\"http://127\\.0\\.0\\.1:9/images/([a-z_0-9]+)\\.png\"");
    for (auto it = std::sregex_iterator(answer.begin(), answer.end(), url); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), "gallery_4");
    // A name in the list is not enough: the picture file must exist too.
    for (const auto& name : names) EXPECT_TRUE(fixtures.file("images/" + name + ".png")) << name;
}
