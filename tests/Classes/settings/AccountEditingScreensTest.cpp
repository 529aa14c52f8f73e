/*
 * Runs the account screens inside the launched application against a local account service, so a
 * change passes through the field, the controller, a real request and back to the screen. The
 * fixture signs Alice in first, and most tests then reach their page through the settings table or
 * push it directly. Requests are asynchronous: a test triggers an action, checks what must show at
 * once, and then waits until the busy view or spinner is gone before it reads the banner and the
 * account. Layout is forced before fields are read.
 */
#include "Classes/app/AppShellTestFixture.h"

#include "Classes/account/VQAccount.h"
#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/settings/PreferencesEditAccountViewController.h"
#include "Classes/settings/PreferencesEditPasswordViewController.h"
#include "Classes/settings/PreferencesEditUsernameViewController.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/settings/PreferencesSettingsViewController.h"
#include "Classes/settings/PreferencesTextRowView.h"
#include "Classes/settings/VQUAccountEditingHookup.h"
#include "Classes/settings/VQUPreferencesSettingsOfferView.h"
#include "Classes/ui/VQUBusyStateView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUPaddedTextField.h"
#include "support/RunUntilAdvancing.h"
#include "tools/service/VarnelloService.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace {

// SetUp signs in with this password, and the tests type it again wherever a change has to carry
// the right current password.
constexpr const char* kEditingAlicePassword = "listen-closely";

// Expected texts are looked up by key, so the checks hold whatever wording the string table has.
std::string editingText(const std::string& key) { return VQULocalizedString::localizedStringForKey(key); }

// What the user types: the field's text replaced as an edit, announced like typing.
void editingTypeInto(platform::TextField& field, const std::string& typed) {
    // The range spans the whole current text, so the field ends up with exactly the typed string,
    // and an empty string clears it.
    field.replaceRange({0, field.text().size()}, typed);
}

// Gives an empty string when there is no banner, when it has left its superview, or when its first
// subview is not a label. Comparing with "" therefore means that no banner text is showing. The
// lookup depends on the label being the banner's first subview.
std::string editingBannerText(const AccountEditingViewController& screen) {
    const auto& banner = screen.bannerView();
    if (!banner || !banner->superview() || banner->subviews().empty()) return {};
    auto label = std::dynamic_pointer_cast<platform::Label>(banner->subviews().front());
    return label ? label->text() : std::string();
}

} // namespace

// The account-editing screens in the launched application, signed in as Alice against the local
// service on 127.0.0.1.
class AccountEditingScreensTest : public AppShellTest {
protected:
    // The order matters: the service must run before its port is known, the editing screens are
    // hooked up before the launch, and the base URL is set before the login so that the login
    // request goes to the local service.
    void SetUp() override {
        service_ = std::make_unique<service::VarnelloService>();
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        VQUAccountEditingHookup::install();
        launch();
        VQAccountsManager::sharedManager()->setBaseURL("http://127.0.0.1:" + std::to_string(*port) + "/v2/?");
        controller_ = std::make_shared<VQVarnelloAccountController>();
        ASSERT_TRUE(controller_->loginWithUsername("alice@example.com", kEditingAlicePassword));
        // A true result from the login call is not yet a session. The tests need both the login
        // and the password authorization, since the edit page offers its change-password link to
        // accounts that sign in with a password.
        ASSERT_TRUE(until([&] { return controller_->isLoggedIn() && controller_->account()->isPasswordAuthorized; }));
    }
    void TearDown() override {
        // The controller goes first and the queue is drained after it, while the service still
        // exists: service_ is only destroyed with the fixture, after TearDown.
        controller_.reset();
        env_.drain();
    }
    // Moves the test clock while it waits, so timed steps such as a delayed pop or dismissal can
    // happen during the wait. Where a delay is measured from an answer, use env_.runUntil instead,
    // which leaves the clock alone.
    bool until(const std::function<bool()>& done) { return testsupport::runUntilAdvancing(env_, done, 0.1, 10); }
    std::shared_ptr<platform::NavigationController> navigation() {
        return VarnelloController::sharedInstance()->navigationController();
    }
    // Null when the top screen is of another type, so one call both fetches the screen and checks
    // which one is on top.
    template <typename Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(navigation()->topViewController());
    }
    // The settings screen's account row, as the user reaches the page.
    std::shared_ptr<PreferencesEditAccountViewController> openEditAccount() {
        // Goes through the table's row selection rather than creating the page directly, so the
        // link from settings to the page is tested too. The section is found by its ID because its
        // position depends on which sections the catalog holds. The result is null if the
        // selection did not bring up the page, hence the ASSERT in the callers.
        auto settings = std::make_shared<PreferencesSettingsViewController>();
        settings->setShowPUSView(true);
        navigation()->pushViewController(settings, false);
        env_.drain();
        const auto& catalog = settings->tableCatalog();
        const auto& sections = catalog.arrayOfSectionIDs();
        for (long s = 0; s < static_cast<long>(sections.size()); ++s)
            if (sections[static_cast<std::size_t>(s)] == PreferencesSettingsViewController::AccountHistory)
                settings->didSelectRowAtIndexPath(*settings->tableView(), {s, 0});
        env_.drain();
        auto page = top<PreferencesEditAccountViewController>();
        if (page) page->view()->layoutIfNeeded();
        return page;
    }

    std::unique_ptr<service::VarnelloService> service_;
    std::shared_ptr<VQVarnelloAccountController> controller_;
};

TEST_F(AccountEditingScreensTest, TheNameIsSavedOnlyWhenItChangedAndIsValid) {
    auto page = openEditAccount();
    ASSERT_TRUE(page);
    const auto& name = page->nameRowView()->textField();
    EXPECT_EQ(name->text(), "Alice");
    EXPECT_EQ(page->emailRowView()->textField()->text(), "alice@example.com");
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // The link to the change-password page: this account signs in with a password.
    EXPECT_EQ(page->heightForFooterInSection(*page->tableView(), 0), 44);

    struct Case {
        const char* typed;
        bool saveEnabled;
    };
    // "Alice" equals the stored name and "" is no valid name, so both leave Save off; "Alice B."
    // is new and valid. It has to stay the last case, because the field's final text is what the
    // tap below saves.
    for (const Case& c : {Case{"Alice", false}, Case{"", false}, Case{"Alice B.", true}}) {
        SCOPED_TRACE(c.typed);
        editingTypeInto(*name, c.typed);
        EXPECT_EQ(page->saveButton()->isEnabled(), c.saveEnabled);
    }

    page->saveButton()->trigger();
    // Checked before any waiting: the busy view must appear within the tap itself, and its removal
    // is then the sign that the answer has come.
    ASSERT_TRUE(page->busyView());
    EXPECT_EQ(page->busyView()->title(), editingText("accountMsgSavingTitleStringKey"));
    ASSERT_TRUE(until([&] { return !page->busyView(); }));
    EXPECT_EQ(editingBannerText(*page), editingText("accountMsgSuccessProfileSavedTitleStringKey"));
    EXPECT_EQ(controller_->account()->name, "Alice B.");
    // The saved name becomes the new baseline for comparison. The field still reads "Alice B.",
    // which now counts as unchanged, so Save goes off again.
    EXPECT_EQ(page->origAccount().name, "Alice B.");
    EXPECT_FALSE(page->saveButton()->isEnabled());
}

TEST_F(AccountEditingScreensTest, AnInvalidNameShowsItsErrorIconAndBannerWhenEditingEnds) {
    auto page = openEditAccount();
    ASSERT_TRUE(page);
    const auto& name = page->nameRowView()->textField();
    auto icon = std::dynamic_pointer_cast<platform::Button>(name->leftView());
    ASSERT_TRUE(icon);
    // The icon doubles as a button that can be pressed only while it marks an error.
    EXPECT_FALSE(icon->isEnabled());
    // The field must really be in editing, or resigning below would end nothing and no check would
    // run.
    ASSERT_TRUE(name->becomeFirstResponder());
    editingTypeInto(*name, "");
    // Typing keeps the last icon; the end of editing judges.
    EXPECT_EQ(icon->imageForState(platform::ControlStateNormal), AccountEditingViewController::editingImageForTag(1));
    name->resignFirstResponder();
    EXPECT_EQ(icon->imageForState(platform::ControlStateNormal), AccountEditingViewController::editingImageForTag(2));
    EXPECT_TRUE(icon->isEnabled());
    EXPECT_EQ(editingBannerText(*page), editingText("accountRegisterValidationErrorNameStringKey"));
    // A valid name brings the plain icon back while typing, without waiting for editing to end
    // again. Tags 1 and 2 are the plain and the error icon of the name field.
    editingTypeInto(*name, "Al");
    EXPECT_EQ(icon->imageForState(platform::ControlStateNormal), AccountEditingViewController::editingImageForTag(1));
}

// Opened with nobody signed in (the session ended elsewhere): empty fields and no error banner,
// since the user has typed nothing.
TEST_F(AccountEditingScreensTest, SignedOutThePageOpensWithoutAnErrorBanner) {
    ASSERT_TRUE(controller_->logout());
    // The page is created only after the session has ended, so it finds no account to fill its
    // fields from.
    ASSERT_TRUE(until([&] { return !controller_->isLoggedIn(); }));
    auto page = std::make_shared<PreferencesEditAccountViewController>();
    navigation()->pushViewController(page, false);
    env_.drain();
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->nameRowView()->textField()->text(), "");
    EXPECT_EQ(editingBannerText(*page), "");
    EXPECT_FALSE(page->saveButton()->isEnabled());
}

TEST_F(AccountEditingScreensTest, TheEmailDialogShowsOneMessageAtATimeAndReportsTheChange) {
    auto page = openEditAccount();
    ASSERT_TRUE(page);
    auto window = VQUWindowViewController::appWideWindowViewController();
    // Opens the dialog through the e-mail row, the second row of the first section. It fetches the
    // dialog from the page each time, because the page lets go of it once it closes and the next
    // opening needs a fresh one.
    auto openDialog = [&] {
        page->didSelectRowAtIndexPath(*page->tableView(), {0, 1});
        env_.drain();
        auto dialog = page->editUsernameAlertViewController();
        if (dialog) dialog->view()->layoutIfNeeded();
        return dialog;
    };

    auto dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(window->isAlertViewControllerPresent(dialog));
    EXPECT_EQ(dialog->emailField()->text(), "alice@example.com");
    // Both entries are wrong, yet only the e-mail error may show. With the address corrected, the
    // next attempt clears that message and reports the three-character password instead.
    editingTypeInto(*dialog->emailField(), "not-an-address");
    editingTypeInto(*dialog->passwordField(), "abc");
    dialog->saveButtonAction();
    EXPECT_EQ(dialog->emailErrorLabel()->text(), editingText("accountRegisterValidationErrorEmailStringKey"));
    EXPECT_EQ(dialog->passwordErrorLabel()->text(), "");
    editingTypeInto(*dialog->emailField(), "bob@example.com");
    dialog->saveButtonAction();
    EXPECT_EQ(dialog->emailErrorLabel()->text(), "");
    EXPECT_EQ(dialog->passwordErrorLabel()->text(), editingText("accountRegisterValidationErrorPasswordStringKey"));
    // Neither rejected attempt may close the dialog, or the user would lose what was typed.
    EXPECT_TRUE(window->isAlertViewControllerPresent(dialog));

    // Cancel: no change, no spinner.
    dialog->cancelButtonAction();
    ASSERT_TRUE(until([&] { return !page->editUsernameAlertViewController(); }));
    EXPECT_FALSE(page->spinnerDimContainer());

    // Another user's address: the service refuses it.
    dialog = openDialog();
    ASSERT_TRUE(dialog);
    // The address is well formed and the password is right, so the dialog has nothing to object to
    // and the refusal must come from the service. The account then has to keep its old address.
    editingTypeInto(*dialog->emailField(), "bob@example.com");
    editingTypeInto(*dialog->passwordField(), kEditingAlicePassword);
    dialog->saveButtonAction();
    // The spinner is up as soon as Save returns; without this check the wait below could pass at
    // once without any request having been made.
    EXPECT_TRUE(page->spinnerDimContainer());
    ASSERT_TRUE(until([&] { return !page->spinnerDimContainer(); }));
    EXPECT_EQ(editingBannerText(*page), editingText("emailChangeFailedText"));
    EXPECT_EQ(controller_->account()->emailAddress, "alice@example.com");

    dialog = openDialog();
    ASSERT_TRUE(dialog);
    // This address is free, so the change goes through and must reach both the signed-in account
    // and the row on the page beneath the dialog.
    editingTypeInto(*dialog->emailField(), "alice@example.org");
    editingTypeInto(*dialog->passwordField(), kEditingAlicePassword);
    dialog->saveButtonAction();
    ASSERT_TRUE(until([&] { return !page->spinnerDimContainer(); }));
    EXPECT_EQ(editingBannerText(*page), editingText("emailChangeSucceededText"));
    EXPECT_EQ(controller_->account()->emailAddress, "alice@example.org");
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->emailRowView()->textField()->text(), "alice@example.org");
}

TEST_F(AccountEditingScreensTest, APasswordChangeShowsItsOutcomeAndPopsOnlyItsOwnPage) {
    auto page = openEditAccount();
    ASSERT_TRUE(page);
    // Calls the handler of the footer link directly; the edit page stays below on the stack, which
    // the pop at the end relies on.
    page->handleChangePasswordButton();
    env_.drain();
    auto password = top<PreferencesEditPasswordViewController>();
    ASSERT_TRUE(password);
    password->view()->layoutIfNeeded();
    ASSERT_TRUE(password->currentPassRowView() && password->changedPass2RowView());
    const auto& current = password->currentPassRowView()->textField();
    const auto& new1 = password->changedPass1RowView()->textField();
    const auto& new2 = password->changedPass2RowView()->textField();
    EXPECT_TRUE(current->isSecureTextEntry());

    struct Case {
        const char *current, *new1, *new2;
        bool saveEnabled;
    };
    // Each case but the last breaks one rule: "12345" is one character short of the accepted
    // "123456", "short" has five characters although both entries match, and "a-new-tunf" differs
    // from "a-new-tune" in its last letter. The last case passes the form's checks although
    // "123456" is not Alice's password, since only the service can tell that. Its texts stay in
    // the fields for the save below.
    for (const Case& c : {Case{"12345", "a-new-tune", "a-new-tune", false}, Case{"123456", "short", "short", false},
                          Case{"123456", "a-new-tune", "a-new-tunf", false}, Case{"123456", "a-new-tune", "a-new-tune", true}}) {
        SCOPED_TRACE(std::string(c.current) + " " + c.new1 + " " + c.new2);
        editingTypeInto(*current, c.current);
        editingTypeInto(*new1, c.new1);
        editingTypeInto(*new2, c.new2);
        EXPECT_EQ(password->saveButton()->isEnabled(), c.saveEnabled);
    }

    // The wrong current password: the service refuses and the page keeps what was typed.
    password->saveButton()->trigger();
    ASSERT_TRUE(until([&] { return !password->busyView(); }));
    EXPECT_EQ(editingBannerText(*password), editingText("accountErrorBadPasswordTitleStringKey"));
    EXPECT_EQ(new2->text(), "a-new-tune");
    EXPECT_EQ(top<PreferencesEditPasswordViewController>(), password);

    // Only the current password is typed anew; both entries of the new one are still there from
    // the refused attempt.
    editingTypeInto(*current, kEditingAlicePassword);
    password->saveButton()->trigger();
    // Waited for without moving the clock, so the pop's delay is counted from the answer.
    ASSERT_TRUE(env_.runUntil([&] { return !password->busyView(); }, 60));
    EXPECT_EQ(editingBannerText(*password), editingText("accountMsgSuccessPasswordChangedTitleStringKey"));
    // The edit-profile page heard the completion too, but it was not its change.
    EXPECT_EQ(editingBannerText(*page), "");
    // The success banner stays readable for a while: 1.9 s after the answer the page must still be
    // on top, and only then may it pop.
    env_.advance(1.9);
    EXPECT_EQ(top<PreferencesEditPasswordViewController>(), password);
    ASSERT_TRUE(until([&] { return top<PreferencesEditAccountViewController>() == page; }));
    // A second pop, or one that took whatever is on top, would remove the edit page as well. Three
    // more seconds give it time to show itself.
    env_.advance(3);
    EXPECT_EQ(top<PreferencesEditAccountViewController>(), page);
}

TEST_F(AccountEditingScreensTest, PasswordFailuresPickTheirBannerByCode) {
    auto password = std::make_shared<PreferencesEditPasswordViewController>();
    navigation()->pushViewController(password, false);
    env_.drain();
    password->view()->layoutIfNeeded();
    ASSERT_TRUE(password->currentPassRowView());
    struct Case {
        long code;
        std::string banner;
    };
    // Stands for the codes without a banner text of their own; for these the error's own
    // description is shown.
    const platform::Error other = VQAccountControllerError::errorWithCode(VQAccountControllerError::AccountExists);
    for (const Case& c : {Case{VQAccountControllerError::VerifyFail, editingText("accountMsgErrorVerifyFailureTitleStringKey")},
                          Case{VQAccountControllerError::Network, editingText("accountMsgErrorNoNetworkTitleStringKey")},
                          Case{other.code, other.localizedDescription()}}) {
        SCOPED_TRACE(c.code);
        // All three fields are filled again in each round, so every save starts from a complete
        // form whatever the previous failure left behind.
        editingTypeInto(*password->currentPassRowView()->textField(), kEditingAlicePassword);
        editingTypeInto(*password->changedPass1RowView()->textField(), "a-new-tune");
        editingTypeInto(*password->changedPass2RowView()->textField(), "a-new-tune");
        // The failure is delivered as the controller would; the service's own answer comes only
        // after the test and is not this page's any more.
        password->handleSaveChangesButton();
        // Handing the failure in directly lets the test choose the code, including a network
        // failure that a running local service would not produce.
        password->varnelloAccountControllerChangePasswordDidSucceed(*controller_, false,
                                                                    VQAccountControllerError::errorWithCode(c.code));
        EXPECT_EQ(editingBannerText(*password), c.banner);
        EXPECT_FALSE(password->busyView());
    }
}

// The base screen's banner, busy overlay, icons and delayed dismissal.
TEST_F(AccountEditingScreensTest, BannersReplaceEachOtherAndBusyKeepsItsFirstTitle) {
    // The password page serves only as a concrete screen here; nothing is typed or saved.
    auto screen = std::make_shared<PreferencesEditPasswordViewController>();
    navigation()->pushViewController(screen, false);
    env_.drain();
    // A second request while busy must not stack another overlay or change the title: "first"
    // stays.
    screen->showBusyViewWithTitle("first");
    screen->showBusyViewWithTitle("second");
    ASSERT_TRUE(screen->busyView());
    EXPECT_EQ(screen->busyView()->title(), "first");
    EXPECT_TRUE(std::dynamic_pointer_cast<PeravoNavigationController>(navigation())->isBlockingUI());

    // Showing a banner also ends the busy state, so the overlay and the navigation controller's
    // block on the UI go together. If the block stayed, the user could not act on the message.
    screen->displayInfoBannerWithTitle("one", true);
    EXPECT_FALSE(screen->busyView());
    EXPECT_FALSE(std::dynamic_pointer_cast<PeravoNavigationController>(navigation())->isBlockingUI());
    // Keeps the old banner alive after the screen has moved on to the next one, so its removal
    // from the view can still be checked.
    auto first = screen->bannerView();
    screen->displayInfoBannerWithTitle("two", false);
    EXPECT_FALSE(first->superview());
    auto second = screen->bannerView();
    ASSERT_TRUE(second->superview());
    // The view lies under the navigation bar: the banner settles just below the bar, not behind it.
    EXPECT_GT(screen->topLayoutGuideLength(), 0);
    EXPECT_EQ(second->frame().y(), screen->topLayoutGuideLength());
    EXPECT_EQ(second->frame().width(), second->superview()->bounds().width());
    env_.advance(2.5);
    EXPECT_FALSE(second->superview()); // gone after 2.3 s and its slide out

    // Icons by tag, in pairs; anything else has none.
    EXPECT_EQ(AccountEditingViewController::editingImageForTag(0), nullptr);
    EXPECT_EQ(AccountEditingViewController::editingImageForTag(17), nullptr);
    // The tag is added to the message because the loop would otherwise not say which icon is
    // missing.
    for (long tag = 1; tag <= 15; ++tag) EXPECT_TRUE(AccountEditingViewController::editingImageForTag(tag)) << tag;
}

namespace {
// Records the dismissal calls in order. The constructor's argument is what hearsDidDismiss()
// answers, which decides whether the screen makes the second call at all.
class RecordingAppearance : public AccountEditingViewControllerAppearanceDelegate {
public:
    explicit RecordingAppearance(bool hears) : hears_(hears) {}
    void accountEditingViewControllerWillDismiss(AccountEditingViewController&) override { calls.push_back("will"); }
    bool hearsDidDismiss() const override { return hears_; }
    void accountEditingViewControllerDidDismiss(AccountEditingViewController&) override { calls.push_back("did"); }
    std::vector<std::string> calls;

private:
    bool hears_;
};
} // namespace

TEST_F(AccountEditingScreensTest, ADelayedDismissalTellsTheAppearanceDelegate) {
    const auto& service = controller_->myService();
    const auto waiting = service->connectedServiceToReinstate().size();
    // With nothing waiting, both rounds would expect zero and the test could not tell them apart.
    ASSERT_GT(waiting, 0u);
    // Without the did-dismiss call nothing is reinstated; with it, the services are.
    for (bool hears : {false, true}) {
        // The round without the call has to come first: the other one empties the list of waiting
        // services, and the first round expects it untouched.
        SCOPED_TRACE(hears);
        auto screen = std::make_shared<PreferencesEditPasswordViewController>();
        // Presented in a navigation controller of its own, so the dismissal removes the whole
        // presentation and can be seen from the presenting side.
        auto presented = platform::NavigationController::withRootViewController(screen);
        navigation()->presentViewController(presented, false);
        env_.drain();
        auto appearance = std::make_shared<RecordingAppearance>(hears);
        screen->setAppearanceDelegate(appearance);
        screen->dismissWithDelay(1);
        // Even the "will" call belongs to the dismissal itself and must not come when the delay
        // starts.
        EXPECT_TRUE(appearance->calls.empty());
        ASSERT_TRUE(until([&] { return !navigation()->presentedViewController(); }));
        env_.drain();
        EXPECT_EQ(appearance->calls, hears ? (std::vector<std::string>{"will", "did"}) : std::vector<std::string>{"will"});
        EXPECT_EQ(service->connectedServiceToReinstate().size(), hears ? 0u : waiting);
    }
}

namespace {
// Keeps the choices in one list rather than in counters, so the order of the taps is checked along
// with their number.
class RecordingOffer : public VQUPreferencesSettingsOfferViewDelegate {
public:
    void preferencesSettingsOfferViewDidChooseSignIn(VQUPreferencesSettingsOfferView&) override { calls.push_back("signIn"); }
    void preferencesSettingsOfferViewDidChooseRegister(VQUPreferencesSettingsOfferView&) override { calls.push_back("register"); }
    std::vector<std::string> calls;
};
} // namespace

TEST(PreferencesSettingsOfferViewTest, AlwaysOneHundredThirtyHighWithItsButtonsCentred) {
    // This view needs no launched application, only the environment, so the test does without the
    // fixture and the service.
    platform::TestEnvironment env;
    auto offer = VQUPreferencesSettingsOfferView::create({0, 0, 375, 100});
    EXPECT_EQ(offer->frame().height(), 130);

    const auto& create = offer->createAccountButton();
    const auto& signIn = offer->signInButton();
    for (const auto& button : {create, signIn}) {
        EXPECT_GE(button->frame().width(), 90);
        EXPECT_GE(button->frame().height(), 30);
    }
    // The buttons stand side by side with a gap of 20, and the container is exactly as wide as
    // both and the gap.
    EXPECT_EQ(signIn->frame().x(), create->frame().width() + 20);
    const platform::Rect container = offer->buttonContainer()->frame();
    EXPECT_EQ(container.width(), create->frame().width() + 20 + signIn->frame().width());
    // Rounded down to whole points: a container 200 wide would start at 87 and not at 87.5.
    EXPECT_EQ(container.x(), std::floor((375 - container.width()) / 2));
    EXPECT_EQ(container.y(), 85);
    // A later frame change may move and widen the view, but the height of 40 is again replaced by
    // 130.
    offer->setFrame({0, 10, 320, 40});
    EXPECT_EQ(offer->frame(), platform::Rect(0, 10, 320, 130));

    // No delegate: the taps do nothing. With one, each button says what it offers.
    create->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    auto delegate = std::make_shared<RecordingOffer>();
    offer->setDelegate(delegate);
    create->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    signIn->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // Exactly two entries: the tap made before the delegate was set is not delivered later.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"register", "signIn"}));
}

TEST_F(AccountEditingScreensTest, SignedOutSettingsOfferTheAccountFlow) {
    std::vector<bool> started;
    // Replaces the real sign-in flow and notes its argument, which is true for creating an account
    // and false for signing in.
    PreferencesSettingsHooks::current().startSignInFlow = [&](bool create) { started.push_back(create); };
    ASSERT_TRUE(controller_->logout());
    ASSERT_TRUE(until([&] { return !controller_->isLoggedIn(); }));
    // Created after the logout has finished, so the screen sets itself up for a signed-out user
    // and offers the account flow.
    auto settings = std::make_shared<PreferencesSettingsViewController>();
    settings->setShowPUSView(true);
    navigation()->pushViewController(settings, false);
    env_.drain();
    auto offer = std::dynamic_pointer_cast<VQUPreferencesSettingsOfferView>(settings->preferencesOfferView());
    ASSERT_TRUE(offer);
    EXPECT_EQ(settings->tableView()->tableHeaderView(), offer);
    offer->createAccountButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    offer->signInButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(started, (std::vector<bool>{true, false}));
}

TEST_F(AccountEditingScreensTest, PasswordIconsFollowTypingAndTheEndOfEditing) {
    auto password = std::make_shared<PreferencesEditPasswordViewController>();
    navigation()->pushViewController(password, false);
    env_.drain();
    password->view()->layoutIfNeeded();
    ASSERT_TRUE(password->changedPass2RowView());
    const auto& new1 = password->changedPass1RowView()->textField();
    const auto& new2 = password->changedPass2RowView()->textField();
    // A missing button or image gives null, which fails the comparison instead of crashing the
    // test.
    auto leftIcon = [](const std::shared_ptr<platform::TextField>& field) {
        auto button = std::dynamic_pointer_cast<platform::Button>(field->leftView());
        return button ? button->imageForState(platform::ControlStateNormal) : nullptr;
    };
    // The check mark on the right is recognised by its image, tag 15, since other images could
    // stand in the same place.
    auto checkMark = [](const std::shared_ptr<platform::TextField>& field) {
        auto view = std::dynamic_pointer_cast<platform::ImageView>(field->rightView());
        return view && view->image() == AccountEditingViewController::editingImageForTag(15);
    };
    const auto plain = AccountEditingViewController::editingImageForTag(3);
    const auto error = AccountEditingViewController::editingImageForTag(4);

    ASSERT_TRUE(new1->becomeFirstResponder());
    // Three characters are too few, but this is judged only when the focus moves to the next
    // field.
    editingTypeInto(*new1, "abc");
    ASSERT_TRUE(new2->becomeFirstResponder()); // the new password's editing ends
    EXPECT_EQ(leftIcon(new1), error);
    EXPECT_FALSE(checkMark(new1));
    // Six characters are enough. Both the plain icon and the check mark come with the typing,
    // although the focus is in the other field by now.
    editingTypeInto(*new1, "abcdef");
    EXPECT_EQ(leftIcon(new1), plain);
    EXPECT_TRUE(checkMark(new1));

    // An empty confirmation keeps the plain icon; a different one shows the error.
    ASSERT_TRUE(new1->becomeFirstResponder());
    EXPECT_EQ(leftIcon(new2), plain);
    ASSERT_TRUE(new2->becomeFirstResponder());
    // Valid by itself but one letter off from "abcdef". The check mark is missing at once, while
    // the error icon waits until the focus leaves the field.
    editingTypeInto(*new2, "abcdeg");
    EXPECT_FALSE(checkMark(new2));
    ASSERT_TRUE(new1->becomeFirstResponder());
    EXPECT_EQ(leftIcon(new2), error);
    editingTypeInto(*new2, "abcdef");
    EXPECT_TRUE(checkMark(new2));

    // Return moves on and stops at the confirmation.
    ASSERT_TRUE(password->currentPassRowView()->textField()->becomeFirstResponder());
    // The first step goes from the current password to the new one, the second to the
    // confirmation, and the third has nowhere to go and stays there. One step back then lands on
    // the new password.
    password->handleKeyboardNext();
    EXPECT_TRUE(new1->isFirstResponder());
    password->handleKeyboardNext();
    password->handleKeyboardNext();
    EXPECT_TRUE(new2->isFirstResponder());
    password->handleKeyboardPrevious();
    EXPECT_TRUE(new1->isFirstResponder());
}

TEST_F(AccountEditingScreensTest, AnEmailChangeThatCannotStartSaysSoInsteadOfSpinning) {
    auto page = openEditAccount();
    ASSERT_TRUE(page);
    page->didSelectRowAtIndexPath(*page->tableView(), {0, 1});
    env_.drain();
    auto dialog = page->editUsernameAlertViewController();
    ASSERT_TRUE(dialog);
    dialog->view()->layoutIfNeeded();
    // Signed out meanwhile: the change is refused before any request.
    ASSERT_TRUE(controller_->logout());
    // The dialog was opened while signed in and stays open through the logout, so only the save
    // can notice that the session is gone.
    ASSERT_TRUE(until([&] { return !controller_->isLoggedIn(); }));
    editingTypeInto(*dialog->emailField(), "alice@example.org");
    editingTypeInto(*dialog->passwordField(), kEditingAlicePassword);
    dialog->saveButtonAction();
    // Nothing is waited for here: the refusal comes within the save call. A spinner shown now
    // would never end, as no request is under way whose answer could remove it.
    EXPECT_FALSE(page->spinnerDimContainer());
    EXPECT_EQ(editingBannerText(*page), editingText("accountMsgErrorUpdateFailedTitleStringKey"));
    // The dialog closes although the change failed, and the banner on the page carries the
    // message.
    ASSERT_TRUE(until([&] { return !page->editUsernameAlertViewController(); }));
}
