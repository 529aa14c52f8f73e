/*
 * Checks when a web page screen loads its content and how it reacts to a failed load. A recording
 * delegate turns the screen's callbacks into strings, so that the order and the number of loads
 * can be compared as one list.
 */
#include "Classes/pages/VQUWebPageVC.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/net/URLError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct RecordingWebPageDelegate : VQUWebPageVCDelegate {
    std::vector<std::string> events;
    void webPageVCDidFinish(VQUWebPageVC&) override { events.push_back("finish"); }
    void webPageVCWillLoadURL(VQUWebPageVC&, const std::optional<std::string>& url) override {
        events.push_back("will " + url.value_or("nil"));
    }
};

} // namespace

TEST(VQUWebPageVCTest, MarkupLoadsAtEveryAppearanceAnAddressOnce) {
    TestEnvironment env;
    auto delegate = std::make_shared<RecordingWebPageDelegate>();
    auto markup = VQUWebPageVC::init();
    markup->setDelegate(delegate);
    markup->loadHTMLStringBaseURL("<p>terms</p>", std::nullopt);
    // Asking for the view loads the markup once and the two appearances load it again, which makes
    // three entries. They read nil because no base address was given.
    markup->view();
    markup->viewWillAppear(false);
    markup->viewWillAppear(false);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will nil", "will nil", "will nil"}));

    delegate->events.clear();
    auto address = VQUWebPageVC::init();
    address->setDelegate(delegate);
    address->setURL(std::string("about:blank"));
    address->view();
    address->viewWillAppear(false);
    address->viewWillAppear(false);
    // An address gives one entry for the same three calls: later appearances do not repeat the
    // load.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will about:blank"}));
    EXPECT_EQ(address->webView()->frame(), address->view()->bounds());
}

TEST(VQUWebPageVCTest, AFailedLoadFinishesThePage) {
    TestEnvironment env;
    auto delegate = std::make_shared<RecordingWebPageDelegate>();
    auto page = VQUWebPageVC::init();
    page->setDelegate(delegate);
    page->view();
    // The scheme is not one the web view can load, so the load fails. The failure arrives later,
    // hence the drain, and only the last event matters here.
    page->setURL(std::string("gopher://nowhere/"));
    ASSERT_TRUE(env.drain());
    EXPECT_EQ(delegate->events.back(), "finish");
}
