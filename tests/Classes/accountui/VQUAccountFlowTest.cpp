/*
 * Drives the account screens inside the launched application, from opening a flow, through taps on
 * its buttons, to the dismissal, the closure's answer and what the main navigation shows
 * afterwards. The fixture starts the shell, opens screens through the shared manager, and can add
 * a local account service and a social network played by the test. Where a screen's own verdict
 * matters, a RecordingFlow takes the delegate's place, and the real flow then stays open until the
 * test dismisses it. Since the manager refuses a second flow while one is open, a loop has to end
 * its flow in each pass before it opens the next.
 */
#include "Classes/app/AppShellTestFixture.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQFacebookAccountController.h"
#include "Classes/account/VQSocialNetwork.h"
#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/account/VQVarnelloAccountService.h"
#include "Classes/accountui/AccountUIInstaller.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/accountui/VQUAccountCreationViewController.h"
#include "Classes/accountui/VQUAccountForgotPasswordViewController.h"
#include "Classes/accountui/VQUAccountScreenParts.h"
#include "Classes/accountui/VQUAccountSignInViewController.h"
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
#include "Classes/ui/VQULabelWithEdgeInsets.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUToast.h"
#include "platform/ui/Window.h"
#include "support/LoggedEvents.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include "platform/net/NetworkReachability.h"
#include "platform/net/ReachabilityFlags.h"

#include "platform/system/URLHandlers.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

using Config = VQUAccountCreationSignInManager::PagesConfig;

void storeServerConfig(const Config& config) {
    // Writes where the manager caches a fetched page. An instance that already exists may have
    // read the old value, so the caller follows this with resetForTesting().
    platform::UserDefaults::standardUserDefaults().setObject(VQUAccountCreationSignInManager::valueFromPagesConfig(config),
                                                             VQUAccountCreationSignInManager::kConfigDefaultsKey);
}

template <typename Screen>
std::shared_ptr<Screen> top() {
    // Null without a flow and also when the top screen is of another class, so asserting the
    // result checks which screen was opened as well.
    auto flow = VQUAccountCreationSignInManager::sharedInstance()->navController();
    return flow ? std::dynamic_pointer_cast<Screen>(flow->topViewController()) : nullptr;
}

// The newest banner's text; empty without one.
std::string lastBannerText(platform::View& root) {
    // New subviews are added at the end, so the search runs backwards and stops at the first
    // banner. Only direct children of root are looked at. A banner with an empty text gives the
    // same result as no banner.
    const auto& views = root.subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto banner = std::dynamic_pointer_cast<VQULabelWithEdgeInsets>(*it)) return banner->text();
    return {};
}

std::string flowText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

// Stands for the flow: records how the screen ended.
class RecordingFlow : public VQUAccountCreationViewControllerDelegate, public VQUAccountSignInViewControllerDelegate {
public:
    // Both kinds of ending go into one list in the order they arrive, so one recorder can serve a
    // create-account screen and then a sign-in screen. An empty list means that no screen has
    // ended yet.
    void accountCreationWithDidSucceed(bool succeeded) override { told.push_back(succeeded); }
    void accountSigningInDidSucceed(bool succeeded) override { told.push_back(succeeded); }
    void dismissBarButtonTappedWithViewController(platform::ViewController&) override {}
    std::vector<bool> told;
};

} // namespace

// The sign-in and create-account flow in the launched application.
class AccountFlowTest : public AppShellTest {
protected:
    void SetUp() override {
        // Installed before the launch, so the account screens are in place when the shell comes
        // up.
        AccountUIInstaller::install();
        launch();
    }
    // The shell's last drain runs after this fixture's members are gone: a request still under
    // way then must not reach the fake network's profile through its hooks.
    ~AccountFlowTest() override {
        // Without fakeSocialNetwork() no hook holds a pointer to this fixture, and the hooks are
        // left as they are.
        if (!fakedSocialNetwork_) return;
        auto& hooks = VQAccountHooks::current();
        hooks.socialIsAuthorizedForRegistration = nullptr;
        hooks.socialAuthorizeForRegistration = nullptr;
        hooks.socialProfile = nullptr;
    }
    std::shared_ptr<VQUAccountCreationSignInManager> flow() { return VQUAccountCreationSignInManager::sharedInstance(); }
    std::shared_ptr<platform::NavigationController> main() {
        return VQSession::sharedInstance()->vqController()->navigationController();
    }
    // Starts a flow and lays its top screen out.
    template <typename Screen>
    std::shared_ptr<Screen> open(bool intro, bool create = false, VQUAccountCreationSignInManager::Completion done = nullptr) {
        // The create argument counts only without the intro screen. While another flow is open the
        // request is refused and the lookup below finds that flow's top screen, so a test must
        // dismiss one flow before it opens the next.
        if (intro)
            flow()->doCreateSignInFlowWithIntroScreenWithCompletionHandler(std::move(done));
        else
            flow()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(create, std::move(done));
        // Lets the presentation finish; the layout afterwards gives the views the frames that the
        // tests measure.
        env_.drain();
        auto screen = top<Screen>();
        if (screen) screen->view()->layoutIfNeeded();
        return screen;
    }
    // The local service's accounts, reachable.
    void serveAccounts() {
        accounts_ = std::make_unique<service::VarnelloService>();
        auto port = accounts_->start(0);
        ASSERT_TRUE(port);
        VQAccountsManager::sharedManager()->setBaseURL("http://127.0.0.1:" + std::to_string(port.valueOr(0)) + "/v2/?");
        auto& network = VQDNetworkCenter::sharedVQDNetworkCenter();
        // The flags are set before the tracker starts, so its first report for this host is
        // already "reachable". The name serves reachability alone; the account requests go to the
        // local port.
        platform::NetworkReachability::setFlagsForTesting("api.test", platform::kReachabilityFlagsReachable);
        network.setDefaultTrackingHostName("api.test");
        network.startNetwork();
        // While the status is still unknown a sign-in shows the no-network toast and sends
        // nothing, so a test may not tap before the first report is in.
        ASSERT_TRUE(env_.runUntil([&] { return network.defaultHostReachabilityStatus() != VQDReachabilityStatusUnknown; }));
    }
    // The first social network as the test plays it: its login succeeds with the profile set.
    void fakeSocialNetwork() {
        // Tells the destructor that the hooks now capture this fixture and have to be cleared.
        fakedSocialNetwork_ = true;
        auto& hooks = VQAccountHooks::current();
        hooks.socialIsAuthorizedForRegistration = [this] { return socialSignedIn_; };
        hooks.socialAuthorizeForRegistration = [this](std::function<void(std::optional<platform::Error>)> done) {
            // Set before done is called, because done runs inside this call and may ask at once
            // whether the login is there.
            socialSignedIn_ = true;
            done(std::nullopt);
        };
        // Reads the member at the time of the call, so a test can change the profile between
        // passes without setting the hook again.
        hooks.socialProfile = [this] { return socialProfile_; };
    }
    void signOutEverywhere() {
        // Three things remember a login: the account controller, the service's cookies and the
        // played network. All three are cleared, or the next pass would start half signed in.
        auto own = std::make_shared<VQVarnelloAccountController>();
        (void)own->logout();
        ASSERT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return !own->isLoggedIn(); }, 0.05));
        env_.drain();
        // Cleared after the logout is through, so cookies set by its answers go too.
        VQVarnelloAccountService::resetCookies();
        socialSignedIn_ = false;
    }

    testsupport::LoggedEvents events_;
    std::unique_ptr<service::VarnelloService> accounts_;
    bool socialSignedIn_ = false;
    bool fakedSocialNetwork_ = false;
    platform::Dictionary socialProfile_;
};

TEST_F(AccountFlowTest, EndingsCallTheClosureOnceAfterTheDismissalThenTheFollowUp) {
    int chooserOffers = 0;
    // One row gives an ending and what must follow it. A successful creation offers the playlist
    // chooser once, with or without a closure, but not while an alert is up; a failed one offers
    // nothing. A sign-in ending pushes the history screen even when its result is NO. Closing the
    // flow does neither and reports NO.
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
        // Takes away a history screen pushed by the row before, which would otherwise answer for
        // this one.
        main()->popToRootViewControllerAnimated(false);
        std::vector<std::pair<bool, bool>> results; // (result, flow still shown when told)
        VQUAccountCreationSignInManager::Completion done;
        // Besides the result this notes whether the flow was still there at the time of the call.
        // The pair must read (result, false): the closure runs after the dismissal.
        if (c.withClosure) done = [&](bool result) { results.emplace_back(result, flow()->navController() != nullptr); };
        auto screen = open<VQUAccountSignInViewController>(false, false, done);
        ASSERT_TRUE(screen);
        auto alert = std::make_shared<platform::ViewController>();
        // Stands over the whole window while the flow ends; in the row that uses it, it is what
        // holds the chooser back.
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
        // The ending above only sets the dismissal going; the drain carries it through to the
        // closure and the follow-up.
        env_.drain();
        EXPECT_FALSE(flow()->navController());
        EXPECT_FALSE(main()->presentedViewController());
        // The count catches a closure called twice as well as one never called.
        EXPECT_EQ(results.size(), c.withClosure ? 1u : 0u);
        if (!results.empty()) {
            EXPECT_EQ(results[0], std::make_pair(c.result, false));
        }
        EXPECT_EQ(bool(std::dynamic_pointer_cast<ProfileViewControllerNew>(main()->topViewController())), c.historyPushed);
        EXPECT_EQ(chooserOffers, c.offers);
        // Removed before the next row, whose chooser offer it would suppress.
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
    // Checked without a drain in between: the refusal reaches the second closure inside the call
    // itself, with NO.
    EXPECT_EQ(told, std::vector<std::string>{"second NO"});
    // The refused request leaves the open flow in place, and that flow keeps its own closure,
    // which gets its YES further down.
    EXPECT_EQ(flow()->navController(), shown);
    flow()->accountSigningInDidSucceed(true);
    env_.drain();
    EXPECT_EQ(told, (std::vector<std::string>{"second NO", "first YES"}));
}

// The window's back key closes a flow as its close button does: not signed in, and the next
// flow opens (one left pending would refuse it).
TEST_F(AccountFlowTest, AFlowClosedWithTheBackKeyEndsNotSignedInAndTheNextOneOpens) {
    std::vector<bool> told;
    // One closure serves both flows, so exactly two entries at the end show that each flow told it
    // once.
    const auto tell = [&](bool r) { told.push_back(r); };
    ASSERT_TRUE(open<VQUChooseAccountCreationSignInViewController>(true, false, tell));
    EXPECT_TRUE(platform::Window::goBack());
    // Waits on the condition while moving the clock on, so it does not depend on how long the
    // dismissal takes.
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !flow()->navController(); }, 0.1));
    ASSERT_TRUE(open<VQUAccountSignInViewController>(false, false, tell));
    EXPECT_TRUE(platform::Window::goBack());
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !flow()->navController(); }, 0.1));
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
}

TEST_F(AccountFlowTest, OwnLinksOpenTheFlowOnlyWhileSignedOut) {
    struct Case {
        const char* page;
        const char* screen;
    };
    // Each page name leads to its own first screen: the chooser for registration_page, and for the
    // other two the form itself without the chooser before it.
    for (const Case& c : {Case{"registration_page", "VQUChooseAccountCreationSignInViewController"},
                          Case{"create_account_page", "VQUAccountCreationViewController"},
                          Case{"sign_in_page", "VQUAccountSignInViewController"}}) {
        auto request = VQDExternalLinkRequestManager::requestForURLStr(std::string("varnello://open?page=") + c.page);
        ASSERT_TRUE(request);
        VQSession::sharedInstance()->linkRequestManager()->submitRequest(request);
        env_.drain();
        ASSERT_TRUE(flow()->navController()) << c.page;
        // The front of the stack is the flow's root, so this fails if the form was merely pushed
        // on top of the chooser.
        EXPECT_EQ(flow()->navController()->viewControllers().front()->className(), c.screen);
        // A flow left open here would refuse the next link.
        flow()->dismissBarButtonTappedWithViewController(*flow()->navController()->topViewController());
        env_.drain();
    }
}

TEST_F(AccountFlowTest, TheChooserShowsItsListAndPushesOneScreenAtATime) {
    struct Case {
        Config config;
        std::string list;
        double paragraphSpacing; // of the label's whole text
    };
    // In the first row item 3 is missing, and item 4 behind the gap is not shown. In the second a
    // paragraph takes the place of the list even though an item is set, and its tags are stripped.
    // The last row has no server values, so both lines come from the plist. Lists have a spacing
    // of 18 between paragraphs, the single paragraph none.
    for (const Case& c : std::vector<Case>{
             {{{"user_account", {{"bullet_list_item_1", "One"}, {"bullet_list_item_2", "Two"}, {"bullet_list_item_4", "Four"}}}},
              "One\nTwo",
              18},
             {{{"user_account", {{"value_proposition_paragraph", "<b>All</b> of it"}, {"bullet_list_item_1", "One"}}}},
              "All of it",
              0},
             {{}, "Your discoveries on every device\nYour favourites saved for good", 18}}) {
        storeServerConfig(c.config);
        // The new instance picks up the configuration just stored.
        VQUAccountCreationSignInManager::resetForTesting();
        auto chooser = open<VQUChooseAccountCreationSignInViewController>(true);
        ASSERT_TRUE(chooser);
        const auto& text = chooser->lblBulletListText()->attributedText();
        EXPECT_EQ(text.string(), c.list);
        // Each run is checked because the text may be split into several, and the spacing has to
        // hold for the whole label. A run without a value counts as 0.
        for (const auto& run : text.runs()) EXPECT_EQ(run.attributes.paragraphSpacing.value_or(0), c.paragraphSpacing);
        EXPECT_TRUE(flow()->navController()->isNavigationBarHidden());
        flow()->dismissBarButtonTappedWithViewController(*chooser);
        env_.drain();
    }
    auto chooser = open<VQUChooseAccountCreationSignInViewController>(true);
    chooser->btnCreateAccount()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env_.drain();
    ASSERT_TRUE(top<VQUAccountCreationViewController>());
    // The bar is hidden on the chooser and has to come back for the pushed form, which needs its
    // back button.
    EXPECT_FALSE(flow()->navController()->isNavigationBarHidden());
    // Back to the chooser first, so the second button also starts from a stack of one.
    flow()->navController()->popViewControllerAnimated(false);
    chooser->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env_.drain();
    const auto& stack = flow()->navController()->viewControllers();
    // Two entries mean that the tap pushed one screen and that the create-account form is gone.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], chooser);
    auto signIn = std::dynamic_pointer_cast<VQUAccountSignInViewController>(stack[1]);
    ASSERT_TRUE(signIn);
    // A screen pushed from the chooser reports to the flow directly, just as a root screen does.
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
    // Spaces at the ends do not count. " abcde " is seven characters long but five without them,
    // which is too short; "abcdef" has six and passes, with or without spaces around it.
    for (const Case& c : {Case{" abcde ", false}, Case{"abcdef", true}, Case{"  abcdef  ", true}}) {
        screen->passwordValidatingTextField()->textField()->setText(c.password);
        EXPECT_EQ(screen->isTextValidWithValidatingTextField(*screen->passwordValidatingTextField()), c.valid) << c.password;
    }
    // Valid fields, reachability unknown: the toast, and nothing sent.
    screen->emailValidatingTextField()->textField()->setText(" alice@example.com ");
    // The password field still holds the loop's last text, which is valid, so only the network
    // stands in the way: this test never calls serveAccounts().
    screen->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(screen->noNetworkToast());
    EXPECT_EQ(screen->noNetworkToast()->superview(), screen->view());
    // The indicator is created when a request starts, so a null one shows that none did.
    EXPECT_FALSE(screen->customActivityIndicatorView());
    env_.advance(0.9);
    env_.drain();
    // The screen still holds the toast object; having left the view is what counts as gone.
    EXPECT_FALSE(screen->noNetworkToast()->superview());

    // A short password is not sent either.
    screen->passwordValidatingTextField()->textField()->setText("abc");
    screen->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_TRUE(screen->passwordValidatingTextField()->isShowingError());
    EXPECT_FALSE(screen->customActivityIndicatorView());

    // Reveal shows the password; a second tap hides it again.
    const auto& password = screen->passwordValidatingTextField()->textField();
    // The field starts out secure, so the first tap has to give false and the second true.
    for (bool secure : {false, true}) {
        screen->btnPasswordReveal()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_EQ(password->isSecureTextEntry(), secure);
    }
}

TEST_F(AccountFlowTest, SignInLaysOutForTheScreenAndCentresTheSocialTitle) {
    for (double height : {667.0, 568.0}) {
        // Set before the flow opens, so that the screen is built for this height.
        platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 320, height});
        auto screen = open<VQUAccountSignInViewController>(false);
        ASSERT_TRUE(screen);
        screen->view()->setFrame({0, 0, 320, height});
        screen->view()->layoutIfNeeded();
        // Only the 568-point screen goes without the content height constraint; there the rows are
        // placed by their distances, as the next check shows.
        EXPECT_EQ(screen->hasContentHeightConstraint(), height != 568);
        if (height == 568) {
            const auto font = screen->btnForgotPassword()->titleLabel()->font();
            // The title's line is centred in a height of 32, so it ends at (32 + lineHeight) / 2,
            // and the descender is taken off to reach the baseline. With a line height of 20 and a
            // descender of 4 the baseline would lie 22 points below the button's top, and the next
            // button would start at 94.
            const double baseline = screen->btnForgotPassword()->frame().y() + (32 + font->lineHeight()) / 2 - font->descender();
            EXPECT_DOUBLE_EQ(screen->btnCreateNewAccount()->frame().y(), baseline + 72);
        }
        // A title 100 points narrower than its button: inset (100 / 2) - 10.
        const auto& social = screen->btnFbAccountSignIn();
        const double titleWidth =
            VQFDrawing::calculateSizeWithFont(*social->titleForState(platform::ControlStateNormal), social->titleLabel()->font())
                .width;
        social->setFrame({social->frame().x(), social->frame().y(), titleWidth + 100, social->frame().height()});
        // Called directly, because a full layout pass could set the button's width from its
        // constraints again and undo the frame given above.
        screen->viewDidLayoutSubviews();
        EXPECT_DOUBLE_EQ(social->titleEdgeInsets().left, 40);
        // The icon stays at the left, the title after it.
        social->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(social->imageView()->frame().x(), 16);
        // The inset counts from the icon's right edge as if the icon stood at 0, so the title
        // starts at the icon's width plus 40 although the icon itself is moved to 16.
        EXPECT_DOUBLE_EQ(social->titleLabel()->frame().x(), social->imageView()->frame().width() + 40);
        flow()->dismissBarButtonTappedWithViewController(*screen);
        env_.drain();
    }
}

TEST_F(AccountFlowTest, CreateAccountShowsTheTermsLineOrTheConsentBoxes) {
    for (bool gdpr : {false, true}) {
        // Set before the screen is opened, since it decides which of the two layouts appears.
        VQUGDPRFeatures::setIsGDPREnabled(gdpr);
        auto screen = open<VQUAccountCreationViewController>(false, true);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->lblTermsAndConditions()->isHidden(), gdpr);
        EXPECT_EQ(screen->btnGDPRCheckbox()->isHidden(), !gdpr);
        // The sign-up button has two top constraints, one for each layout. Exactly one may be
        // active, or the button's position would be contradictory or undefined.
        EXPECT_EQ(screen->btnSignUpTopConstraintWithGDPR().active, gdpr);
        EXPECT_EQ(screen->btnSignUpTopConstraint().active, !gdpr);
        // Either terms line offers the two legal documents; the privacy policy opens.
        platform::AlertView::resetForTesting();
        // Both records are cleared so that the counts below belong to this pass alone.
        platform::URLHandlers::resetForTesting();
        if (gdpr)
            screen->btnGDPRTermsAndConditions()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        else
            screen->termsAndConditionsTapped();
        auto sheets = platform::AlertView::visibleAlerts();
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0]->numberOfButtons(), 3);
        sheets[0]->tapButton(1);
        env_.drain();
        // A link may be noted as requested or as opened, so the two lists are added up: one tap,
        // one link.
        EXPECT_EQ(platform::URLHandlers::requestedURLs().size() + platform::URLHandlers::openedURLs().size(), 1u);
        if (gdpr) {
            EXPECT_DOUBLE_EQ(screen->btnSignUp()->frame().y(), screen->btnEmailCheckbox()->frame().maxY() + 36);
            // Unticked: the consent line goes red and nothing is asked or sent.
            screen->nameValidatingTextField()->textField()->setText("Carol");
            screen->emailValidatingTextField()->textField()->setText("carol@example.com");
            screen->passwordValidatingTextField()->textField()->setText("sing-along");
            // All three fields are valid, so the missing tick alone stops the sign-up here.
            screen->btnSignUp()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            // The pointers are dereferenced to compare the colours themselves and not the objects.
            EXPECT_EQ(*screen->lblGDPRConsent()->textColor(), *account_screen::errorColour());
            EXPECT_FALSE(screen->confirmationAlert());
            // Ticked, the line and its box are no longer red.
            screen->btnGDPRCheckbox()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            EXPECT_TRUE(screen->gdprCheckMarked());
            EXPECT_EQ(*screen->lblGDPRConsent()->textColor(), *platform::Color::whiteColor());
            screen->btnSignUp()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
            // The e-mail box was never ticked: only the consent box is needed to get as far as the
            // confirmation.
            ASSERT_TRUE(screen->confirmationAlert());
            EXPECT_EQ(screen->confirmationAlert()->message(), "carol@example.com");
            // Cancelling drops the alert and leaves the form open.
            screen->confirmationAlert()->tapButton(screen->confirmationAlert()->cancelButtonIndex());
            EXPECT_FALSE(screen->confirmationAlert());
        }
        flow()->dismissBarButtonTappedWithViewController(*screen);
        env_.drain();
    }
}

// Join with the fields empty: each field shows its error line, and what lies under a field moves
// down for it instead of lying over it.
TEST_F(AccountFlowTest, CreateAccountMovesTheRowsUnderAFieldThatShowsItsError) {
    // Both layouts are tried because a different view lies under the password field in each.
    for (bool gdpr : {false, true}) {
        VQUGDPRFeatures::setIsGDPREnabled(gdpr);
        auto screen = open<VQUAccountCreationViewController>(false, true);
        ASSERT_TRUE(screen);
        const auto name = screen->nameValidatingTextField(), email = screen->emailValidatingTextField(),
                   password = screen->passwordValidatingTextField();
        // The height without an error. The error line adds 24 points to make 64, so with gaps of
        // 12 the e-mail field moves down by 24 and the password field, which has two grown fields
        // above it, by 48.
        EXPECT_DOUBLE_EQ(name->frame().height(), 40);
        screen->btnSignUp()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        screen->view()->layoutIfNeeded();
        for (const auto& field : {name, email, password}) {
            EXPECT_TRUE(field->isShowingError());
            EXPECT_DOUBLE_EQ(field->frame().height(), 64);
        }
        EXPECT_DOUBLE_EQ(email->frame().y(), name->frame().maxY() + 12) << gdpr;
        EXPECT_DOUBLE_EQ(password->frame().y(), email->frame().maxY() + 12) << gdpr;
        // The cast gives both branches a common type; the two buttons are held by different
        // pointer types.
        const platform::ViewPtr below = gdpr ? platform::ViewPtr(screen->btnGDPRTermsAndConditions()) : screen->btnSignUp();
        EXPECT_GE(below->frame().y(), password->frame().maxY()) << gdpr;
        flow()->dismissBarButtonTappedWithViewController(*screen);
        env_.drain();
    }
}

TEST_F(AccountFlowTest, AConsentLineThatNeedsMoreThan40PointsRaisesItsBox) {
    VQUGDPRFeatures::setIsGDPREnabled(true);
    auto screen = open<VQUAccountCreationViewController>(false, true);
    ASSERT_TRUE(screen);
    const double width = screen->view()->bounds().width() - 78;
    // The long text breaks only at its spaces and so needs several lines, while the short one fits
    // on a single line and keeps the minimum.
    for (const std::string& text :
         {std::string("Short"), std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z')}) {
        screen->lblGDPRConsent()->setText(text);
        // Asks for a new pass explicitly; without it layoutIfNeeded may find nothing to do and
        // leave the old height.
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
        const double needed = screen->lblGDPRConsent()->sizeThatFits({width, 1000}).height;
        // The box is as high as the line needs but at least 40: a need of 19 gives 40, a need of
        // 57 gives 57.
        EXPECT_DOUBLE_EQ(screen->btnGDPRCheckboxHeightConstraint().constant, needed > 40 ? needed : 40) << text;
    }
}

TEST_F(AccountFlowTest, TheBannerSlidesInAndLeavesAfterAboutTwoAndAHalfSeconds) {
    auto screen = open<VQUAccountSignInViewController>(false);
    ASSERT_TRUE(screen);
    screen->view()->setFrame({0, 0, 375, 667});
    // The content runs under the title bar: the banner rests below it, in sight.
    const double top = screen->topLayoutGuideLength();
    EXPECT_GT(top, 0);
    // Animated on the clock, and as a window draws them, where a slide ends at once: the banner
    // stays just as long.
    for (bool onClock : {true, false})
        for (bool error : {true, false}) {
            platform::View::setAnimationsRunOnClock(onClock);
            // Counted first, so that the last subview is known to be the new banner and not an
            // older view.
            const auto before = screen->view()->subviews().size();
            screen->showBanner("Hello", error);
            ASSERT_EQ(screen->view()->subviews().size(), before + 1);
            auto banner = std::dynamic_pointer_cast<platform::Label>(screen->view()->subviews().back());
            ASSERT_TRUE(banner);
            // On the clock the slide has only begun here, yet the frame already gives the place
            // where it will end.
            EXPECT_DOUBLE_EQ(banner->frame().y(), top);
            const double lineHeight = platform::Font::boldSystemFontOfSize(16)->lineHeight();
            EXPECT_DOUBLE_EQ(banner->frame().width(), 375);
            // One line of text plus 28 points of padding, with a point of tolerance for rounding.
            EXPECT_NEAR(banner->frame().height(), lineHeight + 28, 1);
            EXPECT_EQ(*banner->backgroundColor(),
                      error ? *vqf_colorFromString("ch,f4511e") : *platform::Color::colorWithRed(0.1, 0.5, 0.0, 0.85));
            EXPECT_EQ(*banner->textColor(), *platform::Color::whiteColor());
            // In for 0.3 s, still for 2 s, out for 0.3 s.
            env_.advance(2.2);
            env_.drain();
            EXPECT_TRUE(banner->superview()) << onClock;
            EXPECT_DOUBLE_EQ(banner->frame().y(), top) << onClock; // still in sight
            if (onClock) {
                // Now at 2.4 seconds: the way out began at 2.3 and ends at 2.6. The frame already
                // gives the end position above the resting place, while the banner is still in the
                // view. The next step goes to 2.65, when it must be gone.
                env_.advance(0.2);
                env_.drain();
                EXPECT_DOUBLE_EQ(banner->frame().y(), top - banner->frame().height()); // on its way out
                EXPECT_TRUE(banner->superview());
                env_.advance(0.25);
            } else {
                // This also ends at 2.65 seconds, so the banner's whole stay is the same in both
                // modes.
                env_.advance(0.45);
            }
            env_.drain();
            EXPECT_FALSE(banner->superview()) << onClock;
        }
}

TEST_F(AccountFlowTest, ASignInTellsTheFlowOneAndAHalfSecondsAfterTheServerSaidYes) {
    serveAccounts();
    platform::View::setAnimationsRunOnClock(true); // the banner stays for its 2.6 s
    std::vector<bool> told;
    auto screen = open<VQUAccountSignInViewController>(false, false, [&](bool r) { told.push_back(r); });
    ASSERT_TRUE(screen);
    struct Case {
        const char* password;
        bool succeeds;
    };
    // The wrong password comes first, on the same screen, so the second pass also shows that a
    // refused sign-in leaves the form usable.
    for (const Case& c : {Case{"wrong-password", false}, Case{"listen-closely", true}}) {
        screen->emailValidatingTextField()->textField()->setText("alice@example.com");
        screen->passwordValidatingTextField()->textField()->setText(c.password);
        screen->btnSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        ASSERT_TRUE(screen->customActivityIndicatorView());
        // Ends on either outcome: a refusal takes the indicator away, a success changes it to
        // style 2. The steps are only 0.01 long, so hardly any of the delay measured below has
        // passed when the wait ends.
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
        // Up to 1.4 seconds after the success nothing may be told; 0.2 more brings it to 1.6, past
        // the one and a half. The empty list also shows that the refused attempt told the flow
        // nothing.
        env_.advance(1.4);
        env_.drain();
        EXPECT_TRUE(told.empty());
        env_.advance(0.2);
        env_.drain();
        EXPECT_EQ(told, std::vector<bool>{true});
        // The screen kept its real delegate in this test, so the ending goes on to push the
        // history screen.
        EXPECT_TRUE(std::dynamic_pointer_cast<ProfileViewControllerNew>(main()->topViewController()));
    }
}

TEST_F(AccountFlowTest, ASocialSignUpCreatesAnAccountOnlyForALoginTheServerDoesNotKnow) {
    serveAccounts();
    fakeSocialNetwork();
    platform::View::setAnimationsRunOnClock(true); // banners stay for their 2.6 s
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    struct Case {
        const char* name;
        const char* token;
        const char* email; // none: the profile has no address
        const char* socialName;
        std::string banner;
        std::optional<bool> told; // how the flow was told; none: the screen stays
    };
    // The order matters, because one service runs through all the rows. The nameless attempt for
    // dana has to come before the row that creates her account, or the login would already be
    // known. Names and addresses are needed only to create an account, yet a profile without an
    // address is turned down even with a token the server knows.
    for (const Case& c : std::vector<Case>{
             {"already has an account: signed in", "fb-token-alice", "alice@example.com", "Alice",
              flowText("accountMsgCreatedSuccessTitleStringKey"), true},
             {"unknown login without a name", "fb-token-dana", "dana@example.com", "",
              flowText("accountErrorGenericErrorTitleStringKey"), std::nullopt},
             {"unknown login: created, then signed in", "fb-token-dana", "dana@example.com", "Dana", "", true},
             {"a refused login creates nothing", "fb-token-nobody", "eve@example.com", "Eve",
              flowText("accountErrorBadTokenTitleStringKey"), std::nullopt},
             {"creation refused: the address has an account", "fb-token-bob", "bob@example.com", "Bob",
              flowText("accountErrorAccountExistsTitleStringKey"), std::nullopt},
             {"no address", "fb-token-alice", nullptr, "Alice", flowText("accountErrorGenericErrorTitleStringKey"), std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        signOutEverywhere();
        // Forgets the method stored by the row before, so the check for none at the end speaks for
        // this row.
        defaults.removeObjectForKey(VQUAccountSignInManager::kLastSignInMethodKey);
        socialProfile_ = {{VQSocialNetworkProfileAccessToken, platform::Value(c.token)},
                          {VQSocialNetworkProfileDisplayName, platform::Value(c.socialName)}};
        // Without an address the key is left out altogether, which is not the same as an empty
        // value.
        if (c.email) socialProfile_[VQSocialNetworkProfileEmail] = platform::Value(c.email);
        auto screen = open<VQUAccountCreationViewController>(false, true);
        ASSERT_TRUE(screen);
        auto recorder = std::make_shared<RecordingFlow>();
        // The real flow no longer hears this screen, so it stays open after a success and can be
        // examined.
        screen->setDelegate(recorder);
        screen->btnFbAccountCreate()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        EXPECT_TRUE(screen->didFacebookLogin());
        // Stops at the first sign of an outcome. Small steps matter, since a banner leaves after
        // 2.6 seconds and its text could no longer be read.
        ASSERT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return !recorder->told.empty() || !lastBannerText(*screen->view()).empty(); }, 0.01));
        EXPECT_EQ(lastBannerText(*screen->view()), c.banner);
        if (c.told) {
            // In the first row the banner comes before the verdict, so the wait goes on until the
            // recorder has heard.
            ASSERT_TRUE(testsupport::runUntilAdvancing(
                env_, [&] { return !recorder->told.empty(); }, 0.05));
            EXPECT_EQ(recorder->told, std::vector<bool>{*c.told});
            EXPECT_EQ(screen->customActivityIndicatorView()->style(), 2);
            EXPECT_EQ(VQUAccountSignInManager::lastSignInMethod(), VQULastSignInMethod::facebook);
            // A social sign-in remembers its method but no address, even though the profile had
            // one.
            EXPECT_FALSE(VQUAccountSignInManager::lastSignInEmailAddress());
            EXPECT_EQ(defaults.objectForKey(VQUAccountSignInManager::kCustomDimension0Key).stringValue(), "Facebook");
        } else {
            // Ten steps of 0.2 make 2 seconds, longer than the one and a half after which a
            // success is told, so a late verdict would show up here.
            for (int i = 0; i < 10; ++i) env_.advance(0.2), env_.drain();
            EXPECT_TRUE(recorder->told.empty());
            // The indicator may never have been created, so it is tested for null before its
            // superview is asked for.
            EXPECT_FALSE(screen->customActivityIndicatorView() && screen->customActivityIndicatorView()->superview());
            EXPECT_EQ(VQUAccountSignInManager::lastSignInMethod(), VQULastSignInMethod::none);
        }
        flow()->dismissBarButtonTappedWithViewController(*screen);
        env_.drain();
    }
}

TEST_F(AccountFlowTest, AFailedSocialLoginEndsTheFlowWithItsBanner) {
    platform::View::setAnimationsRunOnClock(true);
    // The social network never answers by itself: the test says how each login ended.
    VQAccountHooks::current().socialAuthorizeForRegistration = [](auto) {};
    struct Case {
        long code;
        std::string banner;
    };
    const auto auth = VQAccountControllerError::errorWithCode(VQAccountControllerError::AuthFail);
    // A network failure has a text of its own, a refused login shows the error's description, and
    // a generic failure shows no banner. The delegate is told NO in all three cases.
    for (const Case& c :
         {Case{VQAccountControllerError::Network, flowText("accountMsgErrorNoNetworkTitleStringKey")},
          Case{VQAccountControllerError::AuthFail, auth.localizedDescription()}, Case{VQAccountControllerError::Generic, ""}}) {
        SCOPED_TRACE(c.code);
        auto creation = open<VQUAccountCreationViewController>(false, true);
        ASSERT_TRUE(creation);
        auto recorder = std::make_shared<RecordingFlow>();
        creation->setDelegate(recorder);
        // Heard before this screen started a login: someone else's.
        creation->facebookAccountControllerLoginDidSucceed(*creation->facebookController(), false,
                                                           VQAccountControllerError::errorWithCode(c.code));
        // The same call counts only once the screen has started a login itself, which the tap
        // below does.
        EXPECT_TRUE(recorder->told.empty());
        creation->btnFbAccountCreate()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        env_.drain();
        creation->facebookAccountControllerLoginDidSucceed(*creation->facebookController(), false,
                                                           VQAccountControllerError::errorWithCode(c.code));
        EXPECT_EQ(lastBannerText(*creation->view()), c.banner);
        flow()->dismissBarButtonTappedWithViewController(*creation);
        env_.drain();

        auto signIn = open<VQUAccountSignInViewController>(false);
        ASSERT_TRUE(signIn);
        // The same recorder goes on, so its list covers both screens.
        signIn->setDelegate(recorder);
        signIn->btnFbAccountSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        env_.drain();
        signIn->facebookAccountControllerLoginDidSucceed(*signIn->facebookController(), false,
                                                         VQAccountControllerError::errorWithCode(c.code));
        EXPECT_EQ(lastBannerText(*signIn->view()), c.banner);
        // One NO from each screen. A login that fails at the social network ends the screen,
        // unlike a token refused by the account server, which leaves the form open.
        EXPECT_EQ(recorder->told, (std::vector<bool>{false, false}));
        flow()->dismissBarButtonTappedWithViewController(*signIn);
        env_.drain();
    }
}

TEST_F(AccountFlowTest, ASocialSignInUsesTheTokenAndAFailedEmailSignInSaysWhy) {
    serveAccounts();
    fakeSocialNetwork();
    platform::View::setAnimationsRunOnClock(true);
    // The service does not know the first token, so the form stays with a banner; the second signs
    // in without one.
    for (const char* token : {"fb-token-dana", "fb-token-alice"}) {
        SCOPED_TRACE(token);
        signOutEverywhere();
        // The token alone is enough to sign in; the name and the address matter only when an
        // account is created.
        socialProfile_ = {{VQSocialNetworkProfileAccessToken, platform::Value(token)}};
        auto screen = open<VQUAccountSignInViewController>(false);
        ASSERT_TRUE(screen);
        auto recorder = std::make_shared<RecordingFlow>();
        screen->setDelegate(recorder);
        screen->btnFbAccountSignIn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        const bool known = std::string(token) == "fb-token-alice";
        // One of the two has to happen. The checks after it make sure that the other did not.
        ASSERT_TRUE(testsupport::runUntilAdvancing(
            env_, [&] { return !recorder->told.empty() || !lastBannerText(*screen->view()).empty(); }, 0.05));
        EXPECT_EQ(recorder->told, known ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(lastBannerText(*screen->view()), known ? "" : flowText("accountErrorGenericErrorTitleStringKey"));
        flow()->dismissBarButtonTappedWithViewController(*screen);
        env_.drain();
    }

    struct Case {
        platform::Error error;
        std::string banner;
    };
    const auto exists = VQAccountControllerError::errorWithCode(VQAccountControllerError::AccountExists);
    const platform::Error refused(kAccountCreationErrorDomain, 1);
    // Three codes share the password text, so the banner does not tell an unknown account from a
    // wrong password. A network failure has its own text. The last two rows fall through to the
    // error's own description.
    for (const Case& c : std::vector<Case>{
             {VQAccountControllerError::errorWithCode(VQAccountControllerError::Network),
              flowText("accountMsgErrorNoNetworkTitleStringKey")},
             {VQAccountControllerError::errorWithCode(VQAccountControllerError::AuthFail),
              flowText("accountMsgErrorPasswordTitleStringKey")},
             {VQAccountControllerError::errorWithCode(VQAccountControllerError::BadPassword),
              flowText("accountMsgErrorPasswordTitleStringKey")},
             {VQAccountControllerError::errorWithCode(VQAccountControllerError::NoAccount),
              flowText("accountMsgErrorPasswordTitleStringKey")},
             {exists, exists.localizedDescription()},
             {refused, refused.localizedDescription()},
         }) {
        SCOPED_TRACE(c.error.code);
        EXPECT_EQ(VQUAccountSignInViewController::signInFailureText(c.error), c.banner);
    }
}

TEST_F(AccountFlowTest, AnEmailSignUpTheServerRefusesLeavesTheFormWithTheReason) {
    serveAccounts();
    platform::View::setAnimationsRunOnClock(true);
    // Without the consent boxes the sign-up goes straight from the fields to the confirmation.
    VQUGDPRFeatures::setIsGDPREnabled(false);
    auto screen = open<VQUAccountCreationViewController>(false, true);
    ASSERT_TRUE(screen);
    auto recorder = std::make_shared<RecordingFlow>();
    screen->setDelegate(recorder);
    screen->nameValidatingTextField()->textField()->setText("Bobby");
    screen->emailValidatingTextField()->textField()->setText(" bob@example.com ");
    screen->passwordValidatingTextField()->textField()->setText("sing-along");
    screen->btnSignUp()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(screen->confirmationAlert());
    // The button after the cancel button confirms the address and sends the request.
    screen->confirmationAlert()->tapButton(screen->confirmationAlert()->cancelButtonIndex() + 1);
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [&] { return !lastBannerText(*screen->view()).empty(); }, 0.01));
    // The server recognises bob's address, so the spaces typed around it were dropped before
    // sending. The field itself must keep them, as checked below.
    EXPECT_EQ(lastBannerText(*screen->view()), flowText("accountErrorAccountExistsTitleStringKey"));
    EXPECT_FALSE(screen->customActivityIndicatorView()->superview());
    EXPECT_EQ(screen->emailValidatingTextField()->textField()->text(), " bob@example.com ");
    // These 2 seconds outlast the delay before a success is told, so the empty list is final.
    for (int i = 0; i < 10; ++i) env_.advance(0.2), env_.drain();
    EXPECT_TRUE(recorder->told.empty());
    EXPECT_EQ(VQUAccountSignInManager::lastSignInMethod(), VQULastSignInMethod::none);
}
