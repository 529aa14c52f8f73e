#include "Classes/account/VQAccountUpdater.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQFacebookAccount.h"
#include "Classes/account/VQFacebookAccountController.h"
#include "Classes/account/VQSocialNetwork.h"
#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDRequestBookkeeper.h"

namespace {

std::optional<std::string> nonEmptyAccountText(const std::optional<std::string>& text) {
    return text && !text->empty() ? text : std::nullopt;
}

} // namespace

std::shared_ptr<VQAccountUpdater> VQAccountUpdater::create(std::shared_ptr<VQDImageCache> imageCache) {
    if (!imageCache) {
        if (const auto& hook = VQAccountHooks::current().imageCache) imageCache = hook();
    }
    std::shared_ptr<VQAccountUpdater> updater(new VQAccountUpdater(std::move(imageCache)));
    updater->facebookController_->setDelegate(std::static_pointer_cast<VQFacebookAccountControllerDelegate>(updater));
    updater->varnelloController_->setDelegate(std::static_pointer_cast<VQVarnelloAccountControllerDelegate>(updater));
    return updater;
}

VQAccountUpdater::VQAccountUpdater(std::shared_ptr<VQDImageCache> imageCache)
    : facebookController_(std::make_shared<VQFacebookAccountController>()),
      varnelloController_(std::make_shared<VQVarnelloAccountController>()), imageCache_(std::move(imageCache)) {
    if (imageCache_) imageBookkeeper_ = std::make_unique<VQDRequestBookkeeper>(imageCache_);
}

VQAccountUpdater::~VQAccountUpdater() {
    facebookController_->setDelegate({});
    varnelloController_->setDelegate({});
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
}

void VQAccountUpdater::accountControllerIsLoggedInChanged(VQAccountController& controller) {
    auto account = controller.account();
    if (controller.isLoggedIn() && account && account->isFacebookAuthorized)
        mergeFacebookProfileInformationIntoVQAccountIfNecessary();
}

void VQAccountUpdater::facebookAccountControllerRefreshDidSucceed(VQFacebookAccountController&, bool success,
                                                                  const std::optional<platform::Error>&) {
    if (success) mergeFacebookProfileInformationIntoVQAccountIfNecessary();
}

void VQAccountUpdater::mergeFacebookProfileInformationIntoVQAccountIfNecessary() {
    sequence_.checkCalledOnValidSequence();
    auto own = varnelloController_->myService()->myAccount();
    auto social = std::dynamic_pointer_cast<VQFacebookAccount>(facebookController_->account());
    if (!own || !social) return;
    // Only an own account signed in with this very social sign-in follows its profile.
    if (!nonEmptyAccountText(social->accessToken) || social->accessToken != own->facebookAccessToken) return;

    auto proposed = VQProposedAccount::initWithAccount(*own);
    bool picturesChanged = false;
    if (auto picture = nonEmptyAccountText(social->profileImgURLStr)) {
        if (picture != own->profileImgURLStr) {
            own->profileImgURLStr = picture;
            loadImage(*picture, false);
            picturesChanged = true;
        }
    } else if (const auto& profile = VQAccountHooks::current().socialProfile) {
        const auto entries = profile();
        auto found = entries.find(VQSocialNetworkProfileImageURL);
        if (found != entries.end()) social->profileImgURLStr = nonEmptyAccountText(found->second.stringValue());
        if (social->profileImgURLStr) {
            own->profileImgURLStr = social->profileImgURLStr;
            loadImage(*social->profileImgURLStr, false);
            picturesChanged = true;
        }
    }
    if (auto cover = nonEmptyAccountText(social->coverImgURLStr); cover && cover != own->coverImgURLStr) {
        own->coverImgURLStr = cover;
        loadImage(*cover, true);
        picturesChanged = true;
    }

    bool fieldsChanged = false;
    const auto take = [&fieldsChanged](const std::optional<std::string>& theirs, const std::optional<std::string>& mine,
                                       std::optional<std::string>& into) {
        if (theirs && theirs != mine) {
            into = theirs;
            fieldsChanged = true;
        }
    };
    take(social->name, own->name, proposed.name);
    take(social->emailAddress, own->emailAddress, proposed.emailAddress);
    take(social->postalCode, own->postalCode, proposed.postalCode);
    if (social->birthyear && social->birthyear != own->birthyear) {
        proposed.birthyear = social->birthyear;
    } else if (!fieldsChanged) {
        varnelloController_->saveAccountChanges();
        return;
    }
    const bool started = varnelloController_->updateWithNewAccountInfo(proposed);
    if (picturesChanged || !started) varnelloController_->saveAccountChanges();
}

void VQAccountUpdater::loadImage(const std::string& url, bool cover) {
    if (!imageCache_) return;
    auto made = VQDImageCacheRequest::requestWithURLString(imageCache_, url, 0);
    if (!made) return;
    auto request = *made;
    if (auto image = request->image()) {
        auto own = varnelloController_->myService()->myAccount();
        (cover ? own->coverImage : own->profileImage) = image;
        return;
    }
    request->setDelegate(std::static_pointer_cast<VQDImageCacheRequestDelegate>(shared_from_this()));
    imageBookkeeper_->submitRequest(request);
}

void VQAccountUpdater::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    sequence_.checkCalledOnValidSequence();
    auto own = varnelloController_->myService()->myAccount();
    const auto& url = request.URLString();
    if (!url.empty() && own) {
        if (own->profileImgURLStr == url) own->profileImage = request.image();
        if (own->coverImgURLStr == url) own->coverImage = request.image();
    }
    imageBookkeeper_->markAsFinished(request.shared_from_this());
    if (imageBookkeeper_->numRequests() == 0) varnelloController_->saveAccountChanges();
}
