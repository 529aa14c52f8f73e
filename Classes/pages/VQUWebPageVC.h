/*
 * Declares a page around a single web view and the delegate that hears from it. The page stores
 * address, markup and looks, so that they can be applied when its view is loaded or appears, and
 * translates the web view's callbacks into those of its own delegate. Create it with init(), which
 * connects the two; the constructor alone leaves the web view without a delegate.
 */
#pragma once

#include "Classes/pages/VQUWebView.h"

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQUWebPageVC;

// Every method is optional: the defaults do nothing.
class VQUWebPageVCDelegate {
public:
    virtual ~VQUWebPageVCDelegate() = default;
    // The page is done: the user finished it, or its load failed.
    virtual void webPageVCDidFinish(VQUWebPageVC&) {}
    // The address is empty when markup is being loaded.
    virtual void webPageVCWillLoadURL(VQUWebPageVC&, const std::optional<std::string>&) {}
    virtual void webPageVCDidLoadURL(VQUWebPageVC&, const std::optional<std::string>&) {}
    // The index is the position in ignoredPaths(), or kNotFound when that list is null and the
    // navigation was blocked for this reason.
    virtual void webPageVCDidIgnorePathAtIndex(VQUWebPageVC&, unsigned long, const std::optional<std::string>&) {}
};

// A page that is one web view: markup loads again at every appearance, an address once.
// Main thread only.
class VQUWebPageVC : public platform::ViewController, public VQUWebViewDelegate {
public:
    static std::shared_ptr<VQUWebPageVC> init();
    VQUWebPageVC();
    ~VQUWebPageVC() override;
    std::string className() const override { return "VQUWebPageVC"; }

    const std::shared_ptr<VQUWebView>& webView() const { return webView_; }
    // Null once the delegate is gone, so check it at each use.
    std::shared_ptr<VQUWebPageVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUWebPageVCDelegate> delegate) { delegate_ = std::move(delegate); }

    bool tapFinishes() const { return tapFinishes_; }
    void setTapFinishes(bool value);
    const std::optional<std::string>& URL() const { return URL_; }
    // An address equal to the current one is ignored and loads nothing.
    void setURL(const std::optional<std::string>& url);
    const std::optional<std::string>& HTMLString() const { return HTMLString_; }
    const std::optional<std::string>& baseURL() const { return baseURL_; }
    // Loads at once, even if the same markup is already shown.
    void loadHTMLStringBaseURL(const std::string& html, const std::optional<std::string>& baseURL);
    const std::optional<std::vector<std::string>>& ignoredPaths() const { return ignoredPaths_; }
    // A null list and an empty one differ: null blocks links and other navigation that isn't the
    // page's own load, while an empty list blocks no path.
    void setIgnoredPaths(std::optional<std::vector<std::string>> paths);
    void setWebViewBackgroundColor(platform::ColorPtr color);
    void setPlaceholderBackgroundColor(platform::ColorPtr color);
    void setWebViewBackingColor(platform::ColorPtr color);
    // Only stored; loadView() passes it on, so a later change doesn't reach the web view. The same
    // holds for the busy text.
    void setPlaceholderSecondaryText(std::string text) { placeholderSecondaryText_ = std::move(text); }
    void setBusyText(std::string text) { busyText_ = std::move(text); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void webViewWillLoadURL(VQUWebView&, const std::optional<std::string>& url, unsigned long) override;
    void webViewDidLoadURL(VQUWebView&, const std::optional<std::string>& url) override;
    void webViewDidFailToLoadWithError(VQUWebView&, const std::optional<platform::Error>&) override;
    void webViewDidFinish(VQUWebView&) override;
    void webViewDidIgnorePathAtIndex(VQUWebView&, unsigned long index, const std::optional<std::string>& url) override;

private:
    bool tapFinishes_ = false;
    // Made in the constructor and not replaced afterwards, so the setters can use it before the
    // page's view exists.
    std::shared_ptr<VQUWebView> webView_;
    std::optional<std::string> URL_;
    std::optional<std::string> HTMLString_;
    // Weak, so a delegate that owns the page doesn't form a cycle with it.
    std::weak_ptr<VQUWebPageVCDelegate> delegate_;
    platform::ColorPtr placeholderBackgroundColor_;
    platform::ColorPtr webViewBackgroundColor_;
    std::optional<std::string> baseURL_;
    // Starts as an empty list, not null, so links work by default.
    std::optional<std::vector<std::string>> ignoredPaths_ = std::vector<std::string>{};
    // While null, the web view has no backing view and paints its own background.
    platform::ColorPtr webViewBackingColor_;
    std::string placeholderSecondaryText_;
    std::string busyText_;
};
