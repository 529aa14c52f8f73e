/*
 * Runs a generic page against a local server that answers 503 until answering_ is set, and follows
 * how the page recovers. Recovery can come from the page's own timed retry, from the retry button,
 * or from the page showing again after another covered it. Time is moved by hand through the test
 * environment, and the server's request count tells how often the page asked. A page without cards
 * puts up a message in the meantime, while one with template cards keeps showing them.
 */
#include "Classes/cardkinds/CardKindsInstaller.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/pages/VQUPageUnreachableView.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/net/VQServerHosts.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kRetryEmptyTemplate = R"(<corvane><page type="generic"/></corvane>)";
constexpr const char* kRetryTemplateWithCard = R"(<corvane><page type="generic"/><card type="text_card" name="kept">
<data_objects><data_object name="link"><external_link title="Kept here"/></data_object></data_objects></card></corvane>)";
constexpr const char* kRetryServerPage =
    R"(<corvane><page type="generic" page_title="Charts"/><card type="text_card" name="served">
<data_objects><data_object name="link"><external_link title="From the server"/></data_object></data_objects></card></corvane>)";

// A generic page in a window whose server first cannot answer (503) and answers once told to.
class GenericPageRetryTest : public ::testing::Test {
protected:
    GenericPageRetryTest() {
        // The failure's toast stays for its time on the clock, as the window shows it.
        platform::View::setAnimationsRunOnClock(true);
        CardKindsInstaller::install();
        server_.handle("/v2/", [this](const testsupport::LoopbackServer::Request&) {
            // The flag is read for each request, so a test can turn the server on between two
            // fetches. It is atomic because the handler may run on a thread of the server's own.
            if (!answering_) return testsupport::LoopbackServer::Response{503};
            return testsupport::LoopbackServer::Response{200, kRetryServerPage, "text/xml"};
        });
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value(server_.url("/v2/")),
                                                                 VQServerHosts::kSecureAPIBaseURLKey);
    }

    // Can be called again within a test: the template file is overwritten and a new page takes
    // over the window, while the server's request count runs on.
    void open(const char* templateXML) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the page is given its path.
        std::ofstream(templatePath_) << templateXML;
        page_ = std::make_shared<VQUGenericPageViewController>(templatePath_.string(), std::string("method=getPage&page=x"),
                                                               std::string("x"));
        navigation_ = platform::NavigationController::withRootViewController(page_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        settle();
    }
    void settle() {
        ASSERT_TRUE(env_.runUntil([this] {
            env_.advance(0.02);
            window_->layoutIfNeeded();
            return !page_->isBusy();
        }));
        env_.drain();
        window_->layoutIfNeeded();
    }
    std::size_t fetches() const { return server_.requestCount("/v2/"); }
    // The failure's toast shows in front of everything else on the page.
    void expectToastInFront() {
        const auto& toast = page_->toastView();
        ASSERT_TRUE(toast);
        const auto& content = page_->contentView() ? page_->contentView() : page_->view();
        ASSERT_EQ(toast->superview(), content);
        // Subviews are ordered from back to front, so the last one is drawn on top.
        EXPECT_EQ(content->subviews().back(), toast);
    }

    platform::TestEnvironment env_;
    testsupport::LoopbackServer server_;
    std::atomic<bool> answering_{false};
    std::filesystem::path templatePath_ = std::filesystem::temp_directory_path() / "varnello_retry_template.xml";
    std::shared_ptr<VQUGenericPageViewController> page_;
    std::shared_ptr<platform::NavigationController> navigation_;
    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
};

} // namespace

TEST_F(GenericPageRetryTest, APageWithNoCardsSaysTheNetworkIsMissingAndFillsInOnceTheServerAnswers) {
    open(kRetryEmptyTemplate);
    EXPECT_TRUE(page_->didShowNetworkError());
    ASSERT_TRUE(page_->unreachableView());
    expectToastInFront();
    EXPECT_EQ(page_->unreachableView()->titleLabel()->text(), "Cannot reach the network");
    EXPECT_EQ(page_->unreachableView()->retryButton()->currentTitle(), "Retry");
    EXPECT_EQ(fetches(), 1u);

    // Still failing: asked again on its own after the interval, and the word stays.
    ASSERT_TRUE(env_.runUntil([&] {
        // Steps of a quarter second carry the clock past the retry interval; the wait ends once
        // the second request has been counted and its failure handled.
        env_.advance(0.25);
        return fetches() == 2 && !page_->isBusy();
    }));
    settle();
    EXPECT_TRUE(page_->unreachableView());

    // The button asks at once; the server's page replaces the word.
    answering_ = true;
    page_->unreachableView()->retryButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle();
    // Exactly three requests: the opening one, the timed one and the button's, with no timed retry
    // added on top.
    EXPECT_EQ(fetches(), 3u);
    EXPECT_FALSE(page_->unreachableView());
    EXPECT_EQ(page_->pageUpdateState(), 2u);
    EXPECT_TRUE(page_->pageController()->cardControllerWithCardName("served"));
}

TEST_F(GenericPageRetryTest, ThePageFillsInByItselfAndStopsAskingOffScreen) {
    open(kRetryTemplateWithCard);
    // Its own cards show: no word over them, only the passing alert.
    EXPECT_TRUE(page_->didShowNetworkError());
    EXPECT_FALSE(page_->unreachableView());
    EXPECT_TRUE(page_->pageController()->cardControllerWithCardName("kept"));
    expectToastInFront();

    // Nobody presses the button here, so the page's own timer must bring the second request.
    answering_ = true;
    ASSERT_TRUE(env_.runUntil([&] {
        env_.advance(0.25);
        window_->layoutIfNeeded();
        return page_->pageUpdateState() == 2 && !page_->isBusy();
    }));
    EXPECT_TRUE(page_->pageController()->cardControllerWithCardName("served"));
    EXPECT_EQ(fetches(), 2u);

    // A page that failed while another covers it waits until it shows again.
    answering_ = false;
    open(kRetryEmptyTemplate);
    navigation_->pushViewController(std::make_shared<platform::ViewController>(), false);
    settle();
    const auto asked = fetches();
    // Three intervals pass while the page is covered, time enough for a retry if its timer were
    // still running.
    env_.advance(VQUGenericPageViewController::kRetryInterval * 3);
    env_.drain();
    EXPECT_EQ(fetches(), asked);
    answering_ = true;
    navigation_->popViewControllerAnimated(false);
    // settle stops as soon as the page is idle, so the one extra request has to start with the
    // page's return and not a whole interval later.
    settle();
    EXPECT_EQ(fetches(), asked + 1);
    EXPECT_FALSE(page_->unreachableView());
}
