#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <optional>
#include <string>

class VQDImageCache;
class VQDRequestBookkeeper;
class VQFacebookAccountController;
class VQVarnelloAccountController;

// Keeps the own account's profile in step with the social sign-in profile when the own account
// was signed in with that very social sign-in: copies the pictures and proposes changed fields
// to the server. Main thread only.
class VQAccountUpdater : public VQVarnelloAccountControllerDelegate,
                         public VQFacebookAccountControllerDelegate,
                         public VQDImageCacheRequestDelegate,
                         public std::enable_shared_from_this<VQAccountUpdater> {
public:
    // The image cache is the session's (from the account hooks) unless given.
    static std::shared_ptr<VQAccountUpdater> create(std::shared_ptr<VQDImageCache> imageCache = nullptr);
    ~VQAccountUpdater() override;

    const std::shared_ptr<VQFacebookAccountController>& facebookController() const { return facebookController_; }
    const std::shared_ptr<VQVarnelloAccountController>& varnelloController() const { return varnelloController_; }

    void mergeFacebookProfileInformationIntoVQAccountIfNecessary();

    void accountControllerIsLoggedInChanged(VQAccountController& controller) override;
    void facebookAccountControllerRefreshDidSucceed(VQFacebookAccountController&, bool success,
                                                    const std::optional<platform::Error>&) override;
    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;

private:
    explicit VQAccountUpdater(std::shared_ptr<VQDImageCache> imageCache);
    // Sets the picture at once when the cache holds it; else loads it.
    void loadImage(const std::string& url, bool cover);

    std::shared_ptr<VQFacebookAccountController> facebookController_;
    std::shared_ptr<VQVarnelloAccountController> varnelloController_;
    std::shared_ptr<VQDImageCache> imageCache_;
    std::unique_ptr<VQDRequestBookkeeper> imageBookkeeper_;
    platform::SequenceChecker sequence_;
};
