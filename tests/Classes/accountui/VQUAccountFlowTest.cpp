#include "Classes/app/AppShellTestFixture.h"

#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/accountui/VQUAccountCreationViewController.h"
#include "Classes/accountui/VQUAccountForgotPasswordViewController.h"
#include "Classes/accountui/VQUAccountSignInViewController.h"
#include "Classes/accountui/VQUAccountUIHookup.h"
#include "Classes/accountui/VQUChooseAccountCreationSignInViewController.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "Classes/net/VQDReachabilityTracker.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQFDrawing.h"
#include "Classes/ui/VQUCapsuleStyleButton.h"
#include "Classes/ui/VQUCustomActivityIndicatorView.h"
#include "Classes/ui/VQUToast.h"
#include "support/LoggedEvents.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

using Config = VQUAccountCreationSignInManager::PagesConfig;

void storeServerConfig(const Config& config) {
    platform::UserDefaults::standardUserDefaults().setObject(VQUAccountCreationSignInManager::valueFromPagesConfig(config),
                                                             VQUAccountCreationSignInManager::kConfigDefaultsKey);
}

template <typename Screen>
std::shared_ptr<Screen> top() {
    auto flow = VQUAccountCreationSignInManager::sharedInstance()->navController();
    return flow ? std::dynamic_pointer_cast<Screen>(flow->topViewController()) : nullptr;
}

} // namespace

// The sign-in and create-account flow in the launched application.
class AccountFlowTest : public AppShellTest {
protected:
    void SetUp() override {
        VQUAccountUIHookup::install();
        launch();
    }
    std::shared_ptr<VQUAccountCreationSignInManager> flow() { return VQUAccountCreationSignInManager::sharedInstance(); }
    std::shared_ptr<platform::NavigationController> main() {
        return VQSession::sharedInstance()->vqController()->navigationController();
    }
    // Starts a flow and lays its top screen out.
    template <typename Screen>
    std::shared_ptr<Screen> open(bool intro, bool create = false, VQUAccountCreationSignInManager::Completion done = nullptr) {
        if (intro)
            flow()->doCreateSignInFlowWithIntroScreenWithCompletionHandler(std::move(done));
        else
            flow()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(create, std::move(done));
        env_.drain();
        auto screen = top<Screen>();
        if (screen) screen->view()->layoutIfNeeded();
        return screen;
    }
    testsupport::LoggedEvents events_;
};

TEST_F(AccountFlowTest, EndingsCallTheClosureOnceAfterTheDismissalThenTheFollowUp) {
    int chooserOffers = 0;
    struct Case {
        const char* ending;
        bool result;
        bool withClosure;
        bool alertShown;
        bool historyPushed;
        int offers;
    };
    for (const Case& c : std::vector<Case>{{"dismiss", false, true, false, false, 0},
                                           {"creation", true, true, false, false, 1},
                                           {"creation", true, false, false, false, 1},
                                           {"creation", true, true, true, false, 0},
                                           {"creation", false, true, false, false, 0},
                                           {"signIn", true, true, false, true, 0},
                                           {"signIn", false, false, false, true, 0}}) {
        SCOPED_TRACE(std::string(c.ending) + (c.result ? " YES" : " NO"));
        chooserOffers = 0;
        VQUAccountCreationSignInManager::setPlaylistServiceChooser([&chooserOffers] { ++chooserOffers; });
        main()->popToRootViewControllerAnimated(false);
        std::vector<std::pair<bool, bool>> results; // (result, flow still shown when told)
        VQUAccountCreationSignInManager::Completion done;
        if (c.withClosure) done = [&](bool result) { results.emplace_back(result, flow()->navController() != nullptr); };
        auto screen = open<VQUAccountSignInViewController>(false, false, done);
        ASSERT_TRUE(screen);
        auto alert = std::make_shared<platform::ViewController>();
        if (c.alertShown)
            VQUWindowViewController::appWideWindowViewController()->presentAlertViewController(alert, {200, 100}, {}, false, {},
                                                                                               0);
        const std::string ending = c.ending;
        if (ending == "dismiss")
            flow()->dismissBarButtonTappedWithViewController(*screen);
        else if (ending == "creation")
            flow()->accountCreationWithDidSucceed(c.result);
        else
            flow()->accountSigningInDidSucceed(c.result);
        env_.drain();
        EXPECT_FALSE(flow()->navController());
        EXPECT_FALSE(main()->presentedViewController());
        EXPECT_EQ(results.size(), c.withClosure ? 1u : 0u);
        if (!results.empty()) {
            EXPECT_EQ(results[0], std::make_pair(c.result, false));
        }
        EXPECT_EQ(bool(std::dynamic_pointer_cast<ProfileViewControllerNew>(main()->topViewController())), c.historyPushed);
        EXPECT_EQ(chooserOffers, c.offers);
        if (c.alertShown) VQUWindowViewController::appWideWindowViewController()->dismissAlertViewController(alert, false, {});
        env_.drain();
    }
}

TEST_F(AccountFlowTest, ASecondFlowIsRefusedAtOnceAndAnEndingWithoutAFlowIsIgnored) {
    std::vector<std::string> told;
    flow()->accountSigningInDidSucceed(true); // no flow: nothing
    env_.drain();
    EXPECT_FALSE(std::dynamic_pointer_cast<ProfileViewControllerNew>(main()->topViewController()));
    ASSERT_TRUE(
        open<VQUAccountSignInViewController>(false, false, [&](bool r) { told.push_back(r ? "first YES" : "first NO"); }));
    auto shown = flow()->navController();
    flow()->doCreateSignInFlowWithIntroScreenWithCompletionHandler(
        [&](bool r) { told.push_back(r ? "second YES" : "second NO"); });
    EXPECT_EQ(told, std::vector<std::string>{"second NO"});
    EXPECT_EQ(flow()->navController(), shown);
    flow()->accountSigningInDidSucceed(true);
    env_.drain();
    EXPECT_EQ(told, (std::vector<std::string>{"second NO", "first YES"}));
}

TEST_F(AccountFlowTest, OwnLinksOpenTheFlowOnlyWhileSignedOut) {
    struct Case {
        const char* page;
        const char* screen;
    };
    for (const Case& c : {Case{"registration_page", "VQUChooseAccountCreationSignInViewController"},
                          Case{"create_account_page", "VQUAccountCreationViewController"},
                          Case{"sign_in_page", "VQUAccountSignInViewController"}}) {
        auto request = VQDExternalLinkRequestManager::requestForURLStr(std::string("varnello://open?page=") + c.page);
        ASSERT_TRUE(request);
        VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
        env_.drain();
        ASSERT_TRUE(flow()->navController()) << c.page;
        EXPECT_EQ(flow()->navController()->viewControllers().front()->className(), c.screen);
        flow()->dismissBarButtonTappedWithViewController(*flow()->navController()->topViewController());
        env_.drain();
    }
}

TEST_F(AccountFlowTest, TheChooserShowsItsListAndPushesOneScreenAtATime) {
    struct Case {
        Config config;
        std::string list;
    };
    for (const Case& c : std::vector<Case>{
             {{{"user_account", {{"bullet_list_item_1", "One"}, {"bullet_list_item_2", "Two"}, {"bullet_list_item_4", "Four"}}}},
              "One\nTwo"},
             {{{"user_account", {{"value_proposition_paragraph", "<b>All</b> of it"}, {"bullet_list_item_1", "One"}}}},
              "All of it"},
             {{}, "Your discoveries on every device\nYour favourites saved for good"}}) {
        storeServerConfig(c.config);
        VQUAccountCreationSignInManager::resetForTesting();
        auto chooser = open<VQUChooseAccountCreationSignInViewController>(true);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->lblBulletListText()->attributedText().string(), c.list);
        EXPECT_TRUE(flow()->navController()->isNavigationBarHidden());
        flow()->dismissBarButtonTappedWithViewController(*chooser);
        env_.drain();
    }
    auto chooser = open<VQUChooseAccountCreationSignInViewController>(true);
    chooser->btnCreateAccount()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env_.drain();
    ASSERT_TRUE(top<VQUAccountCreationViewController>());
    EXPECT_FALSE(flow()->navController()->isNavigationBarHidden());
    flow()->navController()->popViewControllerAnimated(false);
    chooser->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env_.drain();
    const auto& stack = flow()->navController()->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], chooser);
    auto signIn = std::dynamic_pointer_cast<VQUAccountSignInViewController>(stack[1]);
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->delegate(), flow());
    // Pushed, it has the back button, not the close button.
    EXPECT_FALSE(signIn->navigationItem().leftBarButtonItem);
}

TEST_F(AccountFlowTest, SignInChecksItsFieldsAndTheNetworkBeforeSending) {
    auto screen = open<VQUAccountSignInViewController>(false);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->navigationItem().leftBarButtonItem); // root: the close button
    struct Case {
        const char* password;
        bool valid;
    };
    for (const Case& c : {Case{" abcde ", false}, Case{"abcdef", true}, Case{"  abcdef  ", true}}) {
        screen->passwordValidatingTextField()->textField()->setText(c.password);
        EXPECT_EQ(screen->isTextValidWithValidatingTextField(*screen->passwordValidatingTextField()), c.valid) << c.password;
    }
    // Valid fields, reachability unknown: the toast, and nothing sent.
    screen->emailValidatingTextField()->textField()->setText(" alice@example.com ");
    screen->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(screen->noNetworkToast());
    EXPECT_EQ(screen->noNetworkToast()->superview(), screen->view());
    EXPECT_FALSE(screen->customActivityIndicatorView());
    env_.advance(0.9);
    env_.drain();
    EXPECT_FALSE(screen->noNetworkToast()->superview());

    // A short password is not sent either.
    screen->passwordValidatingTextField()->textField()->setText("abc");
    screen->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(screen->passwordValidatingTextField()->isShowingError());
    EXPECT_FALSE(screen->customActivityIndicatorView());

    // Reveal shows the password; a second tap hides it again.
    const auto& password = screen->passwordValidatingTextField()->textField();
    for (bool secure : {false, true}) {
        screen->btnPasswordReveal()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_EQ(password->isSecureTextEntry(), secure);
    }
}

TEST_F(AccountFlowTest, SignInLaysOutForTheScreenAndCentresTheSocialTitle) {
    for (double height : {667.0, 568.0}) {
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 320, height});
        auto screen = open<VQUAccountSignInViewController>(false);
        ASSERT_TRUE(screen);
        screen->view()->setFrame({0, 0, 320, height});
        screen->view()->layoutIfNeeded();
        EXPECT_EQ(screen->hasContentHeightConstraint(), height != 568);
        if (height == 568) {
            const auto font = screen->btnForgotPassword()->titleLabel()->font();
            const double baseline = screen->btnForgotPassword()->frame().y() + (32 + font->lineHeight()) / 2 - font->descender();
            EXPECT_DOUBLE_EQ(screen->btnCreateNewAccount()->frame().y(), baseline + 72);
        }
        // A title 100 points narrower than its button: inset (100 / 2) - 10.
        const auto& social = screen->btnFbAccountSignIn();
        const double titleWidth =
            VQFDrawing::calculateSizeWithFont(*social->titleForState(platform::ControlStateNormal), social->titleLabel()->font())
                .width;
        social->setFrame({social->frame().x(), social->frame().y(), titleWidth + 100, social->frame().height()});
        screen->viewDidLayoutSubviews();
        EXPECT_DOUBLE_EQ(social->titleEdgeInsets().left, 40);
        flow()->dismissBarButtonTappedWithViewController(*screen);
        env_.drain();
    }
}

TEST_F(AccountFlowTest, CreateAccountShowsTheTermsLineOrTheConsentBoxes) {
    for (bool gdpr : {false, true}) {
        VQUGDPRFeatures::setIsGDPREnabled(gdpr);
        auto screen = open<VQUAccountCreationViewController>(false, true);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->lblTermsAndConditions()->isHidden(), gdpr);
        EXPECT_EQ(screen->btnGDPRCheckbox()->isHidden(), !gdpr);
        EXPECT_EQ(screen->btnSignUpTopConstraintWithGDPR().active, gdpr);
        EXPECT_EQ(screen->btnSignUpTopConstraint().active, !gdpr);
        if (gdpr) {
            EXPECT_DOUBLE_EQ(screen->btnSignUp()->frame().y(), screen->btnEmailCheckbox()->frame().maxY() + 36);
            // Unticked: the consent line goes red and nothing is asked or sent.
            screen->nameValidatingTextField()->textField()->setText("Carol");
            screen->emailValidatingTextField()->textField()->setText("carol@example.com");
            screen->passwordValidatingTextField()->textField()->setText("sing-along");
            screen->btnSignUp()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            EXPECT_EQ(*screen->lblGDPRConsent()->textColor(), *platform::Color::redColor());
            EXPECT_FALSE(screen->confirmationAlert());
            screen->btnGDPRCheckbox()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            EXPECT_TRUE(screen->gdprCheckMarked());
            screen->btnSignUp()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            ASSERT_TRUE(screen->confirmationAlert());
            EXPECT_EQ(screen->confirmationAlert()->message(), "carol@example.com");
            screen->confirmationAlert()->tapButton(screen->confirmationAlert()->cancelButtonIndex());
            EXPECT_FALSE(screen->confirmationAlert());
        }
        flow()->dismissBarButtonTappedWithViewController(*screen);
        env_.drain();
    }
}

TEST_F(AccountFlowTest, AConsentLineThatNeedsMoreThan40PointsRaisesItsBox) {
    VQUGDPRFeatures::setIsGDPREnabled(true);
    auto screen = open<VQUAccountCreationViewController>(false, true);
    ASSERT_TRUE(screen);
    const double width = screen->view()->bounds().width() - 78;
    for (const std::string& text :
         {std::string("Short"), std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z')}) {
        screen->lblGDPRConsent()->setText(text);
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
        const double needed = screen->lblGDPRConsent()->sizeThatFits({width, 1000}).height;
        EXPECT_DOUBLE_EQ(screen->btnGDPRCheckboxHeightConstraint().constant, needed > 40 ? needed : 40) << text;
    }
}

TEST_F(AccountFlowTest, TheBannerSlidesInAndLeavesAfterAboutTwoAndAHalfSeconds) {
    platform::View::setAnimationsRunOnClock(true);
    auto screen = open<VQUAccountSignInViewController>(false);
    ASSERT_TRUE(screen);
    screen->view()->setFrame({0, 0, 375, 667});
    for (bool error : {true, false}) {
        const auto before = screen->view()->subviews().size();
        screen->showBanner("Hello", error);
        ASSERT_EQ(screen->view()->subviews().size(), before + 1);
        auto banner = std::dynamic_pointer_cast<platform::Label>(screen->view()->subviews().back());
        ASSERT_TRUE(banner);
        const double lineHeight = platform::Font::boldSystemFontOfSize(16)->lineHeight();
        EXPECT_DOUBLE_EQ(banner->frame().width(), 375);
        EXPECT_NEAR(banner->frame().height(), lineHeight + 28, 1);
        EXPECT_EQ(*banner->backgroundColor(),
                  error ? *vqf_colorFromString("ch,f4511e") : *platform::Color::colorWithRed(0.1, 0.5, 0.0, 0.85));
        EXPECT_EQ(*banner->textColor(), *platform::Color::whiteColor());
        // In for 0.3 s, still for 2 s, out for 0.3 s.
        env_.advance(0.3);
        env_.drain();
        EXPECT_DOUBLE_EQ(banner->frame().y(), -banner->frame().height()); // on its way out again
        env_.advance(2.2);
        env_.drain();
        EXPECT_TRUE(banner->superview());
        env_.advance(0.15);
        env_.drain();
        EXPECT_FALSE(banner->superview());
    }
}

TEST_F(AccountFlowTest, ASignInTellsTheFlowOneAndAHalfSecondsAfterTheServerSaidYes) {
    service::VarnelloService accounts;
    auto port = accounts.start(0);
    ASSERT_TRUE(port);
    VQAccountsManager::sharedManager()->setBaseURL("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/?");
    auto& network = VQDNetworkCenter::sharedVQDNetworkCenter();
    platform::NetworkReachability::setFlagsForTesting("api.test", platform::kReachabilityFlagsReachable);
    network.setDefaultTrackingHostName("api.test");
    network.startNetwork();
    ASSERT_TRUE(env_.runUntil([&] { return network.defaultHostReachabilityStatus() != VQDReachabilityStatusUnknown; }));
    platform::View::setAnimationsRunOnClock(true); // the banner stays for its 2.6 s
    std::vector<bool> told;
    auto screen = open<VQUAccountSignInViewController>(false, false, [&](bool r) { told.push_back(r); });
    ASSERT_TRUE(screen);
    struct Case {
        const char* password;
        bool succeeds;
    };
    for (const Case& c : {Case{"wrong-password", false}, Case{"listen-closely", true}}) {
        screen->emailValidatingTextField()->textField()->setText("alice@example.com");
        screen->passwordValidatingTextField()->textField()->setText(c.password);
        screen->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        ASSERT_TRUE(screen->customActivityIndicatorView());
        ASSERT_TRUE(testsupport::runUntilAdvancing(
            env_,
            [&] {
                return !screen->customActivityIndicatorView()->superview() || screen->customActivityIndicatorView()->style() == 2;
            },
            0.01));
        if (!c.succeeds) {
            EXPECT_FALSE(screen->customActivityIndicatorView()->superview());
            auto banner = std::dynamic_pointer_cast<platform::Label>(screen->view()->subviews().back());
            ASSERT_TRUE(banner);
            EXPECT_EQ(banner->text(), "The e-mail address or password is not right");
            continue;
        }
        env_.advance(1.4);
        env_.drain();
        EXPECT_TRUE(told.empty());
        env_.advance(0.2);
        env_.drain();
        EXPECT_EQ(told, std::vector<bool>{true});
        EXPECT_TRUE(std::dynamic_pointer_cast<ProfileViewControllerNew>(main()->topViewController()));
    }
}
