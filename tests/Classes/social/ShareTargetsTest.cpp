/*
 * Posts share objects straight to the individual share targets and checks what each one presents,
 * opens or copies, and which error it hands back. The fixture's post() ties the steps together: it
 * starts the post, lets a callback act as the user, and runs the main loop until the completion
 * has been called. The composer targets need a key window with a root controller, while the app
 * targets need registered URL schemes. The same small error codes recur across the targets, such
 * as 1 for a cancelled sheet and 4 for a failure to present, send or open.
 */
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/social/FacebookMessengerManager.h"
#include "Classes/social/SocialLineManager.h"
#include "Classes/social/SocialWhatsAppManager.h"
#include "Classes/social/VQSocialCopyURLManager.h"
#include "Classes/social/VQSocialEmailManager.h"
#include "Classes/social/VQSocialMessageManager.h"
#include "Classes/social/VQSocialShareDialogViewController.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/Device.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/ComposeSheetView.h"
#include "platform/ui/Control.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessageComposer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "support/SocialFakes.h"

#include <gtest/gtest.h>

namespace {

// The sections map a target's name to its texts. The map is taken by value and moved, so a test
// can write it in place.
VQShareObject targetShareObject(std::map<std::string, platform::Dictionary, std::less<>> sections) {
    VQShareObject object;
    object.sections = std::move(sections);
    return object;
}

// A tap on a composer sheet's Cancel or Send button, as the user in the window gives it.
void tapSheetButton(platform::ViewController& composer, int tag) {
    auto button = std::dynamic_pointer_cast<platform::Control>(composer.view()->viewWithTag(tag));
    // An assertion returns only from the function it stands in, so a missing button is reported
    // here and the calling test goes on.
    ASSERT_TRUE(button) << tag;
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
}

class ShareTargetsTest : public ::testing::Test {
protected:
    // Posts and runs the main loop until the target answered.
    std::optional<std::optional<platform::Error>> post(VQSocialNetwork& target, const VQShareObject& object,
                                                       const std::function<void()>& user = {}) {
        // Two levels tell three outcomes apart: an empty outer value means no answer came, an
        // empty inner one means success, and otherwise the inner value is the error.
        std::optional<std::optional<platform::Error>> result;
        target.postShareObject(object, std::nullopt, [&](std::optional<platform::Error> error) { result = error; });
        // The user's part runs after the post has started and before the loop waits, because a
        // composer gives no answer until somebody acts on it.
        if (user) user();
        env_.runUntil([&] { return result.has_value(); });
        return result;
    }
    platform::TestEnvironment env_;
};

TEST_F(ShareTargetsTest, SMSBodies) {
    // Message and link are joined by a space. The space stays after a message without a link,
    // giving "Hi ", but is not put before a link that stands alone. The second case takes its link
    // from the global section, as there is no sms section.
    const std::pair<VQShareObject, const char*> cases[] = {
        {targetShareObject({{"sms", {{"message", platform::Value("Hi")}}}}), "Hi "},
        {targetShareObject({{"global", {{"url", platform::Value("https://g")}}}}), "https://g"},
        {targetShareObject({{"sms", {{"message", platform::Value("Hi")}, {"url", platform::Value("https://s")}}}}),
         "Hi https://s"},
    };
    for (const auto& [object, body] : cases) EXPECT_EQ(VQSocialMessageManager::messageBody(object), body);

    auto sms = VQSocialMessageManager::instance();
    // Without a window there is nothing to present in.
    EXPECT_EQ((*post(*sms, cases[2].first))->code, 4);

    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Each pair is the composer's result and the expected error code; nullopt stands for success.
    const std::pair<platform::MessageComposeResult, std::optional<long>> outcomes[] = {
        {platform::MessageComposeResult::Sent, std::nullopt},
        {platform::MessageComposeResult::Cancelled, 1},
        {platform::MessageComposeResult::Failed, 4}};
    for (const auto& [answer, code] : outcomes) {
        // The init capture gives the lambda its own copy, since a structured binding cannot be
        // captured by its plain name in every language standard.
        auto result = post(*sms, cases[2].first, [answer = answer] {
            auto shown = platform::MessageComposer::shownInKeyWindow();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->body(), "Hi https://s");
            // The first answer has to stick: after Cancelled, the later Sent must not turn code 1
            // into a success.
            shown->finish(answer);
            // Twice is once.
            shown->finish(platform::MessageComposeResult::Sent);
        });
        ASSERT_TRUE(result);
        // Unpacks the inner value: a present error gives its code, and a success gives nullopt, so
        // both compare directly with the table.
        EXPECT_EQ(result->has_value() ? std::optional((*result)->code) : std::nullopt, code);
        // The completion comes once the composer is gone.
        EXPECT_FALSE(platform::MessageComposer::shownInKeyWindow());
    }
    // The sheet's Send writes the message to the outbox; one that cannot be written is a failure.
    std::optional<platform::Result<std::filesystem::path>> sent;
    auto tapped = post(*sms, cases[2].first, [] {
        tapSheetButton(*platform::MessageComposer::shownInKeyWindow(), platform::ComposeSheetView::kSendButtonTag);
    });
    ASSERT_TRUE(tapped);
    // The outer value was checked just above, so this one says that the answer carried no error.
    EXPECT_FALSE(*tapped);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(platform::MailComposeViewController::outboxDirectory())) {
        // A file that cannot be read becomes an empty text, which fails the comparison below
        // instead of stopping the loop.
        const auto data = platform::FileManager::contentsOfFile(entry.path()).valueOr({});
        written.emplace_back(data.begin(), data.end());
    }
    // Exactly one file is expected, so the finish(Sent) call earlier wrote nothing: the message
    // reaches the outbox through the sheet's own sending.
    EXPECT_EQ(written, std::vector<std::string>{"Hi https://s"});
    auto refused = post(*sms, cases[2].first, [&] {
        // Texting is turned off while the composer is already up, so the presentation succeeds and
        // the sending is what fails.
        platform::MessageComposer::setCanSendText(false);
        sent = platform::MessageComposer::shownInKeyWindow()->send();
    });
    // All three are needed before reading on: the post was answered, the answer holds an error,
    // and the callback got as far as send().
    ASSERT_TRUE(refused && *refused && sent);
    EXPECT_EQ((**refused).code, 4);
    EXPECT_FALSE(bool(*sent));
    platform::MessageComposer::setCanSendText(false);
    // With texting off the target is neither supported nor authorised, so both questions follow
    // the device's ability to send.
    EXPECT_FALSE(sms->isSupported());
    EXPECT_FALSE(sms->isAuthorizedForShare());
}

TEST_F(ShareTargetsTest, MailTakesOnlyItsOwnSectionAndSavingIsSuccess) {
    auto mail = VQSocialEmailManager::instance();
    // Without a window there is nothing to present in.
    EXPECT_EQ((*post(*mail, targetShareObject({})))->code, 4);

    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Over a sheet the root already shows.
    ASSERT_TRUE(root->presentViewController(std::make_shared<platform::ViewController>(), false));
    std::filesystem::path draft;
    // The only subject is in the global section. Mail does not fall back to it, so the composer
    // opens with an empty subject and body.
    auto result = post(*mail, targetShareObject({{"global", {{"subject", platform::Value("G")}}}}), [&] {
        auto shown = platform::MailComposeViewController::shownInKeyWindow();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->subject(), "");
        EXPECT_EQ(shown->messageBody(), "");
        // If saving fails, draft keeps its empty path and the folder check below reports it.
        draft = shown->saveDraft().valueOr(draft);
    });
    ASSERT_TRUE(result);
    // A saved draft counts as success, so there is no error even though nothing was sent.
    EXPECT_FALSE(*result);
    EXPECT_EQ(draft.parent_path(), platform::MailComposeViewController::draftsDirectory());
    EXPECT_FALSE(platform::MailComposeViewController::shownInKeyWindow());

    // A composer's own error is passed on as it is.
    const std::pair<std::function<void(platform::MailComposeViewController&)>, std::optional<std::string>> outcomes[] = {
        {[](platform::MailComposeViewController& shown) { tapSheetButton(shown, platform::ComposeSheetView::kSendButtonTag); },
         std::nullopt},
        {[](platform::MailComposeViewController& shown) { tapSheetButton(shown, platform::ComposeSheetView::kCancelButtonTag); },
         VQSocialNetworkError::kDomain + std::string(" 1")},
        {[](platform::MailComposeViewController& shown) {
             // Mail is switched off with the composer already open, so send() fails and the
             // composer's own domain has to come through instead of the share error domain.
             platform::MailComposeViewController::setMailDisabledForTesting(true);
             (void)shown.send();
         },
         "MFMailComposeErrorDomain 1"},
    };
    // The texts sit in the email_html section, and the composer is expected to show the body as
    // HTML.
    const auto object =
        targetShareObject({{"email_html", {{"subject", platform::Value("S")}, {"body", platform::Value("<b>B</b>")}}}});
    for (const auto& [user, code] : outcomes) {
        // The callback is held by reference, which is enough because post() runs it before it
        // returns.
        result = post(*mail, object, [&, &user = user] {
            auto shown = platform::MailComposeViewController::shownInKeyWindow();
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->subject(), "S");
            EXPECT_TRUE(shown->isHTML());
            user(*shown);
        });
        ASSERT_TRUE(result);
        // Domain and code are joined into one string, so an error with the right number from the
        // wrong domain still fails.
        EXPECT_EQ(result->has_value() ? std::optional((*result)->domain + " " + std::to_string((*result)->code)) : std::nullopt,
                  code);
    }
}

TEST_F(ShareTargetsTest, EachComposerOnScreenAnswersItsOwnPost) {
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    window->setRootViewController(std::make_shared<platform::ViewController>());
    window->makeKeyAndVisible();
    auto sms = VQSocialMessageManager::instance();
    std::vector<std::optional<long>> first, second;
    // Makes a completion that appends to the given list. Appending instead of assigning keeps a
    // second answer visible as a second entry.
    auto record = [](std::vector<std::optional<long>>& into) {
        return
            [&into](std::optional<platform::Error> error) { into.push_back(error ? std::optional(error->code) : std::nullopt); };
    };
    sms->postShareObject(targetShareObject({}), std::nullopt, record(first));
    env_.drain();
    // Taken before the second post, while the first composer is still the one on top.
    auto lower = platform::MessageComposer::shownInKeyWindow();
    sms->postShareObject(targetShareObject({}), std::nullopt, record(second));
    env_.drain();
    // The second composer is presented by the first, so it is reached from there and not from the
    // root controller.
    auto upper = std::dynamic_pointer_cast<platform::MessageComposer>(lower->presentedViewController());
    ASSERT_TRUE(upper);
    // The upper sheet is answered first. The first list must stay empty, which shows that the
    // answer went to the post that opened this sheet.
    tapSheetButton(*upper, platform::ComposeSheetView::kSendButtonTag);
    env_.drain();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::optional<long>>{std::nullopt}));
    tapSheetButton(*lower, platform::ComposeSheetView::kCancelButtonTag);
    env_.drain();
    // The lower composer still reports its own cancel, code 1, after the one above it has been
    // sent and closed.
    EXPECT_EQ(first, (std::vector<std::optional<long>>{1}));
    EXPECT_EQ(second.size(), 1u);
}

// The network's share dialog: the user's Post or Cancel is its one answer, given once it has gone.
TEST_F(ShareTargetsTest, TheNetworksShareDialogAnswersOnceItHasGone) {
    std::vector<bool> answers;
    // Without a window to show it in, nothing is posted.
    VQSocialShareDialogViewController::present("https://share.example/t/1", [&](bool posted) { answers.push_back(posted); });
    // No loop is run in between, so the refusal must come before present() returns.
    EXPECT_EQ(answers, std::vector<bool>{false});

    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    auto root = std::make_shared<platform::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    for (const int tag : {platform::ComposeSheetView::kSendButtonTag, platform::ComposeSheetView::kCancelButtonTag}) {
        answers.clear();
        VQSocialShareDialogViewController::present("https://share.example/t/1", [&](bool posted) { answers.push_back(posted); });
        env_.drain();
        // A dialog of another type or none at all gives null here, so the cast also checks what
        // was presented.
        auto dialog = std::dynamic_pointer_cast<VQSocialShareDialogViewController>(root->presentedViewController());
        ASSERT_TRUE(dialog);
        tapSheetButton(*dialog, tag);
        // The second tap on the same dialog must be ignored: it may not add another answer.
        tapSheetButton(*dialog, tag);
        // Waits for both the answer and the dialog's departure, as either one alone would leave
        // the other unchecked.
        env_.runUntil([&] { return !answers.empty() && !root->presentedViewController(); });
        // Gives a late second answer the chance to arrive before the list is compared.
        env_.drain();
        // One entry is expected: true after the send button and false after cancel.
        EXPECT_EQ(answers, std::vector<bool>{tag == platform::ComposeSheetView::kSendButtonTag}) << tag;
        EXPECT_FALSE(root->presentedViewController());
    }
}

TEST_F(ShareTargetsTest, ComposersTurnTheStatusBarLightOnlyOnAPad) {
    auto window = std::make_shared<platform::Window>(platform::Rect{0, 0, 768, 1024});
    window->setRootViewController(std::make_shared<platform::ViewController>());
    window->makeKeyAndVisible();
    const auto sms = targetShareObject({{"sms", {{"message", platform::Value("Hi")}}}});
    // Each pair is a device kind and the status bar style expected while a composer is up: 0 on a
    // phone and 1 on a pad.
    const std::pair<platform::UserInterfaceIdiom, int> idioms[] = {{platform::UserInterfaceIdiom::Phone, 0},
                                                                   {platform::UserInterfaceIdiom::Pad, 1}};
    for (const auto& [idiom, style] : idioms) {
        platform::Device::setUserInterfaceIdiom(idiom);
        // The style is put back before each composer, so a value left by the previous one cannot
        // pass for this one's doing.
        platform::StatusBar::setStyle(platform::StatusBar::kStyleDefault);
        (void)post(*VQSocialEmailManager::instance(), targetShareObject({}), [&, style = style] {
            // Queued work is run before the style is read, while the composer is still open.
            env_.drain();
            EXPECT_EQ(platform::StatusBar::style(), style);
            // The sheet has to be closed here, since post() waits for an answer that only the end
            // of the composer brings.
            platform::MailComposeViewController::shownInKeyWindow()->cancel();
        });
        platform::StatusBar::setStyle(platform::StatusBar::kStyleDefault);
        (void)post(*VQSocialMessageManager::instance(), sms, [&, style = style] {
            env_.drain();
            EXPECT_EQ(platform::StatusBar::style(), style);
            platform::MessageComposer::shownInKeyWindow()->finish(platform::MessageComposeResult::Cancelled);
        });
    }
}

TEST_F(ShareTargetsTest, CopyLinkPutsTheLinkOnThePasteboard) {
    auto copy = VQSocialCopyURLManager::instance();
    EXPECT_EQ(post(*copy, targetShareObject({{"copy_link", {{"url", platform::Value("https://c")}}}})),
              testsupport::kNoSocialError);
    EXPECT_EQ(platform::Pasteboard::generalPasteboard().string(), "https://c");
    // There is no copy_link section this time, so the link is taken from the global one.
    EXPECT_FALSE(*post(*copy, targetShareObject({{"global", {{"url", platform::Value("https://g")}}}})));
    EXPECT_EQ(platform::Pasteboard::generalPasteboard().string(), "https://g");
    // With no link in either place there is nothing to copy, and the target answers with code 2.
    EXPECT_EQ((*post(*copy, targetShareObject({})))->code, 2);
}

TEST_F(ShareTargetsTest, MessagingAppsOpenTheirSchemeWithEveryByteEncoded) {
    auto whatsapp = SocialWhatsAppManager::sharedInstance();
    // Not installed: neither offered nor able to open.
    EXPECT_FALSE(whatsapp->isSupported());
    EXPECT_FALSE(whatsapp->isAuthorizedForShare());
    // Message and link are joined by a space to "Hi x" before they are encoded.
    const auto object = targetShareObject({{"whatsapp", {{"message", platform::Value("Hi")}, {"url", platform::Value("x")}}}});
    EXPECT_EQ((*post(*whatsapp, object))->code, 4);
    // The URL was asked for although nothing could open it, so it can be checked in the failing
    // case too. Every byte is written as a hex pair, letters included: H is 48, i is 69, the space
    // is 20 and x is 78.
    EXPECT_EQ(platform::URLHandlers::requestedURLs().back(), "whatsapp://send?text=%48%69%20%78");

    // Both Messenger schemes are registered, and the URL expected below is opened with the shorter
    // one.
    for (const char* scheme : {"whatsapp", "line", "fb-messenger-api", "fb-messenger"})
        platform::URLHandlers::registerScheme(scheme);
    EXPECT_TRUE(whatsapp->isSupported());
    EXPECT_FALSE(*post(*whatsapp, object));
    EXPECT_FALSE(*post(*SocialLineManager::sharedInstance(), targetShareObject({{"global", {{"url", platform::Value("y")}}}})));
    // A link alone gets no space before it, so the single byte y becomes %79.
    EXPECT_EQ(platform::URLHandlers::openedURLs().back(), "line://msg/text/?%79");
    // A link with a space still forms a URL: it is encoded.
    EXPECT_FALSE(*post(*FacebookMessengerManager::sharedInstance(),
                       targetShareObject({{"fb_messenger", {{"url", platform::Value("https://m/a b")}}}})));
    // Letters stay as they are here, unlike in the two apps above: only the colon, the slashes and
    // the space are replaced, by %3A, %2F and %20.
    EXPECT_EQ(platform::URLHandlers::openedURLs().back(), "fb-messenger://share?link=https%3A%2F%2Fm%2Fa%20b");
}

} // namespace
