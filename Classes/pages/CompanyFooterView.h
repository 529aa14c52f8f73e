#pragma once

#include "Classes/pages/DefaultFooterView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>

class CompanyFooterView;
class PeravoExternalLink;

inline constexpr const char* kVQDLogHelperCompanyFooterNotification = "kVQDLogHelperCompanyFooterNotification";

class CompanyFooterViewDelegate {
public:
    virtual ~CompanyFooterViewDelegate() = default;
    // Whether the delegate takes over the rate action.
    virtual bool respondsToUserDidTapOnRateApp() const { return false; }
    virtual void compayFooterViewUserDidTapOnRateApp(CompanyFooterView&) {}
};

// The footer's company strip: the maker's logo and a caption that opens a sheet of the links the
// server stored in the defaults (like, follow, rate, contact) and help. Main thread.
class CompanyFooterView : public DefaultFooterView, public platform::ActionSheetDelegate {
public:
    static constexpr double kHeight = 88;
    // The defaults keys of the links, in the sheet's order.
    static constexpr const char* kFacebookLikeKey = "footer_facebook_like_url";
    static constexpr const char* kTwitterFollowKey = "footer_twitter_follow_url";
    static constexpr const char* kAppStoreRateKey = "footer_appstore_rate_url";
    static constexpr const char* kContactUsKey = "footer_contact_us_url";

    static std::shared_ptr<CompanyFooterView> initWithFrame(platform::Rect frame);
    explicit CompanyFooterView(platform::Rect frame);
    std::string className() const override { return "CompanyFooterView"; }

    static bool canBeShown();

    std::shared_ptr<CompanyFooterViewDelegate> companyFooterViewDelegate() const { return delegate_.lock(); }
    void setCompanyFooterViewDelegate(std::weak_ptr<CompanyFooterViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<platform::Button>& button() const { return button_; }
    const std::shared_ptr<platform::Label>& logoLabel() const { return logoLabel_; }
    const std::shared_ptr<platform::ActionSheet>& actionSheet() const { return actionSheet_; }

    void handleButton();
    void actionSheetDidDismissWithButtonIndex(platform::ActionSheet& sheet, long index) override;
    void handleDidEnterBackgroundNotification();
    // Submits a request for the link; none does nothing.
    static void handleLink(const std::shared_ptr<PeravoExternalLink>& link);
    void logDisplayType(const std::string& type) const { log("display", type); }
    void logTapType(const std::string& type) const { log("tap", type); }

private:
    void build();
    void log(const char* impression, const std::string& type) const;
    void performStoredLink(const char* key, const std::string& type);

    std::shared_ptr<platform::Button> button_;
    std::shared_ptr<platform::ImageView> logoImageView_;
    std::shared_ptr<platform::ImageView> actionImageView_;
    std::shared_ptr<platform::ImageView> discloseImage_;
    std::shared_ptr<platform::Label> logoLabel_;
    std::shared_ptr<platform::ActionSheet> actionSheet_;
    std::weak_ptr<CompanyFooterViewDelegate> delegate_;
    platform::ScopedObserver backgroundObserver_;
};
