#include "Classes/accountui/VQUGDPRConsentViewController.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/accountui/AccountUIInstaller.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/ui/UIAlertView+VQU.h"
#include "Classes/ui/VQViewController.h"

#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"
#include "support/RunUntilAdvancing.h"

#include <gtest/gtest.h>

using ConsentType = GDPRConsentViewControllerType;

namespace {

class RecordingConsentDelegate : public VQUGDPRConsentViewControllerDelegate {
public:
    void didFinishConsentWithGdprConsentViewController(VQUGDPRConsentViewController&, bool marketing) override {
        calls.push_back(marketing);
    }
    std::vector<bool> calls;
};

class NoConsentPage : public VQViewController {
public:
    bool canShowGDPRConsent() const override { return false; }
};

bool isRed(const platform::ColorPtr& colour) {
    double r = 0, g = 0, b = 0, a = 0;
    return colour && colour->getRed(&r, &g, &b, &a) && r == 1 && g == 0 && b == 0;
}

} // namespace

// The dialog in the application's window controller, over a navigation controller.
class ConsentDialogTest : public ::testing::Test {
protected:
    ConsentDialogTest() {
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        navigation_ = PeravoNavigationController::initWithRootViewController(std::make_shared<platform::ViewController>());
        windowController_ = VQUWindowViewController::initWithRootViewController(navigation_);
        VQUWindowViewController::setAppWideWindowViewController(windowController_);
        window_->setRootViewController(windowController_);
        window_->makeKeyAndVisible();
        VQUGDPRFeatures::setIsGDPREnabled(true);
        platform::UserDefaults::standardUserDefaults().setInteger(1, VQUGDPRFeatures::kStatusDefaultsKey);
        VQUGDPRFeatures::AccountHooks hooks;
        hooks.isLoggedIn = [this] { return signedIn_; };
        hooks.isFacebookAuthorized = [] { return true; };
        hooks.logout = [this] { signOuts_.push_back("own"), signedIn_ = false; };
        hooks.logoutFacebook = [this] { signOuts_.push_back("facebook"); };
        VQUGDPRFeatures::setAccountHooks(hooks);
    }

    std::shared_ptr<VQUGDPRConsentViewController> present(ConsentType type) {
        auto dialog = VQUGDPRConsentViewController::initWithType(type);
        dialog->setDelegate(delegate_);
        windowController_->presentAlertViewController(dialog, {300, VQUGDPRConsentViewController::preferredHeightWithWidth(300)},
                                                      {}, false, {}, VQUWindowViewController::CancellationPolicyNone);
        settle();
        return dialog;
    }
    std::shared_ptr<VQUGDPRConsentViewController> shownDialog() {
        return std::dynamic_pointer_cast<VQUGDPRConsentViewController>(windowController_->topAlertViewController());
    }
    void settle() {
        env_.advance(1);
        env_.drain();
        window_->layoutIfNeeded();
    }
    double height(const std::shared_ptr<VQUGDPRConsentViewController>& dialog) { return dialog->view()->frame().height(); }

    platform::TestEnvironment env_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<PeravoNavigationController> navigation_;
    std::shared_ptr<VQUWindowViewController> windowController_;
    std::shared_ptr<RecordingConsentDelegate> delegate_ = std::make_shared<RecordingConsentDelegate>();
    bool signedIn_ = true;
    std::vector<std::string> signOuts_;
};

TEST_F(ConsentDialogTest, OkWithoutTheRequiredBoxReddensAndVariantZeroGrowsFirst) {
    auto withCancel = present(ConsentType::withCancel);
    const double start = height(withCancel);
    withCancel->okButtonTapped();
    settle();
    EXPECT_TRUE(isRed(withCancel->gdprLabel()->textColor()));
    EXPECT_TRUE(isRed(withCancel->gdprCheckboxImageView()->borderColor()));
    EXPECT_EQ(height(withCancel), start);
    EXPECT_TRUE(windowController_->isAlertViewControllerPresent(withCancel));
    withCancel->cancelButtonTapped();
    settle();
    EXPECT_FALSE(windowController_->isAlertViewControllerPresent(withCancel));
    EXPECT_TRUE(delegate_->calls.empty());

    auto withSignOut = present(ConsentType::withSignOut);
    EXPECT_EQ(height(withSignOut), VQUGDPRConsentViewController::preferredHeightWithWidth(300));
    // The sign-out section lies below the visible area until the dialog grows.
    EXPECT_GE(withSignOut->signOutButton()->frame().y(), height(withSignOut));
    withSignOut->okButtonTapped();
    settle();
    EXPECT_EQ(height(withSignOut), VQUGDPRConsentViewController::preferredHeightWithSignOut());
    EXPECT_LE(withSignOut->signOutButton()->frame().maxY(), height(withSignOut) + 1);
    EXPECT_TRUE(isRed(withSignOut->gdprLabel()->textColor()));
    // Checking the box later does not undo the red.
    withSignOut->gdprCheckboxTapped();
    EXPECT_TRUE(isRed(withSignOut->gdprLabel()->textColor()));
}

TEST_F(ConsentDialogTest, OkWithTheRequiredBoxDismissesThenTellsTheMarketingChoice) {
    for (bool marketing : {false, true}) {
        auto dialog = present(ConsentType::withSignOut);
        dialog->gdprCheckboxTapped();
        if (marketing) dialog->emailCheckboxTapped();
        EXPECT_TRUE(dialog->gdprCheckboxImageView()->image());
        dialog->okButtonTapped();
        settle();
        EXPECT_FALSE(windowController_->isAlertViewControllerPresent(dialog));
    }
    EXPECT_EQ(delegate_->calls, (std::vector<bool>{false, true}));

    // Checking and unchecking leaves no image and the flag off.
    auto dialog = present(ConsentType::withCancel);
    dialog->emailCheckboxTapped();
    dialog->emailCheckboxTapped();
    EXPECT_FALSE(dialog->emailChecked());
    EXPECT_FALSE(dialog->emailCheckboxImageView()->image());

    // Without the window controller nothing closes and nobody is told.
    auto loose = VQUGDPRConsentViewController::initWithType(ConsentType::withSignOut);
    loose->setDelegate(delegate_);
    loose->view();
    loose->gdprCheckboxTapped();
    loose->okButtonTapped();
    EXPECT_EQ(delegate_->calls.size(), 2u);
}

TEST_F(ConsentDialogTest, SigningOutSignsBothAccountsOutAndKeepsTheStatus) {
    auto dialog = present(ConsentType::withSignOut);
    dialog->signOutButtonTapped();
    auto alerts = trackedAlerts_vqu();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Sign Out");
    alerts[0]->tapButton(0);
    settle();
    EXPECT_EQ(signOuts_, (std::vector<std::string>{"own", "facebook"}));
    EXPECT_FALSE(windowController_->isAlertViewControllerPresent(dialog));
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), VQUGDPRPolicyConsentStatus::notAccepted);
    EXPECT_TRUE(delegate_->calls.empty());
}

TEST_F(ConsentDialogTest, PreferredHeightsCountEveryTextAsAtLeastFortyPoints) {
    // 140 of fixed parts and three texts; the sign-out section adds its text, the line and 20.
    EXPECT_GE(VQUGDPRConsentViewController::preferredHeightWithWidth(0), 140 + 3 * 40);
    EXPECT_GE(VQUGDPRConsentViewController::preferredHeightWithSignOut() -
                  VQUGDPRConsentViewController::preferredHeightWithWidth(0),
              40 + 20.5);
}

TEST_F(ConsentDialogTest, ShownPagesOfferTheDialogOnceWhileItIsNeeded) {
    AccountUIInstaller::install();
    navigation_->pushViewController(std::make_shared<NoConsentPage>(), false);
    EXPECT_FALSE(shownDialog());

    navigation_->pushViewController(std::make_shared<platform::ViewController>(), false);
    settle();
    auto dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->consentType(), ConsentType::withSignOut);
    // Another page while one is shown queues no second dialog.
    navigation_->pushViewController(std::make_shared<platform::ViewController>(), false);
    navigation_->popViewControllerAnimated(false);
    EXPECT_FALSE(AccountUIInstaller::presentConsentIfNeeded(std::make_shared<platform::ViewController>()));
    dialog->cancelButtonTapped(); // variant 0 has no cancel button: nothing happens
    windowController_->dismissAlertViewController(dialog, false, {});
    settle();

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    for (const Case& c : std::vector<Case>{
             {"consent off", [] { VQUGDPRFeatures::setIsGDPREnabled(false); }},
             {"signed out", [this] { signedIn_ = false; }},
             {"accepted",
              [] { platform::UserDefaults::standardUserDefaults().setInteger(2, VQUGDPRFeatures::kStatusDefaultsKey); }},
             {"unknown",
              [] { platform::UserDefaults::standardUserDefaults().setInteger(0, VQUGDPRFeatures::kStatusDefaultsKey); }},
         }) {
        VQUGDPRFeatures::setIsGDPREnabled(true);
        signedIn_ = true;
        platform::UserDefaults::standardUserDefaults().setInteger(1, VQUGDPRFeatures::kStatusDefaultsKey);
        c.change();
        EXPECT_FALSE(AccountUIInstaller::presentConsentIfNeeded(std::make_shared<platform::ViewController>())) << c.what;
    }
}

// Only the dialog that offers signing out records the acceptance, after closing and before the
// delegate hears of it; the dialog with Cancel leaves recording to whoever showed it.
TEST_F(ConsentDialogTest, TheSignOutVariantRecordsTheAcceptanceWithTheMarketingChoice) {
    testsupport::LoopbackServer server;
    server.respond("/account", 200, "<vq_response><update_vq_user success=\"1\"/></vq_response>", "text/xml");
    auto hooks = VQUGDPRFeatures::accountHooks();
    hooks.baseURL = [&server] { return std::optional<std::string>(server.url("/account") + "?"); };
    VQUGDPRFeatures::setAccountHooks(hooks);
    auto dialog = present(ConsentType::withSignOut);
    auto told = std::make_shared<RecordingConsentDelegate>();
    dialog->setDelegate(told);
    dialog->gdprCheckboxTapped();
    dialog->emailCheckboxTapped();
    dialog->okButtonTapped();
    settle();
    ASSERT_EQ(told->calls, (std::vector<bool>{true}));
    // Until the reply is in: a reply still on its way would land in the next test.
    ASSERT_TRUE(env_.runUntil([] { return VQUGDPRFeatures::requestsInFlight() == 0; }, 30));
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), VQUGDPRPolicyConsentStatus::accepted);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto sent = server.requests().front();
    EXPECT_NE(sent.query.find("method=updateVQUser"), std::string::npos);
    EXPECT_NE(sent.body.find("gdpr_consent_status=\"1\""), std::string::npos);
    EXPECT_NE(sent.body.find("email_consent_status=\"1\""), std::string::npos);

    auto withCancel = present(ConsentType::withCancel);
    withCancel->gdprCheckboxTapped();
    withCancel->okButtonTapped();
    settle();
    env_.drain();
    EXPECT_EQ(server.requests().size(), 1u);
}

// Pages shown while the acceptance is on its way (the dialog closing, then the request) do not ask
// again; a failed recording asks again.
TEST_F(ConsentDialogTest, PagesShownWhileTheAcceptanceIsOnItsWayDoNotAskAgain) {
    testsupport::LoopbackServer server;
    server.respond("/account", 500, "busy");
    server.hold("/account");
    auto hooks = VQUGDPRFeatures::accountHooks();
    hooks.baseURL = [&server] { return std::optional<std::string>(server.url("/account") + "?"); };
    VQUGDPRFeatures::setAccountHooks(hooks);
    auto dialog = present(ConsentType::withSignOut);
    dialog->gdprCheckboxTapped();
    dialog->okButtonTapped();
    // Still closing: the acceptance is sent once it has gone.
    EXPECT_FALSE(AccountUIInstaller::presentConsentIfNeeded(std::make_shared<platform::ViewController>()));
    settle();
    ASSERT_FALSE(shownDialog());
    ASSERT_TRUE(server.waitForRequests(1, "/account"));
    EXPECT_FALSE(AccountUIInstaller::presentConsentIfNeeded(std::make_shared<platform::ViewController>()));

    server.release();
    // The fetcher tries a server error again a few times, on the clock.
    ASSERT_TRUE(testsupport::runUntilAdvancing(
        env_, [] { return VQUGDPRFeatures::requestsInFlight() == 0; }, 1.0));
    EXPECT_EQ(VQUGDPRFeatures::gdprPolicyConsentStatus(), VQUGDPRPolicyConsentStatus::notAccepted);
    EXPECT_TRUE(AccountUIInstaller::presentConsentIfNeeded(std::make_shared<platform::ViewController>()));
}

// Over a page whose cards are nearly the dialog's own grey, a lighter edge keeps it apart.
TEST_F(ConsentDialogTest, TheDialogHasALighterEdgeThanItsGrey) {
    auto dialog = present(ConsentType::withSignOut);
    double fill = 0, edge = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(dialog->view()->backgroundColor()->getRed(&fill, &g, &b, &a));
    ASSERT_TRUE(dialog->view()->borderColor() && dialog->view()->borderColor()->getRed(&edge, &g, &b, &a));
    EXPECT_GE(dialog->view()->borderWidth(), 1);
    EXPECT_GE(edge - fill, 0.1);
}
