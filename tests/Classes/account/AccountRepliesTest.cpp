#include "ReplyDocuments.h"

#include "Classes/account/NSString+Accounts.h"
#include "Classes/account/VQAccountControllerError.h"
#include "Classes/account/VQAccountServiceError.h"
#include "Classes/account/VQProposedAccount.h"
#include "Classes/account/VQServerResponse.h"
#include "Classes/account/VQServerResponseError.h"
#include "Classes/account/VQVarnelloAccountCreator.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class AccountRepliesTest : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

TEST_F(AccountRepliesTest, ReplyElementsDecideSuccessErrorAndRecord) {
    struct Case {
        const char* xml;
        bool succeeded;
        std::optional<long> error; // none: no reply element
        std::optional<std::string> userID;
    };
    const Case cases[] = {
        {R"(<r><login_vq_user logged_in="1"><vq_user id=" 7 "/></login_vq_user></r>)", true, 0, "7"},
        {R"(<r><login_vq_user logged_in="0" error="auth_fail"/></r>)", false, 1, std::nullopt},
        {R"(<r><login_vq_user logged_in="0" error="Auth_Fail"/></r>)", false, 0, std::nullopt},
        // The last reply element decides; a record found earlier stays.
        {R"(<r><login_vq_user logged_in="1"><vq_user id="1"/></login_vq_user><login_vq_user logged_in="0" error="generic"/></r>)",
         false, 10, "1"},
        {R"(<r><other/></r>)", false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto document = replyDocument(c.xml);
        VQLoginServerResponse response(document.get());
        EXPECT_EQ(response.didSucceed(), c.succeeded) << c.xml;
        EXPECT_EQ(response.error() ? std::optional(response.error()->code) : std::nullopt, c.error) << c.xml;
        EXPECT_EQ(response.userRecord() ? response.userRecord()->userID : std::nullopt, c.userID) << c.xml;
    }
    // Sign-out succeeds on "0" only.
    EXPECT_TRUE(VQLogoutServerResponse(replyDocument(R"(<r><logout_vq_user logged_in="0"/></r>)").get()).didSucceed());
    EXPECT_FALSE(VQLogoutServerResponse(replyDocument(R"(<r><logout_vq_user logged_in="1"/></r>)").get()).didSucceed());
    EXPECT_TRUE(VQUpdateUserServerResponse(replyDocument(R"(<r><change_vq_user_email success="1"/></r>)").get()).didSucceed());
}

TEST_F(AccountRepliesTest, UserRecordsReadTheirServicesConsentAndMessages) {
    auto document = replyDocument(R"(<r>
        <get_vq_user logged_in="1"><vq_user id="9" email="a@b.cd" name=" ">
          <auth_types><auth_type value="facebook"/><auth_type value="other"/></auth_types>
          <connected_services><service name="spotify" credential="c" credential_expiration="1700000000.5" id="u" display_name="D"
            auto_add_playlist="yes"/><service name="unknown"/><service name="twitter" access_token="t" autoshare="true"/>
            <service name="facebook" access_token_expiration="1700000033" autoshare="1"/></connected_services>
          <music_sources preferred_music_source=""/><gdpr_consent_status value="true"/><email_consent_status value="no"/>
        </vq_user></get_vq_user></r>)");
    ASSERT_TRUE(document);
    // "message type" holds a space, so it is set here rather than written in the text.
    for (const char* type : {"x", "alert"})
        document->rootElement()->addElement(
            VQDDataElement::dataElementWithName("messages", platform::Dictionary{{"message type", platform::Value(type)},
                                                                                 {"title", platform::Value("  ")},
                                                                                 {"text", platform::Value(" Hi ")}}));
    VQGetUserInfoServerResponse response(document.get());
    EXPECT_EQ(response.messageType(), "alert");
    EXPECT_FALSE(response.messageTitle());
    EXPECT_EQ(response.messageText(), "Hi");
    const auto& record = *response.userRecord();
    EXPECT_EQ(record.emailAddress, "a@b.cd");
    EXPECT_FALSE(record.name);
    EXPECT_TRUE(record.authRecord->isFacebookAuthorized);
    EXPECT_FALSE(record.authRecord->isPasswordAuthorized);
    EXPECT_EQ(record.preferredMusicSource, "");
    EXPECT_TRUE(record.gdprConsentStatus);
    EXPECT_FALSE(record.emailConsentStatus);
    ASSERT_EQ(record.connectedServices->size(), 3u);
    auto spotify = std::dynamic_pointer_cast<VQUserSpotifyConnectedServiceRecord>((*record.connectedServices)[0]);
    ASSERT_TRUE(spotify);
    EXPECT_DOUBLE_EQ(spotify->credentialExpiration, 1700000000.5);
    EXPECT_TRUE(spotify->autoAddToPlaylist);
    auto twitter = std::dynamic_pointer_cast<VQUserTwitterConnectedServiceRecord>((*record.connectedServices)[1]);
    ASSERT_TRUE(twitter);
    EXPECT_FALSE(twitter->autoshare); // only "1" counts
    auto facebook = std::dynamic_pointer_cast<VQUserFacebookConnectedServiceRecord>((*record.connectedServices)[2]);
    ASSERT_TRUE(facebook);
    // Read in double precision: the instant itself, not a value rounded to 128 seconds.
    EXPECT_DOUBLE_EQ(facebook->accessTokenExpiryDate->timeIntervalSince1970(), 1700000033);

    auto onlyUnknown = replyDocument(
        R"(<r><get_vq_user logged_in="1"><vq_user><connected_services><x name="y"/></connected_services></vq_user></get_vq_user></r>)");
    EXPECT_FALSE(VQGetUserInfoServerResponse(onlyUnknown.get()).userRecord()->connectedServices);
}

TEST_F(AccountRepliesTest, UserListsComeOnlyFromTheLastRootChild) {
    auto listed = replyDocument(
        R"(<r><list_users><user id="1" email="a@b.c" fbName="none"/><user id="2" email="d@e.f" fbName="Dee"/></list_users></r>)");
    EXPECT_EQ(VQListUserServerResponse(listed.get()).users(), (std::vector<std::string>{"1 : a@b.c", "2 : d@e.f / Dee"}));
    auto notLast = replyDocument(R"(<r><list_users><user id="1" email="a@b.c"/></list_users><messages/></r>)");
    EXPECT_TRUE(VQListUserServerResponse(notLast.get()).users().empty());
}

TEST_F(AccountRepliesTest, ErrorsMapFromReplyToServiceToControllerAndCreator) {
    struct Case {
        const char* text;
        long reply, service, controller, creator;
        const char* controllerKey;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 0, 0, ""},
        {"auth_fail", 1, 1, 1, 0, "The e-mail address or password is not right"},
        {"bad_auth_type", 2, 2, 2, 0, "This way of signing in is not supported"},
        {"bad_email", 3, 3, 3, 1, "This is not a valid e-mail address"},
        {"bad_pass", 4, 4, 4, 2, "The password must have at least 6 characters"},
        {"bad_name", 5, 5, 5, 3, "Please enter a name"},
        {"bad_fb", 6, 6, 6, 4, "The social network sign-in was not accepted"},
        {"duplicate", 7, 7, 7, 5, "An account with this e-mail address exists already"},
        {"no_account", 8, 12, 11, 0, "There is no account with this e-mail address"},
        {"verify_fail", 9, 13, 12, 0, "The account could not be verified"},
        {"generic", 10, 8, 8, 6, "Something went wrong. Please try again"},
    };
    for (const auto& c : cases) {
        const auto text = c.text ? std::optional<std::string>(c.text) : std::nullopt;
        const auto reply = VQServerResponseError::errorFromServerResponseString(text);
        EXPECT_EQ(reply.code, c.reply) << c.reply;
        const auto service = VQAccountServiceError::errorWithUnderlyingServiceResponseError(reply);
        EXPECT_EQ(service.code, c.service) << c.reply;
        const auto controller = VQAccountControllerError::errorWithUnderlyingAccountServiceError(service);
        EXPECT_EQ(controller.code, c.controller) << c.reply;
        if (c.controller) {
            EXPECT_EQ(controller.localizedDescription(), c.controllerKey) << c.reply;
        }
        EXPECT_EQ(VQVarnelloAccountCreatorError::errorWithUnderlyingServiceResponseError(reply).code, c.creator) << c.reply;
    }
    // The service's own codes: user IDs that differ, a network failure, a cancel.
    EXPECT_EQ(VQAccountControllerError::errorCodeFromServiceError(VQAccountServiceError::errorWithCode(10)), 13);
    EXPECT_EQ(VQAccountControllerError::errorCodeFromServiceError(VQAccountServiceError::errorWithCode(11)), 10);
    EXPECT_EQ(VQAccountControllerError::errorCodeFromServiceError(VQAccountServiceError::errorWithCode(9)), 9);
    EXPECT_EQ(VQAccountServiceError::errorWithUnderlyingNSError(platform::Error("NSURLErrorDomain", -1009)).code, 11);
    EXPECT_EQ(VQAccountServiceError::errorWithUnderlyingNSError(platform::Error("Other", 1)).code, 8);
}

TEST_F(AccountRepliesTest, InputChecks) {
    const std::pair<const char*, bool> emails[] = {
        {"first.last+tag@example.com", true},
        {"a@my-host.example.org", true},
        {"a@example", false},
        {"a@-host.example.com", false},
        {"a@example.-com", false},
        {"", false},
        {"@example.com", false},
    };
    for (const auto& [email, valid] : emails) EXPECT_EQ(isValidEmail(email), valid) << email;
    EXPECT_FALSE(isValidPassword("12345"));
    EXPECT_TRUE(isValidPassword("123456"));
    EXPECT_FALSE(isValidName(""));
    const auto years = localizedBirthyearValues(2026);
    ASSERT_EQ(years.size(), 100u);
    EXPECT_EQ(years.front(), "2013");
    EXPECT_EQ(years.back(), "1914");
}

TEST_F(AccountRepliesTest, ProposedAccountsMatchOnTheFieldsTheyHave) {
    VQProposedAccount onlyMail;
    onlyMail.emailAddress = "a@b.cd";
    VQProposedAccount full = onlyMail;
    full.name = "A";
    full.birthyear = "1990";
    EXPECT_TRUE(onlyMail.isEqual(full));
    EXPECT_FALSE(full.isEqual(onlyMail));
    full.password = "secret-words";
    EXPECT_EQ(full.description().find("secret-words"), std::string::npos);
}

TEST_F(AccountRepliesTest, TheUserTagComesFromTheUpdateInformation) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {R"(<r><update_information><vq_user error="x, tag = 42"/></update_information></r>)", "42"},
        {R"(<r><update_information><vq_user error="x, y, tag = 42"/></update_information></r>)", std::nullopt},
        {R"(<r><update_information><vq_user error="no comma"/></update_information></r>)", std::nullopt},
    };
    for (const auto& [xml, tag] : cases)
        EXPECT_EQ(VQVarnelloAccountCreator::extractVQUserTagFromDocument(*replyDocument(xml)), tag) << xml;
}

} // namespace
