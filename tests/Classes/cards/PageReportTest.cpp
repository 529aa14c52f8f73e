/*
 * Runs the page report in process, with its output and errors captured, against pages from a local
 * service and against the installed templates. Asking for a fetch sends the page's query over
 * HTTP; without it the report shows the cached template. Exit codes and fragments of the printed
 * text are what gets compared.
 */
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cards/VQFPageReport.h"
#include "Classes/cards/VQUPageManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ReportOutcome {
    int code;
    std::string out;
    std::string err;
};

ReportOutcome report(VQFPageReport::Options options) {
    std::ostringstream out, err;
    int code = VQFPageReport::run(options, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

class PageReportTest : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

TEST_F(PageReportTest, FetchedHomePageShowsTheServiceFixturesCards) {
    CardKindsInstaller::install(); // as the program does: every card kind registers its content
    service::VarnelloService server;
    // Port 0 lets the system pick a free port, which is why the base URL is put together only
    // afterwards and stored in the defaults for the report to pick up.
    auto port = server.start(0);
    ASSERT_TRUE(port);
    platform::UserDefaults::standardUserDefaults().setObject(
        platform::Value("http://127.0.0.1:" + std::to_string(*port) + "/v2/"), VQFPageReport::kSecureAPIBaseURLDefaultsKey);

    // The options are the page name, extra query parameters and whether to fetch. The extra pair
    // is appended after the page's own query.
    ReportOutcome run = report({"home", {"lang=fr"}, true});
    EXPECT_EQ(run.code, VQFPageReport::Success) << run.err;
    EXPECT_NE(run.out.find("Fetch query: \"method=getPage&page=home&lang=fr\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Cards: 8"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("6. top_track_list_card (35) name \"top_tracks\", title \"Top tracks\", variant 3, local none, "
                           "sponsor \"Brought to you by Loudhouse\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("ad \"ad7\""), std::string::npos);
    EXPECT_NE(run.out.find("Page-level: page_ad, share_messages"), std::string::npos);
    server.stop();
}

TEST_F(PageReportTest, TemplatesUnknownPagesAndFailuresGiveTheirExitCodes) {
    ReportOutcome shown = report({"home", {}, false});
    EXPECT_EQ(shown.code, VQFPageReport::Success) << shown.err;
    EXPECT_NE(shown.out.find("1. text_card (1) name \"welcome\""), std::string::npos) << shown.out;

    EXPECT_EQ(report({"no_such_page", {}, false}).code, VQFPageReport::UnknownPage);
    // A parameter without an equals sign makes the run fail.
    EXPECT_EQ(report({"home", {"novalue"}, false}).code, VQFPageReport::Failed);
    EXPECT_EQ(report({"track_page", {}, false}).code, VQFPageReport::Failed);    // needs track_id
    EXPECT_EQ(report({"biography_page", {}, true}).code, VQFPageReport::Failed); // fetches nothing
    VQFPageReport::Options refused{"home", {}, true};
    // Nothing is expected to listen on this port, so the connection is refused.
    refused.apiBaseURL = "http://127.0.0.1:1/v2/";
    EXPECT_EQ(report(refused).code, VQFPageReport::Failed);
}

TEST_F(PageReportTest, ADamagedCachedTemplateIsInstalledAgain) {
    ASSERT_EQ(report({"home", {}, false}).code, VQFPageReport::Success);
    auto request = VQUPageManager::sharedPageManager()->pageRequestFromPageMapWithPageName("home", {});
    ASSERT_TRUE(request);
    // The three damages are an empty file, XML cut off inside a tag and three zero bytes. Each is
    // followed by two runs: the first has to repair the template and still print the card, the
    // second must succeed as well.
    for (const std::string& damage : {std::string(), std::string("<page><card"), std::string(3, '\0')}) {
        ASSERT_TRUE(platform::FileManager::writeAtomically(request->templatePath, platform::Data(damage.begin(), damage.end())));
        ReportOutcome shown = report({"home", {}, false});
        EXPECT_EQ(shown.code, VQFPageReport::Success) << shown.err;
        EXPECT_NE(shown.out.find("1. text_card (1) name \"welcome\""), std::string::npos) << shown.out;
        EXPECT_EQ(report({"home", {}, false}).code, VQFPageReport::Success) << "and stays mended";
    }
}
