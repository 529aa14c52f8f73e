#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ViewController;

// The ad-serving kit, in process: banner views and interstitials load their creative from an
// ad server's "/ads/serve" (the base URL is a setting) and answer on a worker thread, as the
// published kits may. Banners draw markup or an image; a JSON answer carries an app event.
// Loads are recorded; click, screen and app-event drivers stand in for the user and the creative.
namespace adserving {

inline constexpr Size kBannerSize{320, 50};
inline constexpr Size kFullBannerSize{468, 60};
inline constexpr Size kMediumRectangleSize{300, 250};

// The longest and largest answer a load takes; past either the load fails.
inline constexpr double kLoadTimeout = 15;
inline constexpr std::uint64_t kMaximumAnswerBytes = 512 * 1024;
// The nesting an app event's JSON may have.
inline constexpr std::size_t kMaximumEventDepth = 8;

enum class Gender { Unknown, Male, Female };

struct Location {
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0;
};

// A publisher request (banners) or a plain one (interstitials).
struct Request {
    bool publisher = false;
    Gender gender = Gender::Unknown;
    std::optional<Location> location;
    std::vector<std::string> keywords;
    Dictionary customTargeting;
    // Extras for the custom events of mediation partners, by the partner's label.
    std::map<std::string, Dictionary> networkExtras;
    void registerAdNetworkExtras(const std::string& label, Dictionary extras) { networkExtras[label] = std::move(extras); }
};

// One load as it went out.
struct RecordedLoad {
    std::string adUnitID;
    Size size;
    Request request;
    std::string url;
};

// The kit's settings and the loads it made. Any thread.
class Kit {
public:
    static Kit& shared();
    static void resetForTesting();

    // Scheme, host and port of the ad server; none: every load fails.
    std::optional<std::string> serveBaseURL() const;
    void setServeBaseURL(std::optional<std::string> url);
    std::vector<RecordedLoad> loads() const;
    void record(RecordedLoad load);
    // The serve address of a load: unit, size ("WxH" or "interstitial") and targeting encoded.
    static std::optional<std::string> serveURL(const std::string& adUnitID, const std::string& size, const Request& request);

private:
    mutable std::mutex mutex_;
    std::optional<std::string> serveBaseURL_;
    std::vector<RecordedLoad> loads_;
};

class BannerView;

// Banner callbacks: they may come on any thread.
class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void adViewDidReceiveAd(BannerView&) {}
    virtual void adViewDidFailToReceiveAd(BannerView&, const Error&) {}
    virtual void adViewWillPresentScreen(BannerView&) {}
    virtual void adViewDidDismissScreen(BannerView&) {}
    virtual void adViewWillLeaveApplication(BannerView&) {}
};

class AppEventDelegate {
public:
    virtual ~AppEventDelegate() = default;
    virtual void adViewDidReceiveAppEvent(BannerView&, const std::string& name, const std::optional<std::string>& info) = 0;
};

class AdSizeDelegate {
public:
    virtual ~AdSizeDelegate() = default;
    virtual void adViewWillChangeAdSizeTo(BannerView&, Size) {}
};

// A banner: made and configured on the main thread; its creative is placed on the main thread
// before the delegate hears of it.
class BannerView : public View {
public:
    explicit BannerView(Rect frame);
    std::string className() const override { return "AdServingBannerView"; }

    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate);
    void setAppEventDelegate(std::weak_ptr<AppEventDelegate> delegate);
    void setAdSizeDelegate(std::weak_ptr<AdSizeDelegate> delegate);
    std::shared_ptr<BannerViewDelegate> delegate() const;
    std::shared_ptr<AppEventDelegate> appEventDelegate() const;
    std::shared_ptr<AdSizeDelegate> adSizeDelegate() const;
    std::string adUnitID() const;
    void setAdUnitID(std::string id);
    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_.lock(); }
    void setRootViewController(std::weak_ptr<ViewController> controller) { rootViewController_ = std::move(controller); }
    bool enableManualImpressions() const { return manualImpressions_; }
    void setEnableManualImpressions(bool enable) { manualImpressions_ = enable; }

    void loadRequest(const Request& request);
    // Counts the impression of a manual-impression banner once an ad is shown.
    void recordImpression();
    int impressionCount() const { return impressions_; }
    // What the last answer drew: "markup", "image", or empty.
    const std::string& creativeKind() const { return creativeKind_; }

    // Drivers, from any thread: what the user or the creative does.
    void simulateClick();
    void simulateDismissScreen();
    void simulateLeaveApplication();
    void simulateAppEvent(const std::string& name, const std::optional<std::string>& info);

private:
    void place(const std::string& kind, ViewPtr creative);

    mutable std::mutex mutex_;
    std::weak_ptr<BannerViewDelegate> delegate_;
    std::weak_ptr<AppEventDelegate> appEventDelegate_;
    std::weak_ptr<AdSizeDelegate> adSizeDelegate_;
    std::string adUnitID_;
    std::weak_ptr<ViewController> rootViewController_;
    bool manualImpressions_ = false;
    bool hasAd_ = false;
    int impressions_ = 0;
    std::string creativeKind_;
    ViewPtr creative_;
};

class Interstitial;

class InterstitialDelegate {
public:
    virtual ~InterstitialDelegate() = default;
    virtual void interstitialDidReceiveAd(Interstitial&) {}
    virtual void interstitialDidFailToReceiveAd(Interstitial&, const Error&) {}
    virtual void interstitialWillPresentScreen(Interstitial&) {}
    virtual void interstitialWillDismissScreen(Interstitial&) {}
    virtual void interstitialDidDismissScreen(Interstitial&) {}
    virtual void interstitialWillLeaveApplication(Interstitial&) {}
};

// A full-screen ad: loaded once, then presented over a controller; callbacks on any thread.
class Interstitial : public std::enable_shared_from_this<Interstitial> {
public:
    std::string adUnitID() const;
    void setAdUnitID(std::string id);
    void setDelegate(std::weak_ptr<InterstitialDelegate> delegate);
    std::shared_ptr<InterstitialDelegate> delegate() const;
    void loadRequest(const Request& request);
    bool isReady() const;
    void presentFromRootViewController(const std::shared_ptr<ViewController>& controller);
    // The network that served the ad, once one did.
    std::string adNetworkClassName() const;

    // Drivers: the user closes the ad or leaves the application from it.
    void simulateDismiss();
    void simulateLeaveApplication();

private:
    mutable std::mutex mutex_;
    std::string adUnitID_;
    std::weak_ptr<InterstitialDelegate> delegate_;
    bool loading_ = false;
    bool ready_ = false;
    std::string networkClassName_;
};

class CustomEventBanner;

// The kit's side of a custom banner event: what an adaptor reports while the kit mediates.
class CustomEventBannerDelegate {
public:
    virtual ~CustomEventBannerDelegate() = default;
    virtual std::shared_ptr<ViewController> viewControllerForPresentingModalView() = 0;
    virtual void customEventBannerDidReceiveAd(CustomEventBanner&, const ViewPtr& view) = 0;
    virtual void customEventBannerDidFailAd(CustomEventBanner&, const Error& error) = 0;
    virtual void customEventBannerWasClicked(CustomEventBanner&) {}
    virtual void customEventBannerWillPresentModal(CustomEventBanner&) {}
    virtual void customEventBannerWillDismissModal(CustomEventBanner&) {}
    virtual void customEventBannerDidDismissModal(CustomEventBanner&) {}
    virtual void customEventBannerWillLeaveApplication(CustomEventBanner&) {}
};

struct CustomEventRequest {
    Dictionary additionalParameters;
};

// A banner the kit asks an adaptor for, with the server's parameter string and a label.
class CustomEventBanner {
public:
    virtual ~CustomEventBanner() = default;
    virtual void requestBannerAd(Size adSize, const std::string& parameter, const std::string& label,
                                 const CustomEventRequest& request) = 0;
    std::shared_ptr<CustomEventBannerDelegate> customEventDelegate() const { return customEventDelegate_.lock(); }
    void setCustomEventDelegate(std::weak_ptr<CustomEventBannerDelegate> delegate) { customEventDelegate_ = std::move(delegate); }

private:
    std::weak_ptr<CustomEventBannerDelegate> customEventDelegate_;
};

} // namespace adserving
} // namespace platform
