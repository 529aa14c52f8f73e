#pragma once

#include "Classes/ads/VQLAdSourceAgent.h"
#include "Classes/ads/VQLCustomDFPAdViewDelegate.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/AdServingKit.h"

#include <functional>
#include <memory>

class VQLCustomDFPAdView;

// Shows the ad-serving kit's ads: builds the kit's request from the ad's attributes and the
// location the user lets ads use, loads a banner (tiles too) or an interstitial, turns the kit's
// callbacks into agent reports, and swaps in a custom image ad when the creative sends
// "custom_slide". Supports deferred loading and deferred impression counting. Main thread; the
// kit's callbacks, which may come on any thread, are carried to the main thread, where the
// banner they concern must still be the current one.
class VQLAdSourceAgentAdMob : public VQLAdSourceAgent,
                              public VQLCustomDFPAdViewDelegate,
                              public platform::adserving::BannerViewDelegate,
                              public platform::adserving::AppEventDelegate,
                              public platform::adserving::InterstitialDelegate {
public:
    // The labels under which mediation partners' custom events find their extras.
    static constexpr const char* kFirstPartnerExtrasLabel = "CustomEventExtrasPrimary";
    static constexpr const char* kSecondPartnerExtrasLabel = "CustomEventExtrasSecondary";
    static constexpr const char* kCustomSlideEvent = "custom_slide";
    // The largest custom ad description read.
    static constexpr std::size_t kMaximumEventInfoBytes = 64 * 1024;

    VQLAdSourceAgentAdMob(std::weak_ptr<platform::ViewController> owner, platform::Size nominalSize, std::size_t type);
    ~VQLAdSourceAgentAdMob() override;
    static std::shared_ptr<VQLAdSourceAgentAdMob> make(std::weak_ptr<platform::ViewController> owner, platform::Size nominalSize,
                                                       std::size_t type);
    std::string className() const override { return "VQLAdSourceAgentAdMob"; }
    static bool capableOfProvidingType(std::size_t type) { return type <= 2; }
    // The kit size a nominal size loads at.
    static platform::Size compatibleSize(platform::Size nominal);

    void setUp() override {}
    void setDown() override;
    bool loadAd() override;
    void modallyCoverWithAd() override;
    bool canModallyCover() const override;
    void sendDeferredDisplay() override;
    void sendDeferredLoad() override;
    bool respondsToGetDFPJsonDict() const override { return true; }
    std::optional<platform::Dictionary> getDFPJsonDict() const override;
    bool respondsToSimulateDFPTap() const override { return true; }
    void simulateDFPTap() override;
    void setOwningViewController(std::weak_ptr<platform::ViewController> owner) override;
    // A banner load not yet reported, or the custom ad's image still coming.
    bool isLoading() const override;

    // The kit's requests this agent's attributes make.
    platform::adserving::Request bannerRequest() const;
    platform::adserving::Request interstitialRequest() const;

    const std::shared_ptr<platform::adserving::BannerView>& adMobView() const { return adMobView_; }
    const std::shared_ptr<platform::adserving::Interstitial>& interstitialAd() const { return interstitialAd_; }
    const std::shared_ptr<VQLCustomDFPAdView>& customDFPAdView() const { return customDFPAdView_; }
    bool hasLoadedOnce() const { return hasLoadedOnce_; }
    bool isUsingCustomDFPAd() const { return isUsingCustomDFPAd_; }
    bool readyToLoad() const { return readyToLoad_; }
    bool didSendDisplayLogging() const { return didSendDisplayLogging_; }
    bool bannerCovers() const { return bannerCovers_; }
    bool interstitialCovers() const { return interstitialCovers_; }

    // The kit's callbacks: any thread.
    void adViewDidReceiveAd(platform::adserving::BannerView& view) override;
    void adViewDidFailToReceiveAd(platform::adserving::BannerView& view, const platform::Error& error) override;
    void adViewWillPresentScreen(platform::adserving::BannerView& view) override;
    void adViewDidDismissScreen(platform::adserving::BannerView& view) override;
    void adViewWillLeaveApplication(platform::adserving::BannerView& view) override;
    void adViewDidReceiveAppEvent(platform::adserving::BannerView& view, const std::string& name,
                                  const std::optional<std::string>& info) override;
    void interstitialDidReceiveAd(platform::adserving::Interstitial& ad) override;
    void interstitialDidFailToReceiveAd(platform::adserving::Interstitial& ad, const platform::Error& error) override;
    void interstitialWillPresentScreen(platform::adserving::Interstitial& ad) override;
    void interstitialDidDismissScreen(platform::adserving::Interstitial& ad) override;
    void interstitialWillLeaveApplication(platform::adserving::Interstitial& ad) override;

    // VQLCustomDFPAdViewDelegate
    void dfpAdViewDidFinishLoading(VQLCustomDFPAdView& view) override;
    void dfpAdViewDidResize(VQLCustomDFPAdView& view, platform::Size size) override;
    void dfpAdViewRequestsOpenURL(VQLCustomDFPAdView& view, const std::string& url, bool externally) override;

private:
    void loadBanner();
    bool loadInterstitialAd();
    void bannerReceived();
    void bannerFailed();
    void customSlide(const std::optional<std::string>& info);
    void uncoverIfCovering(bool& covers);
    // Runs the step on the main thread when it concerns the current banner (or interstitial).
    void onMainForBanner(const void* banner, std::function<void(VQLAdSourceAgentAdMob&)> step);
    void onMainForInterstitial(const void* ad, std::function<void(VQLAdSourceAgentAdMob&)> step);
    void later(std::function<void(VQLAdSourceAgentAdMob&)> step);
    const platform::Dictionary& extraParameters() const;

    std::shared_ptr<platform::adserving::BannerView> adMobView_;
    std::shared_ptr<platform::adserving::Interstitial> interstitialAd_;
    std::shared_ptr<VQLCustomDFPAdView> customDFPAdView_;
    bool bannerLoading_ = false;
    bool readyToLoad_ = false;
    bool hasLoadedOnce_ = false;
    bool didReceiveCustomDFPEvent_ = false;
    bool isUsingCustomDFPAd_ = false;
    bool didSendDisplayLogging_ = false;
    bool bannerCovers_ = false;
    bool interstitialCovers_ = false;
    bool interstitialRequested_ = false;
    platform::SequenceChecker sequence_;
};
