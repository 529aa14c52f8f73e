/*
 * Declares a view controller that also acts as the delegate of a web view and of external link
 * requests, so page events and finished requests come back to the same object. It is created from
 * an address, a web site or markup, and the two optional strings record which content it was
 * given. Views, ad settings and pending requests are shared state among the lifecycle methods, the
 * web view callbacks and the link request callbacks.
 */
#pragma once

#include "Classes/app/VQDExternalLinkRequestDelegate.h"
#include "Classes/ui/VQViewController.h"

#include "platform/ui/WebView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough because this header uses these types only through pointers and
// references; code that calls their members must include the full headers.
class VQDExternalLinkRequest;
class VQUActivityIndicatorView;
class VQUPlaceholderView;
class PeravoWebSite;

// The in-application browser: opens an address or markup, shows a spinner until the first page
// is ready, walks the page's history with its back button, and hands store links, the
// application's own links and the script bridge to the link requests. Main thread only.
class MiniBrowserController : public VQViewController, public platform::WebViewDelegate, public VQDExternalLinkRequestDelegate {
public:
    // The addresses the browser treats apart.
    static constexpr const char* kMakerHomePage = "https://www.varnello.net/";
    static constexpr const char* kMakerSocialProfilePage = "https://mobile.socialnetwork.example/varnello";
    // A function and not a constexpr constant like its neighbours, since a static vector of
    // strings needs run-time construction. It returns a reference, so the list must outlive the
    // call.
    static const std::vector<std::string>& storeAddressPrefixes();
    // Defines stopAudio and calls it in one string, so evaluating the script yields the function's
    // result. Every audio element is paused, but the result is true only if one of them has a
    // played range. An element that played and was already paused still counts: two elements with
    // played lengths 0 and 1 give true.
    static constexpr const char* kStopAudioScript =
        "function stopAudio() { var wasPlayed = false; var audios = document.getElementsByTagName('audio'); var i; for (i = 0; "
        "i < audios.length; i++) { if (audios[i].played && audios[i].played.length > 0) { wasPlayed = true; }; "
        "audios[i].pause(); }; return wasPlayed; } stopAudio();";

    MiniBrowserController();
    static std::shared_ptr<MiniBrowserController> initWithURLStr(const std::string& urlStr);
    static std::shared_ptr<MiniBrowserController> initWithWebsite(const PeravoWebSite& site);
    static std::shared_ptr<MiniBrowserController> initWithHTMLStr(const std::string& html);
    ~MiniBrowserController() override;
    std::string className() const override { return "MiniBrowserController"; }

    const std::optional<std::string>& initialURL() const { return urlStr_; }
    const std::optional<std::string>& htmlStr() const { return htmlStr_; }
    // Returned by reference to the member; copy the pointer to keep the view alive independently
    // of this controller.
    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    const std::shared_ptr<VQUActivityIndicatorView>& progressView() const { return progressView_; }
    const std::shared_ptr<VQUPlaceholderView>& failureView() const { return failureView_; }
    const std::vector<std::shared_ptr<VQDExternalLinkRequest>>& requests() const { return requests_; }

    // The setters below only store their value and refresh nothing, so a change shows only when
    // the value is next read.
    bool showAd() const { return showAd_; }
    void setShowAd(bool value) { showAd_ = value; }
    bool useLightScrollBar() const { return useLightScrollBar_; }
    void setUseLightScrollBar(bool value) { useLightScrollBar_ = value; }
    bool showBannerAd() const { return showBannerAd_; }
    void setShowBannerAd(bool value) { showBannerAd_ = value; }
    const std::string& bannerAdZone() const { return bannerAdZone_; }
    void setBannerAdZone(std::string zone) { bannerAdZone_ = std::move(zone); }
    const std::string& campaignId() const { return campaignId_; }
    void setCampaignId(std::string id) { campaignId_ = std::move(id); }

    // Constant, so neither showAd_ nor showBannerAd_ changes the answer.
    bool adEnabled() const override { return false; }
    unsigned adOptions() const override { return 1; }
    std::optional<std::string> adZone() const override;
    VQUAdHost::Targets adTargets() const override;

    void stopPlayingHTML5Audio();
    void delayLoadImageUrl(const std::string& imageURL, const std::string& imageId);
    const std::optional<std::map<std::string, std::string>>& delayedImage() const { return delayedImage_; }
    void handleBackButton();
    void resetBackButton();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The address is optional: a request can arrive without one, and the handler must test it
    // before comparing prefixes.
    bool webViewShouldStartLoadWithRequest(platform::WebView&, const std::optional<std::string>& url,
                                           platform::WebViewNavigationType) override;
    void webViewDidStartLoad(platform::WebView&) override;
    void webViewDidFinishLoad(platform::WebView&) override;
    void webViewDidFailLoadWithError(platform::WebView&, const platform::Error& error) override;
    void linkRequestWillBegin(VQDExternalLinkRequest&) override {}
    // The request arrives as a plain reference, so finding its entry in requests_ means comparing
    // addresses. Erasing that entry may release the last owner, after which the reference must not
    // be used.
    void linkRequestDidFinish(VQDExternalLinkRequest& request) override;

    // The script that hands the bridge's answer to the page: the body as a string literal.
    static std::string bridgeReplyScript(const std::string& callback, long status, const std::string& body);

private:
    void parseAdParametersFromURL();
    void makeAdSource();
    void issueLoad();
    void placeProgressView();
    void delayedShowWebView();
    void submit(const std::shared_ptr<VQDExternalLinkRequest>& request);
    void showFailure(const platform::Error& error);

    // An absent value differs from an empty string here: absence says that this kind of content
    // was not given.
    std::optional<std::string> urlStr_;
    std::optional<std::string> htmlStr_;
    std::shared_ptr<platform::WebView> webView_;
    std::optional<std::map<std::string, std::string>> delayedImage_;
    bool showAd_ = false;
    bool useLightScrollBar_ = false;
    std::shared_ptr<VQUActivityIndicatorView> progressView_;
    std::shared_ptr<VQUPlaceholderView> failureView_;
    bool hasStartedLoading_ = false;
    bool pageDestroyed_ = false;
    bool showBannerAd_ = false;
    std::string bannerAdZone_;
    std::string campaignId_;
    std::vector<std::shared_ptr<VQDExternalLinkRequest>> requests_;
};
