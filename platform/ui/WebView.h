#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/View.h"
#include "platform/ui/WebForm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
class WebDocumentReader;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every navigation; none for a request without an address. False refuses it.
    virtual bool webViewShouldStartLoadWithRequest(WebView&, const std::optional<std::string>& url, WebViewNavigationType) {
        return true;
    }
    // The same question with the request's method and form body; by default the address decides.
    virtual bool webViewShouldStartLoad(WebView& view, const WebViewRequest& request, WebViewNavigationType type) {
        return webViewShouldStartLoadWithRequest(view, request.url, type);
    }
    // Once per frame: the page's own document and each of its frames.
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoadWithError(WebView&, const Error&) {}
};

// A web view without a script engine: it loads a URL (http(s) through the URL loading, file,
// about:blank) or an HTML string, reading the document as its bytes arrive with libxml2's HTML
// push parser. Its frames are loaded too, each told to the delegate as a start and a finish;
// all of them start before the page's own document ends. The delegate decides every navigation:
// its own loads, frames and refreshes as "other", taps on links as such, forms sent as submitted
// (POST with their body). Scripts are recorded; only "document.title" answers: a page's text is
// read with textOfElement instead. Draws its title and the text of its HTML as blocks.
// Main thread only; every callback comes on the main queue.
class WebView : public View {
public:
    static constexpr std::size_t kMaxHTMLBytes = 1 << 20;
    // Seconds without progress before a load fails.
    static constexpr double kLoadTimeout = 30;

    explicit WebView(const Rect& frame);
    ~WebView() override;
    std::string className() const override { return "UIWebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Loads the address when the delegate allows it.
    void loadRequest(const std::string& url);
    // Shows the HTML (cut at kMaxHTMLBytes); base URL as given.
    void loadHTMLString(const std::string& html, const std::optional<std::string>& baseURL);
    // Ends every load under way; each ends as a failure with the cancellation error.
    void stopLoading();
    // False from the stop on.
    bool isLoading() const;
    void reload();
    bool canGoBack() const { return backIndex_ > 0; }
    bool canGoForward() const { return backIndex_ + 1 < backList_.size(); }
    void goBack();
    void goForward();
    // The addresses visited, oldest first, and where the view stands in them.
    const std::vector<std::string>& backList() const { return backList_; }
    std::size_t backListIndex() const { return backIndex_; }

    // Recorded; "document.title" answers the title, anything else "".
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }

    const std::optional<std::string>& currentURL() const { return currentURL_; }
    // The request of the page shown: its address, method and form body.
    const WebViewRequest& request() const { return request_; }
    const std::string& html() const { return html_; }
    const std::string& title() const { return title_; }
    // The frames of the page, as they were found.
    const std::vector<std::string>& frameURLs() const { return frames_; }
    // The link addresses of the HTML, in order.
    std::vector<std::string> linkURLs() const;
    // The visible text blocks of the HTML, in order.
    std::vector<std::string> textBlocks() const;
    // A tap on a link or a form's submission: the delegate decides; true when the view loads it.
    bool followLink(const std::string& url, WebViewNavigationType type = WebViewNavigationType::LinkClicked);
    // A tap on a link of the page: the address is resolved against the page's.
    bool clickLink(const std::string& href);
    // The page's forms, in document order.
    std::vector<WebForm> forms() const;
    // Sends the page's form at the index with the named button; the delegate decides. True when
    // the view loads it.
    bool submitForm(std::size_t index, const std::optional<std::string>& submitter = std::nullopt);
    // The text of the page's element of that tag at the index in document order (what a page
    // script reads as its inner text), whitespace collapsed; none when there is no such element.
    std::optional<std::string> textOfElement(const std::string& tagName, std::size_t index) const;

    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool allowsInlineMediaPlayback() const { return allowsInlineMediaPlayback_; }
    void setAllowsInlineMediaPlayback(bool allows) { allowsInlineMediaPlayback_ = allows; }
    bool mediaPlaybackRequiresUserAction() const { return mediaPlaybackRequiresUserAction_; }
    void setMediaPlaybackRequiresUserAction(bool value) { mediaPlaybackRequiresUserAction_ = value; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    // Numbers and addresses in the page turned into links (none when 0).
    std::uint32_t dataDetectorTypes() const { return dataDetectorTypes_; }
    void setDataDetectorTypes(std::uint32_t types) { dataDetectorTypes_ = types; }

    void drawRect(cairo_t* cr, const Rect& rect) override;
    // A tap on a drawn form button sends its form with that button; one on a block of text that
    // holds a link follows the link (its first, when it holds several).
    void touchesEnded(const std::vector<Touch>& touches) override;
    // The form buttons as last drawn: where, and their labels.
    const std::vector<std::pair<Rect, std::string>>& drawnButtons() const { return drawnButtons_; }
    // The blocks of text with a link as last drawn: where, and the link's address as written.
    const std::vector<std::pair<Rect, std::string>>& drawnLinks() const { return drawnLinks_; }

    struct Load;

private:
    bool mayStart(const WebViewRequest& request, WebViewNavigationType type);
    void navigate(const WebViewRequest& request, bool remember);
    void startLoad(const WebViewRequest& request, bool main);
    void startMarkup(std::uint64_t generation);
    void receive(const std::shared_ptr<Load>& load, const std::string& bytes);
    void readFrames();
    void finishLoad(const std::shared_ptr<Load>& load);
    void failLoad(const std::shared_ptr<Load>& load, const Error& error);
    void cancelLoads();
    void scheduleRefresh();

    SequenceChecker sequence_;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::optional<std::string> currentURL_;
    WebViewRequest request_;
    std::optional<std::string> baseURL_;
    std::string html_;
    std::string title_;
    std::vector<std::string> frames_;
    std::vector<std::string> scripts_;
    std::vector<std::string> backList_;
    std::size_t backIndex_ = 0;
    std::vector<std::shared_ptr<Load>> loads_;
    std::unique_ptr<WebDocumentReader> reader_;
    std::uint64_t generation_ = 0;
    bool scrollEnabled_ = true;
    bool allowsInlineMediaPlayback_ = false;
    bool mediaPlaybackRequiresUserAction_ = true;
    bool scalesPageToFit_ = false;
    std::uint32_t dataDetectorTypes_ = 1;
    std::vector<std::pair<Rect, std::string>> drawnButtons_;
    std::vector<std::pair<Rect, std::string>> drawnLinks_;
};

} // namespace platform
