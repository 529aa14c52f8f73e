#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountUpdater.h"
#include "Classes/account/VQSocialNetwork.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "tests/Classes/account/AccountServiceFixture.h"

namespace {

// The own account signed in by e-mail; the social sign-in manager's profile as the test sets it.
class AccountUpdaterTest : public AccountServiceTest {
protected:
    void SetUp() override {
        AccountServiceTest::SetUp();
        ASSERT_TRUE(signIn());
        own_ = controller_->myService()->myAccount();
        auto& hooks = VQAccountHooks::current();
        hooks.socialIsAuthorizedForRegistration = [] { return true; };
        hooks.socialProfile = [this] { return socialProfile_; };
        socialProfile_ = {
            {VQSocialNetworkProfileAccessToken, platform::Value("social-token")},
            {VQSocialNetworkProfileDisplayName, platform::Value(*own_->name)},
            {VQSocialNetworkProfileEmail, platform::Value(*own_->emailAddress)},
        };
        cache_ = std::make_shared<VQDImageCache>();
        updater_ = VQAccountUpdater::create(cache_);
        delegate_->calls.clear();
    }
    void TearDown() override {
        updater_.reset();
        AccountServiceTest::TearDown();
    }

    platform::Dictionary socialProfile_;
    std::shared_ptr<VQVarnelloAccount> own_;
    std::shared_ptr<VQDImageCache> cache_;
    std::shared_ptr<VQAccountUpdater> updater_;
};

TEST_F(AccountUpdaterTest, AnOwnAccountSignedInByEmailIsLeftAlone) {
    socialProfile_[VQSocialNetworkProfileDisplayName] = platform::Value("Someone Else");
    updater_->mergeFacebookProfileInformationIntoVQAccountIfNecessary();
    env_.drain();
    EXPECT_TRUE(delegate_->calls.empty());
    EXPECT_NE(own_->name, "Someone Else");
}

TEST_F(AccountUpdaterTest, WhatDiffersDecidesBetweenASaveAndAnUpdate) {
    own_->facebookAccessToken = "social-token";
    // Nothing differs: the account is saved, nothing is sent.
    updater_->mergeFacebookProfileInformationIntoVQAccountIfNecessary();
    env_.drain();
    EXPECT_EQ(delegate_->names(), std::vector<std::string>{"account"});

    // Only the birth year differs: still an update.
    delegate_->calls.clear();
    socialProfile_[VQSocialNetworkProfileBirthYear] = platform::Value("1990");
    updater_->mergeFacebookProfileInformationIntoVQAccountIfNecessary();
    ASSERT_TRUE(waitFor("update"));
    EXPECT_TRUE(delegate_->last("update")->success);
}

TEST_F(AccountUpdaterTest, AChangedPictureIsAdoptedFromTheCacheAndSaved) {
    own_->facebookAccessToken = "social-token";
    const std::string picture = "http://127.0.0.1:" + std::to_string(port_) + "/pictures/alice.png";
    auto request = *VQDImageCacheRequest::requestWithURLString(cache_, picture, 0);
    auto image = platform::Image::filled({4, 4}, 1, 10, 20, 30);
    cache_->cacheImage(image, cache_->cachePathForRequest(*request));
    socialProfile_[VQSocialNetworkProfileImageURL] = platform::Value(picture);

    updater_->mergeFacebookProfileInformationIntoVQAccountIfNecessary();
    env_.drain();
    EXPECT_EQ(own_->profileImgURLStr, picture);
    EXPECT_EQ(own_->profileImage, image);
    EXPECT_EQ(delegate_->names(), std::vector<std::string>{"account"});
}

TEST_F(AccountUpdaterTest, APictureStillLoadingSavesWhenItArrives) {
    own_->facebookAccessToken = "social-token";
    const std::string cover = "http://127.0.0.1:" + std::to_string(port_) + "/pictures/missing-cover.png";
    socialProfile_[VQSocialNetworkProfileCoverImageURL] = platform::Value(cover);
    updater_->mergeFacebookProfileInformationIntoVQAccountIfNecessary();
    EXPECT_EQ(own_->coverImgURLStr, cover);
    // The picture is not there: the request still ends, and its end saves the account.
    ASSERT_TRUE(waitFor("account", 2));
    EXPECT_EQ(own_->coverImage, nullptr);
}

TEST_F(AccountUpdaterTest, ASignInWithTheSocialTokenRunsTheMerge) {
    own_->facebookAccessToken = "social-token";
    own_->isFacebookAuthorized = true;
    socialProfile_[VQSocialNetworkProfileDisplayName] = platform::Value("Alice Renamed");
    updater_->accountControllerIsLoggedInChanged(*updater_->varnelloController());
    ASSERT_TRUE(waitFor("update"));
}

} // namespace
