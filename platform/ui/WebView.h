#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class WebViewNavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5
};

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation; none for a request without an address. False refuses it.
    virtual bool webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url, WebViewNavigationType) {
        return true;
    }
};

// A web view without a network or script engine of its own: it takes a URL or an HTML string,
// asks its delegate before every navigation (its own loads as "other", taps on links and forms as
// such), keeps the scripts it is asked to evaluate, and draws the text of its HTML as blocks,
// read with libxml2's HTML parser. Main thread only.
class WebView : public View {
public:
    static constexpr std::size_t kMaxHTMLBytes = 1 << 20;

    explicit WebView(const Rect& frame);
    std::string className() const override { return "UIWebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Loads the address when the delegate allows it.
    void loadRequest(const std::string& url);
    // Shows the HTML (cut at kMaxHTMLBytes); base URL as given.
    void loadHTMLString(const std::string& html, const std::optional<std::string>& baseURL);
    void stopLoading() { loading_ = false; }
    bool isLoading() const { return loading_; }
    // Recorded, not run: no result.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    const std::optional<std::string>& currentURL() const { return currentURL_; }
    const std::string& html() const { return html_; }
    // The link addresses of the HTML, in order.
    std::vector<std::string> linkURLs() const;
    // The visible text blocks of the HTML, in order.
    std::vector<std::string> textBlocks() const;
    // A tap on a link or a form's submission: the delegate decides; true when the view loaded it.
    bool followLink(const std::string& url, WebViewNavigationType type = WebViewNavigationType::LinkClicked);

    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool allowsInlineMediaPlayback() const { return allowsInlineMediaPlayback_; }
    void setAllowsInlineMediaPlayback(bool allows) { allowsInlineMediaPlayback_ = allows; }

    void drawRect(cairo_t* cr, const Rect& rect) override;

private:
    bool mayStart(const std::optional<std::string>& url, WebViewNavigationType type);

    std::weak_ptr<WebViewDelegate> delegate_;
    std::optional<std::string> currentURL_;
    std::optional<std::string> baseURL_;
    std::string html_;
    std::vector<std::string> scripts_;
    bool loading_ = false;
    bool scrollEnabled_ = true;
    bool allowsInlineMediaPlayback_ = false;
};

} // namespace platform
