/*
 * Declares the ad page controller and the delegate through which it answers its owner. The owner
 * sets the content, texts, colour and delegate, then shows the page; the header and web view are
 * made when the view loads, and the content is loaded on each appearance. The setters differ in
 * whether they touch views that already exist, so the order of calls matters for some of them.
 */
#pragma once

#include "Classes/ui/VQUTitledHeaderView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <optional>
#include <string>

class VQUWebAdVC;

// Both callbacks have empty bodies, so an implementer overrides just the ones it needs.
class VQUWebAdVCDelegate {
public:
    virtual ~VQUWebAdVCDelegate() = default;
    // The controller does not dismiss itself; closing the page is left to the implementer.
    virtual void webAdVCDidFinish(VQUWebAdVC&) {}
    virtual void webAdVCDidIgnoreURL(VQUWebAdVC&, const std::string& url) { (void)url; }
};

// A full-screen page showing an ad's web page (or its HTML when there is no address) under a
// titled header with a done button. Links never navigate it: each tap is reported to the
// delegate, as is the done button (after the page stops loading). Main thread.
class VQUWebAdVC : public platform::ViewController, public platform::WebViewDelegate, public VQUTitledHeaderViewDelegate {
public:
    VQUWebAdVC();
    ~VQUWebAdVC() override;
    std::string className() const override { return "VQUWebAdVC"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewFrames();
    // Loads at once if the web view exists, but a set address takes over again at the next
    // appearance.
    void loadHTMLStringBaseURL(std::string html, std::optional<std::string> baseURL);

    const std::optional<std::string>& URL() const { return URL_; }
    void setURL(std::optional<std::string> url);
    const std::optional<std::string>& HTMLString() const { return HTMLString_; }
    // Stores only: the HTML shows at the next appearance, and only when no address is set.
    void setHTMLString(std::optional<std::string> html) { HTMLString_ = std::move(html); }
    const std::optional<std::string>& baseURL() const { return baseURL_; }
    void setBaseURL(std::optional<std::string> url) { baseURL_ = std::move(url); }
    const std::string& pageTitle() const { return pageTitle_; }
    void setPageTitle(std::string title);
    // Read once, in viewDidLoad, so it has to be set before the view loads.
    void setDoneButtonTitle(std::string title) { doneButtonTitle_ = std::move(title); }
    void setBusyText(std::string text) { busyText_ = std::move(text); }
    void setPlaceholderSecondaryText(std::string text) { placeholderSecondaryText_ = std::move(text); }
    void setWebViewBackgroundColor(platform::ColorPtr color);
    void setDelegate(std::weak_ptr<VQUWebAdVCDelegate> delegate) { delegate_ = std::move(delegate); }

    // Null until viewDidLoad has run, as is webView().
    const std::shared_ptr<VQUTitledHeaderView>& headerBar() const { return headerBar_; }
    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }

    bool webViewShouldStartLoadWithRequest(platform::WebView& view, const std::optional<std::string>& url,
                                           platform::WebViewNavigationType type) override;
    void titledHeaderViewDidSelectLeftButton(VQUTitledHeaderView& header) override;

private:
    void loadContent();

    std::optional<std::string> URL_;
    std::optional<std::string> HTMLString_;
    std::optional<std::string> baseURL_;
    std::string pageTitle_;
    std::string doneButtonTitle_;
    std::string busyText_;
    std::string placeholderSecondaryText_;
    platform::ColorPtr webViewBackgroundColor_;
    std::shared_ptr<VQUTitledHeaderView> headerBar_;
    std::shared_ptr<platform::WebView> webView_;
    // Weak, so an owner that also holds this controller creates no ownership cycle.
    std::weak_ptr<VQUWebAdVCDelegate> delegate_;
};
