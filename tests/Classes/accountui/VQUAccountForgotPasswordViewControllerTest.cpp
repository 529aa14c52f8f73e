#include "Classes/account/AccountServiceFixture.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/accountui/VQUAccountForgotPasswordViewController.h"
#include "Classes/ui/VQUCapsuleStyleButton.h"
#include "Classes/ui/VQULabelWithEdgeInsets.h"

#include "platform/ui/Window.h"

namespace {

// The newest banner's text and style, none without one.
std::optional<std::pair<std::string, bool>> lastBanner(VQUAccountForgotPasswordViewController& page) {
    const auto& views = page.view()->subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto banner = std::dynamic_pointer_cast<VQULabelWithEdgeInsets>(*it))
            return std::make_pair(banner->text(),
                                  *banner->backgroundColor() != *platform::Color::colorWithRed(0.1, 0.5, 0.0, 0.85));
    return std::nullopt;
}

} // namespace

// The forgot-password page against the local service's accounts.
class ForgotPasswordTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        platform::View::setAnimationsRunOnClock(true); // banners stay for their 2.6 s
        page_ = std::make_shared<VQUAccountForgotPasswordViewController>();
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        window_->setRootViewController(page_);
        window_->makeKeyAndVisible();
        window_->layoutIfNeeded();
    }
    void tapReset(const std::string& text) {
        page_->emailValidatingTextField()->textField()->setText(text);
        page_->btnReset()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    }
    std::shared_ptr<VQUAccountForgotPasswordViewController> page_;
    std::shared_ptr<platform::Window> window_;
};

TEST_F(ForgotPasswordTest, AnEmptyAddressSendsNothingAndASpacedOneGoesTrimmed) {
    tapReset("   ");
    EXPECT_EQ(page_->requestsUnderWay(), 0);
    EXPECT_EQ(lastBanner(*page_), std::make_pair(std::string("Please enter your e-mail address"), true));

    tapReset("  alice@example.com ");
    EXPECT_EQ(page_->requestsUnderWay(), 1);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return page_->requestsUnderWay() == 0; }, 0.1));
    // The server refuses an address with spaces: success shows it was sent trimmed.
    EXPECT_EQ(lastBanner(*page_), std::make_pair(std::string("We sent a link to   alice@example.com "), false));
}

TEST_F(ForgotPasswordTest, TheErrorCodePicksTheBannerAndOnlyOwnRequestsAreAnswered) {
    struct Case {
        long code;
        std::string banner;
    };
    const auto generic = platform::Error("VQAccountControllerErrorDomain", 3, "Something else failed");
    for (const Case& c : {Case{VQAccountControllerError::Network, "No network connection"},
                          Case{VQAccountControllerError::NoAccount, "There is no account with this e-mail address"},
                          Case{3, "Something else failed"}}) {
        tapReset("alice@example.com");
        ASSERT_EQ(page_->requestsUnderWay(), 1);
        auto error = c.code == 3 ? generic : platform::Error("VQAccountControllerErrorDomain", c.code);
        page_->varnelloAccountControllerResetPasswordDidSucceed(*page_->varnelloController(), false, error);
        EXPECT_EQ(lastBanner(*page_), std::make_pair(c.banner, true)) << c.code;
        // The real answer finds nothing of this page's waiting: no second banner.
        const auto count = page_->view()->subviews().size();
        env_.drain();
        for (int i = 0; i < 5; ++i) env_.advance(0.1), env_.drain();
        EXPECT_LE(page_->view()->subviews().size(), count);
        EXPECT_EQ(page_->requestsUnderWay(), 0);
    }
}
