/*
 * Tests the feedback form from both of its entrances, the command line and the app's screen,
 * against a local service that records what it receives and answers as told. The command fixture
 * treats each run as a new process: it resets global state, installs the service address and
 * credentials again, and captures the exit code and output. The form fixture builds on it but
 * shows the form in a window and taps its buttons. State kept in the user defaults and the log
 * file carries over between runs, and several tests depend on that.
 */
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQVarnelloAccount.h"
#include "Classes/app/AppShellTestFixture.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/settings/FeedbackFormNavigationController.h"
#include "Classes/settings/PreferencesFeedbackFormTableViewController.h"
#include "Classes/settings/VQFeedbackCommand.h"
#include "Classes/ui/LoggingManager.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUToast.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"
#include "support/TestClockWaiter.h"
#include "tools/service/VarnelloService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Form = PreferencesFeedbackFormTableViewController;
// SetUp gives this pair to the service and the form gets the same one, so both sides work with the
// same client and key.
constexpr const char* kClientID = "feedback-client";
constexpr const char* kClientKey = "c2VjcmV0LWtleS1mb3ItdGVzdHM="; // URL-safe Base64

// `varnello feedback` as the program runs it, each run a new process, against the local service.
class FeedbackCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        service::ServiceConfig config;
        config.feedback.clientID = kClientID;
        config.feedback.clientKey = kClientKey;
        service_ = std::make_unique<service::VarnelloService>(config);
        auto port = service_->start(0);
        ASSERT_TRUE(port);
        port_ = *port;
    }
    // The override is static state of the form class and would otherwise reach into the next test.
    void TearDown() override { Form::setClientCredentialsOverride(std::nullopt); }

    struct Run {
        int code;
        std::string out, err;
    };
    // Options are taken by value, so a test can adjust its copy and reuse the rest. With
    // credentials set to false the override is cleared and the form has nothing to sign with.
    Run run(VQFeedbackCommand::Options options, bool credentials = true) {
        // Has to come before the client and the overrides are installed, so that the reset cannot
        // take them away again.
        platform::ResetRegistry::resetAll(); // a new process
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        EXPECT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
        Form::setClientCredentialsOverride(
            credentials ? std::optional(std::make_pair(std::string(kClientID), std::string(kClientKey))) : std::nullopt);
        std::ostringstream out, err;
        // The command waits through this waiter, which runs on the test clock, so its delays cost
        // no real time.
        VQCommandIO io{out, err, testsupport::testClockWaiter(env_)};
        const int code = VQFeedbackCommand::run(options, io);
        // Lets work that is still queued finish before the captured output is read.
        env_.drain();
        return {code, out.str(), err.str()};
    }
    // The trailing space in the address is deliberate: one test checks that it arrives unchanged.
    // The name is left unset so that the form's own default shows, which is empty or the account's
    // name.
    static VQFeedbackCommand::Options form(std::vector<std::string> extras = {}) {
        return {.email = "ann@example.com ",
                .subject = "Bug report",
                .message = "It stops.",
                .name = std::nullopt,
                .noLogs = false,
                .extras = std::move(extras)};
    }
    // Creates the directory if needed and replaces any earlier file of that name.
    void writeLog(const char* name, const std::string& text) {
        std::filesystem::create_directories(platform::FileLocations::temporaryDirectory());
        std::ofstream(platform::FileLocations::temporaryDirectory() / name) << text;
    }

    // Declared before the service, so the environment is destroyed after it.
    platform::TestEnvironment env_;
    std::unique_ptr<service::VarnelloService> service_;
    std::uint16_t port_ = 0;
};

} // namespace

TEST_F(FeedbackCommandTest, SendsTheSignedFormWithItsLogsAndExtraLines) {
    writeLog("ios_logs.txt", "app says hi\n");
    writeLog("watch_logs.txt", "watch says hi");
    // The extra is given as key=value and appears in the message as a line "ref: promo".
    Run sent = run(form({"ref=promo"}));
    ASSERT_EQ(sent.code, VQFeedbackCommand::Sent) << sent.out << sent.err;
    const auto forms = service_->feedback().forms();
    ASSERT_EQ(forms.size(), 1u);
    const auto& received = forms[0];
    EXPECT_EQ(received.fields.at("email"), "ann@example.com "); // as typed, not trimmed
    EXPECT_EQ(received.fields.at("subject"), "Bug report");
    EXPECT_EQ(received.fields.at("name"), "");
    const std::string& message = received.fields.at("message");
    // The typed text must open the message, followed directly by the technical details; rfind with
    // position 0 only matches at the start.
    EXPECT_EQ(message.rfind("It stops.\r\n\r\nuser_agent: ", 0), 0u) << message;
    // The last 12 characters are two line breaks and the ten of "ref: promo", so nothing may
    // follow the extra line.
    EXPECT_EQ(message.substr(message.size() - 12), "\n\nref: promo");
    EXPECT_EQ(message.find("last_search_id"), std::string::npos);
    // Six parts: the user log first, the watch's log last.
    EXPECT_EQ(received.fields.size(), 4u);
    ASSERT_EQ(received.files.size(), 2u);
    EXPECT_EQ(received.files[0].first, "ios_logs.txt");
    EXPECT_EQ(received.files[0].second.rfind("app says hi\n", 0), 0u); // what the launch logged may follow
    EXPECT_EQ(received.files[1], std::make_pair(std::string("watch_logs.txt"), std::string("watch says hi")));
    const std::string userID = received.userID;
    // The user ID made for this first run must also be stored, or the next run would sign as
    // somebody else.
    EXPECT_EQ(userID, platform::UserDefaults::standardUserDefaults().stringForKey(Form::kDefaultUserIDKey));

    // Without logs: four parts; the default user is kept, and the last recognition is named.
    platform::UserDefaults::standardUserDefaults().setObject(platform::Value("search-42"), kOMRSearchIdDefaultsKey);
    (void)platform::UserDefaults::standardUserDefaults().synchronize();
    // The search ID was synchronized first because run() begins with a reset, as a new process
    // would, and has to find it in the stored defaults.
    auto quiet = form();
    quiet.noLogs = true;
    ASSERT_EQ(run(quiet).code, VQFeedbackCommand::Sent);
    const auto second = service_->feedback().forms().back();
    EXPECT_TRUE(second.files.empty());
    EXPECT_EQ(second.fields.size(), 4u);
    EXPECT_EQ(second.userID, userID);
    const std::string& noted = second.fields.at("message");
    // Two line breaks, 16 characters of "last_search_id: " and 9 of "search-42" make 27.
    EXPECT_EQ(noted.substr(noted.size() - 27), "\n\nlast_search_id: search-42");
}

TEST_F(FeedbackCommandTest, ASignedInAccountSignsWithItsOwnUserID) {
    // Run once while signed out, so that a default user ID exists before the account is stored.
    ASSERT_EQ(run(form()).code, VQFeedbackCommand::Sent);
    const std::string defaultUser = service_->feedback().forms().back().userID;
    EXPECT_EQ(defaultUser, platform::UserDefaults::standardUserDefaults().stringForKey(Form::kDefaultUserIDKey));

    // Signed in since: the account's user ID, and the form starts with the account's name.
    auto account = std::make_shared<VQVarnelloAccount>();
    // The account is archived into the defaults under the manager's key, where the next run picks
    // it up as a signed-in user without any login request.
    account->userID = "user-7";
    account->name = "Ann Account";
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(platform::Value(platform::KeyedArchiver::archivedData(account)),
                       VQAccountsManager::kVarnelloAccountDefaultsKey);
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_EQ(run(form()).code, VQFeedbackCommand::Sent);
    const auto signedIn = service_->feedback().forms().back();
    EXPECT_EQ(signedIn.userID, "user-7");
    EXPECT_EQ(signedIn.fields.at("name"), "Ann Account");
    EXPECT_EQ(defaults.stringForKey(Form::kDefaultUserIDKey), defaultUser); // kept for when the user signs out
}

TEST_F(FeedbackCommandTest, RepliesDecideTheOutcome) {
    struct Case {
        service::FeedbackAnswer answer;
        int code;
        std::size_t requests;
    };
    // Only a proper success counts as sent: a 201 or a "true" given as a string is refused like a
    // plain failure. NoReply is for answers that cannot be read as JSON at all, including an empty
    // one.
    const Case cases[] = {
        {service::FeedbackAnswer::Failure, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::StringTrue, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::EmptyObject, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::Created, VQFeedbackCommand::Refused, 1},
        {service::FeedbackAnswer::Empty, VQFeedbackCommand::NoReply, 1},
        {service::FeedbackAnswer::NotJSON, VQFeedbackCommand::NoReply, 1},
        {service::FeedbackAnswer::ServerError, VQFeedbackCommand::Refused, 2}, // one resend first
    };
    for (const auto& c : cases) {
        service_->feedback().setAnswer(c.answer);
        // The service counts across all rounds, so each case looks at the difference. The first
        // six cases make one request each; the server error then takes the count from 6 to 8,
        // which is 2 for that case.
        const std::size_t before = service_->feedback().requestCount();
        Run outcome = run(form());
        EXPECT_EQ(outcome.code, c.code) << static_cast<int>(c.answer) << outcome.out;
        EXPECT_EQ(service_->feedback().requestCount() - before, c.requests) << static_cast<int>(c.answer);
    }
}

TEST_F(FeedbackCommandTest, NothingLeavesWithoutCredentialsOrAValidForm) {
    // The form itself is valid, so the missing credentials are the only possible reason for the
    // refusal.
    Run unsigned_ = run(form(), false);
    EXPECT_EQ(unsigned_.code, VQFeedbackCommand::Refused);
    auto invalid = form();
    invalid.email = "not-an-address";
    EXPECT_EQ(run(invalid).code, VQFeedbackCommand::Refused);
    // Counted after both runs: refusing must happen before anything is sent, not through the
    // service's answer.
    EXPECT_EQ(service_->feedback().requestCount(), 0u);
    // The missing credentials leave a line in the user log, and no secret anywhere.
    std::ifstream log(LoggingManager::userLogPath());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Feedback form error: no client credentials"), std::string::npos);
}

TEST(FeedbackEndpointTest, OnlyTLSOrLoopbackCarriesTheForm) {
    const std::pair<const char*, bool> cases[] = {
        {"https://api.quillo.example/v1/feedback/varnello", true},
        {"http://127.0.0.1:8080/v1/feedback/varnello", true},
        {"http://localhost:1/v1/feedback/varnello", true},
        {"http://[::1]:1/x", true},
        {"http://api.quillo.example/v1/feedback/varnello", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"ftp://127.0.0.1/x", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(Form::isAllowedFeedbackURL(url), allowed) << url;
}

namespace {

// The form as the app shows it, posting to the local service: what the user sees of each reply.
class FeedbackFormPostTest : public FeedbackCommandTest {
protected:
    void SetUp() override {
        // Comes first because it starts the service and sets port_, which the override below
        // needs. The client and credentials are installed here since these tests do not go through
        // run().
        FeedbackCommandTest::SetUp();
        PeravoAppServerClient::setCurrent(std::make_shared<FakeServerClient>());
        ASSERT_TRUE(VQServerHosts::setServiceOverride("127.0.0.1:" + std::to_string(port_)));
        Form::setClientCredentialsOverride(std::make_pair(std::string(kClientID), std::string(kClientKey)));
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        // Presented from a plain root controller, so the form's closing shows as the root no
        // longer presenting anything.
        root_->presentViewController(FeedbackFormNavigationController::initWithRootViewController(form_), false);
        env_.drain();
        window_->layoutIfNeeded();
        type(*form_->emailTextField()->textField(), "ann@example.com");
        form_->takeSubject(platform::Value(VQULocalizedString::localizedStringForKey("feedbackFormSubjectBugReport")));
        type(*form_->messageTextView(), "It stops.");
        // The form must be complete before a test begins, as a disabled Send would make every
        // later check meaningless.
        ASSERT_TRUE(form_->sendBarButtonItem()->isEnabled());
    }
    // Enters text as key events with the field in focus and then ends editing, so the form reacts
    // as it does to a user. A failed ASSERT leaves only this helper and not the calling test.
    static void type(platform::TextInputView& field, const std::string& text) {
        ASSERT_TRUE(field.becomeFirstResponder());
        field.keyDown(platform::KeyEvent::typed(text));
        field.resignFirstResponder();
    }
    // Sends and waits for the reply; Send is off while the post runs. On the test clock, or in
    // real time with the clock standing still, so the reply comes at the clock time of the tap.
    void send(bool onTheClock = true) {
        // The post must be under way when the tap returns. Checking that first keeps the wait
        // below from passing before anything has started.
        form_->sendButtonTapped();
        ASSERT_TRUE(form_->isPosting());
        EXPECT_FALSE(form_->sendBarButtonItem()->isEnabled());
        const auto posted = [&] { return !form_->isPosting(); };
        ASSERT_TRUE(onTheClock ? testsupport::testClockWaiter(env_)(posted, 30) : env_.runUntil(posted, 30));
    }
    // Returns the whole log, or an empty string if there is no file yet; callers compare it with
    // an earlier reading.
    static std::string userLog() {
        std::ifstream log(LoggingManager::userLogPath());
        return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    }
    // Having a toast object is not enough, as it may have left the screen; it must still be a
    // subview of the form.
    bool toastShowing() const { return form_->toast() && form_->toast()->superview() == form_->view(); }

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::ViewController> root_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<Form> form_ = std::make_shared<Form>();
};

} // namespace

TEST_F(FeedbackFormPostTest, SuccessShowsTheToastThenClosesTheForm) {
    // The clock stands still during the wait, so the times below count from the reply: the toast
    // is still up at 0.99 s, and at 2.39 s the form has closed and the log line is written.
    send(false);
    EXPECT_TRUE(toastShowing());
    EXPECT_EQ(userLog().find("Feedback form: Successful submission"), std::string::npos); // only after the toast
    env_.advance(0.99);
    env_.drain();
    EXPECT_TRUE(toastShowing()); // the toast stays a second
    EXPECT_TRUE(root_->presentedViewController());
    env_.advance(1.4);
    env_.drain();
    EXPECT_NE(userLog().find("Feedback form: Successful submission"), std::string::npos);
    EXPECT_FALSE(root_->presentedViewController());
    EXPECT_EQ(service_->feedback().forms().size(), 1u);
}

TEST_F(FeedbackFormPostTest, RepliesWithoutATrueSuccessKeepTheFormOpen) {
    struct Case {
        service::FeedbackAnswer answer;
        bool toast;
        const char* logLine;
    };
    const Case cases[] = {
        {service::FeedbackAnswer::Failure, true, "Feedback form error: Optional(200)"},
        {service::FeedbackAnswer::StringTrue, true, "Feedback form error: Optional(200)"},
        {service::FeedbackAnswer::EmptyObject, true, "Feedback form error: Optional(200)"},
        {service::FeedbackAnswer::Created, true, "Feedback form error: Optional(201)"},
        {service::FeedbackAnswer::ServerError, true, "Feedback form error: Optional(500)"},
        {service::FeedbackAnswer::NotJSON, false, nullptr},
        {service::FeedbackAnswer::Empty, false, nullptr},
    };
    for (const auto& c : cases) {
        service_->feedback().setAnswer(c.answer);
        // The log grows from case to case, so only the text added after this point belongs to the
        // current reply.
        const std::string before = userLog();
        send();
        EXPECT_EQ(toastShowing(), c.toast) << static_cast<int>(c.answer);
        const std::string added = userLog().substr(before.size());
        if (c.logLine) {
            EXPECT_NE(added.find(c.logLine), std::string::npos) << added;
        } else {
            // Replies that cannot be read end silently, with neither a toast nor a log line.
            EXPECT_TRUE(added.empty()) << added;
        }
        // Long enough for the toast to go away. Otherwise the one from the server error would
        // still be showing in the next case, which expects none.
        env_.advance(1.3);
        env_.drain();
        EXPECT_TRUE(root_->presentedViewController()); // the input stays for another try
        EXPECT_TRUE(form_->sendBarButtonItem()->isEnabled());
    }
}

TEST_F(FeedbackFormPostTest, CancelWhilePostingEndsThePostQuietly) {
    service_->feedback().setAnswer(service::FeedbackAnswer::Stall);
    form_->sendButtonTapped();
    ASSERT_TRUE(form_->isPosting());
    // The form has arrived and its answer is held back.
    ASSERT_TRUE(testsupport::testClockWaiter(env_)([&] { return service_->feedback().forms().size() == 1; }, 5));
    // Read just before the cancel, so that any line written by the cancel or by the late reply
    // shows as a difference.
    const std::string before = userLog();
    form_->cancelButtonTapped();
    env_.drain();
    // The cancel itself ends the post, while the service is still holding its answer back.
    EXPECT_FALSE(form_->isPosting());
    // The answer is let go only after the cancel, and the two seconds give a late reply time to
    // show a toast or write to the log, neither of which may happen.
    service_->feedback().release();
    env_.advance(2);
    env_.drain();
    EXPECT_FALSE(toastShowing());
    EXPECT_EQ(userLog(), before);
    EXPECT_FALSE(root_->presentedViewController());
}
