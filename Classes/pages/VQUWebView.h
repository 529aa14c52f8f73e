/*
 * Wraps a platform web view and turns its callbacks into a smaller set of events for an owner. The
 * text or address to show is kept in the object, and loadURL and loadHTMLString take no arguments.
 * What the platform view then reports arrives through the overridden webView methods, with the
 * loading flags, count and title held as members between those calls. Two delegate interfaces meet
 * here: this class implements the platform's, while the owner implements VQUWebViewDelegate and is
 * held weakly. Some options are stored here and others are forwarded straight to the inner view.
 */
#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough, because this header uses both classes only by reference or
// through shared_ptr. Code that calls into the placeholder must include its full header.
class VQUPlaceholderView;
class VQUWebView;

// Every method is optional: the defaults do nothing.
class VQUWebViewDelegate {
public:
    // Virtual, so an implementation can be destroyed through a pointer to this interface.
    virtual ~VQUWebViewDelegate() = default;
    // Type 0: the view's own load, told at once; 1: begun inside the page, told at its first frame.
    virtual void webViewWillLoadURL(VQUWebView&, const std::optional<std::string>& url, unsigned long type) {}
    virtual void webViewDidLoadURL(VQUWebView&, const std::optional<std::string>& url) {}
    // With no error: a stopped load, or the placeholder was tapped.
    virtual void webViewDidFailToLoadWithError(VQUWebView&, const std::optional<platform::Error>& error) {}
    // The user is done with the page.
    virtual void webViewDidFinish(VQUWebView&) {}
    // kNotFound as index when there is no list of ignored paths.
    virtual void webViewDidIgnorePathAtIndex(VQUWebView&, unsigned long index, const std::optional<std::string>& url) {}
};

// A web view with a placeholder while a page loads, a close path ("closeme"), ignored paths
// reported instead of followed, and one will-load / loaded-or-failed sequence per page however
// many frames it has. Main thread only.
class VQUWebView : public platform::View, public platform::WebViewDelegate, public platform::GestureRecognizerDelegate {
public:
    // The largest signed long, not the largest unsigned long: with a 64-bit long it is
    // 9223372036854775807. Compare an index with this constant, since -1 converted to unsigned
    // long is a different value.
    static constexpr unsigned long kNotFound = std::numeric_limits<long>::max();

    static std::shared_ptr<VQUWebView> initWithFrame(const platform::Rect& frame);
    explicit VQUWebView(const platform::Rect& frame);
    ~VQUWebView() override;
    std::string className() const override { return "VQUWebView"; }

    // Null when no delegate was set or the delegate has been destroyed, so test the result before
    // each use. The returned pointer keeps the delegate alive while the caller holds it.
    std::shared_ptr<VQUWebViewDelegate> delegate() const { return delegate_.lock(); }
    // Takes no ownership: the caller must keep the delegate alive elsewhere, or events stop
    // reaching it.
    void setDelegate(std::weak_ptr<VQUWebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& closePath() const { return closePath_; }
    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    const std::shared_ptr<VQUPlaceholderView>& placeholderView() const { return placeholderView_; }

    // Returns a reference to the member, as the other string getters here do. Copy it if the old
    // value is still needed after a call that may change it.
    const std::optional<std::string>& URL() const { return URL_; }
    void setURL(const std::optional<std::string>& url);
    const std::optional<std::string>& HTMLString() const { return HTMLString_; }
    const std::optional<std::string>& baseURL() const { return baseURL_; }
    // The one public call that accepts HTML, and it takes the base URL with it; neither has a
    // setter of its own.
    void loadHTMLStringBaseURL(const std::string& html, const std::optional<std::string>& baseURL);
    void loadURL();
    void loadHTMLString();
    void stopLoading();
    const std::optional<std::string>& loadingURL() const { return loadingURL_; }
    bool isPageLoading() const { return pageLoading_; }
    long loadCount() const { return loadCount_; }
    const std::string& pageTitle() const { return pageTitle_; }

    bool tapFinishes() const { return tapFinishes_; }
    void setTapFinishes(bool value);
    bool usePlaceholderView() const { return usePlaceholderView_; }
    void setUsePlaceholderView(bool value);
    bool resizable() const { return resizable_; }
    void setResizable(bool value);
    // This pair keeps no copy of the setting: both read and write the inner web view directly, so
    // webView_ must not be null when they are called.
    bool scalesPageToFit() const { return webView_->scalesPageToFit(); }
    void setScalesPageToFit(bool value) { webView_->setScalesPageToFit(value); }
    const std::optional<std::vector<std::string>>& ignoredPaths() const { return ignoredPaths_; }
    // Replaces the whole list and does nothing else. An empty list and nullopt are distinct
    // values: the first is a list without entries, the second is no list at all.
    void setIgnoredPaths(std::optional<std::vector<std::string>> paths) { ignoredPaths_ = std::move(paths); }
    const std::string& busyText() const { return busyText_; }
    // Only stores the text; this call itself does not touch a placeholder that is already on
    // screen. The secondary text's setter works the same way.
    void setBusyText(std::string text) { busyText_ = std::move(text); }
    const std::string& placeholderSecondaryText() const { return placeholderSecondaryText_; }
    void setPlaceholderSecondaryText(std::string text) { placeholderSecondaryText_ = std::move(text); }

    const platform::ColorPtr& webViewBackgroundColor() const { return webViewBackgroundColor_; }
    void setWebViewBackgroundColor(platform::ColorPtr color);
    const platform::ColorPtr& placeholderBackgroundColor() const { return placeholderBackgroundColor_; }
    void setPlaceholderBackgroundColor(platform::ColorPtr color);
    const platform::ColorPtr& webViewBackingColor() const { return webViewBackingColor_; }
    void setWebViewBackingColor(platform::ColorPtr color);
    const platform::ViewPtr& backingView() const { return backingView_; }
    const std::shared_ptr<platform::GestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<platform::GestureRecognizer>& placeholderTapGesture() const { return placeholderTap_; }

    // The platform web view's delegate.
    bool webViewShouldStartLoadWithRequest(platform::WebView&, const std::optional<std::string>& url,
                                           platform::WebViewNavigationType type) override;
    void webViewDidStartLoad(platform::WebView&) override;
    void webViewDidFinishLoad(platform::WebView&) override;
    // Easily confused with webViewDidFailToLoadWithError, which goes out to the owner. This one
    // comes in from the platform view and carries an error by reference, so there is no "no error"
    // case here.
    void webViewDidFailLoadWithError(platform::WebView&, const platform::Error& error) override;
    // Links in the page keep working under the tap-to-finish recogniser.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWith(platform::GestureRecognizer&, platform::GestureRecognizer&) override {
        // Both arguments are ignored, so the answer holds for any pair of recognisers that asks
        // this object.
        return true;
    }

    void webViewTapAction();
    void placeholderTapAction();

private:
    void addPlaceHolderView();
    void removePlaceholderView();
    void updateWebViewTapRecognizer();

    bool tapFinishes_ = false;
    bool loadingStopped_ = false;
    bool pageLoading_ = false;
    // The one flag that starts true: a new view uses the placeholder unless told otherwise, while
    // finishing on tap and resizing must be switched on.
    bool usePlaceholderView_ = true;
    bool resizable_ = false;
    // Weak, so an owner that holds this view and is also its delegate does not form a reference
    // cycle that would keep both alive.
    std::weak_ptr<VQUWebViewDelegate> delegate_;
    std::string closePath_ = "closeme";
    std::shared_ptr<platform::WebView> webView_;
    std::shared_ptr<VQUPlaceholderView> placeholderView_;
    std::optional<std::string> URL_;
    std::optional<std::string> HTMLString_;
    std::optional<std::string> loadingURL_;
    std::string busyText_;
    platform::ColorPtr placeholderBackgroundColor_;
    platform::ColorPtr webViewBackgroundColor_;
    // Starts as an empty list rather than nullopt, so a view nobody configured does have a list,
    // just one without entries.
    std::optional<std::vector<std::string>> ignoredPaths_ = std::vector<std::string>{};
    std::shared_ptr<platform::GestureRecognizer> tapGesture_;
    std::shared_ptr<platform::GestureRecognizer> placeholderTap_;
    std::string placeholderSecondaryText_;
    std::optional<std::string> baseURL_;
    platform::ColorPtr webViewBackingColor_;
    platform::ViewPtr backingView_;
    long loadCount_ = 0;
    std::string pageTitle_;
    platform::SequenceChecker sequence_;
};
