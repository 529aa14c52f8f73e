#pragma once

#include "Classes/ads/VQLAdSourceAgent.h"
#include "Classes/net/PeravoGrabberDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/WebView.h"

#include <memory>

// Shows the ad server's own house ads: an HTML snippet ("src") or a page ("url", fetched) in a
// web view.
// Every link tap is refused by the view and reported as a click. Reports come on a later turn of
// the main run loop; a load that has not reported within the timeout fails. Main thread.
class VQLAdSourceAgentHouse : public VQLAdSourceAgent, public platform::WebViewDelegate, public PeravoGrabberDelegate {
public:
    static constexpr double kDefaultTimeoutDuration = 5;
    static constexpr const char* kSettingDownNotification = "VQLAdMediatiorSettingDownNotification";

    VQLAdSourceAgentHouse(std::weak_ptr<platform::ViewController> owner, platform::Size nominalSize, std::size_t type);
    ~VQLAdSourceAgentHouse() override;
    static std::shared_ptr<VQLAdSourceAgentHouse> make(std::weak_ptr<platform::ViewController> owner, platform::Size nominalSize,
                                                       std::size_t type);
    std::string className() const override { return "VQLAdSourceAgentHouse"; }
    static bool capableOfProvidingType(std::size_t type) { return type == 0 || type == 2; }
    static platform::Size compatibleSize(platform::Size nominal);

    void setUp() override {}
    void setDown() override;
    bool loadAd() override;
    void modallyCoverWithAd() override {}
    bool canModallyCover() const override { return false; }
    void sendDeferredDisplay() override {}
    void sendDeferredLoad() override {}
    bool isLoading() const override { return webView_ && !reported_; }

    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    double timeoutDuration() const { return timeoutDuration_; }
    void setTimeoutDuration(double seconds) { timeoutDuration_ = seconds; }
    bool timedOut() const { return timedOut_; }

    // WebViewDelegate: the ad's own load goes; every other navigation is a tapped link.
    bool webViewShouldStartLoadWithRequest(platform::WebView& view, const std::optional<std::string>& url,
                                           platform::WebViewNavigationType type) override;

    // The page of a "url" ad, fetched and shown with the page's address as its base.
    void grabberFinished(const std::shared_ptr<PeravoGrabber>& grabber) override;

private:
    void startTimeout();
    void stopTimeout();
    void reportLoaded();
    void reportFailed();
    void reportTap(const std::string& url);
    template <typename Task>
    void later(Task task);

    std::shared_ptr<platform::WebView> webView_;
    std::optional<std::string> loadingURL_;
    std::shared_ptr<PeravoGrabber> grabber_;
    double timeoutDuration_ = kDefaultTimeoutDuration;
    std::shared_ptr<platform::Timer> timeoutTimer_;
    bool timedOut_ = false;
    bool reported_ = false;
    platform::ScopedObserver settingDownObserver_;
};
