#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountUpdater.h"
#include "Classes/account/VQSocialNetwork.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDNetworkCenter.h"
#include "support/LoopbackServer.h"
#include "tests/Classes/account/AccountServiceFixture.h"

#include <fstream>
#include <iterator>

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
        socialProfile_ = {{VQSocialNetworkProfileAccessToken, platform::Value("social-token")}};
        if (own_->name) socialProfile_[VQSocialNetworkProfileDisplayName] = platform::Value(*own_->name);
        if (own_->emailAddress) socialProfile_[VQSocialNetworkProfileEmail] = platform::Value(*own_->emailAddress);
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
    VQDNetworkCenter::sharedVQDNetworkCenter().startNetwork(); // as the launch does
    testsupport::LoopbackServer pictures;
    std::ifstream file(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/images/red-4x3.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    pictures.respond("/cover.png", 200, png, "image/png");
    socialProfile_[VQSocialNetworkProfileCoverImageURL] = platform::Value(pictures.url("/cover.png"));
    updater_->mergeFacebookProfileInformationIntoVQAccountIfNecessary();
    EXPECT_EQ(own_->coverImgURLStr, pictures.url("/cover.png"));
    EXPECT_EQ(own_->coverImage, nullptr);
    // Nothing else differs: saved at once, and again when the picture has come.
    ASSERT_TRUE(waitFor("account", 2));
    ASSERT_NE(own_->coverImage, nullptr);
    EXPECT_EQ(own_->coverImage->pixelWidth(), 4);
}

TEST_F(AccountUpdaterTest, ASignInWithTheSocialTokenRunsTheMerge) {
    own_->facebookAccessToken = "social-token";
    own_->isFacebookAuthorized = true;
    socialProfile_[VQSocialNetworkProfileDisplayName] = platform::Value("Alice Renamed");
    updater_->accountControllerIsLoggedInChanged(*updater_->varnelloController());
    ASSERT_TRUE(waitFor("update"));
}

} // namespace
