#pragma once

#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "Classes/pages/SearchResultMessageViewDelegate.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

#include <memory>

class PeravoQuery;
class VQDImageCacheRequest;
class VQDPeravoServerInlineMessage;

// Posted after a layout changed the view's height; the object is the view.
inline constexpr const char* kSearchResultMessageViewFrameDidChangeNotification =
    "kSearchResultMessageViewFrameDidChangeNotification";
// Posted when the message's text finished loading.
inline constexpr const char* kSearchResultMessageViewWebViewRequestFinishedLoadingNotification =
    "kSearchResultMessageViewWebViewRequestFinishedLoadingNotification";

// One server message above or below the search results: a title, an HTML text that opens on the
// info button (or at once), an image and the save and listen-again buttons. The text is the
// server's: it runs no script and loads nothing from elsewhere. Main thread.
class SearchResultMessageView : public platform::View, public VQDImageCacheRequestDelegate, public platform::WebViewDelegate {
public:
    static constexpr double kImageHeight = 110;
    static constexpr double kButtonMargin = 15;

    // Made through create: the view hands itself to its buttons and web view.
    SearchResultMessageView(const platform::Rect& frame, std::shared_ptr<VQDPeravoServerInlineMessage> message,
                            std::shared_ptr<PeravoQuery> query);
    ~SearchResultMessageView() override;
    std::string className() const override { return "SearchResultMessageView"; }
    static std::shared_ptr<SearchResultMessageView> create(const platform::Rect& frame,
                                                           std::shared_ptr<VQDPeravoServerInlineMessage> message,
                                                           std::shared_ptr<PeravoQuery> query);

    const std::shared_ptr<VQDPeravoServerInlineMessage>& message() const { return message_; }
    const std::shared_ptr<PeravoQuery>& query() const { return query_; }
    std::shared_ptr<SearchResultMessageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchResultMessageViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The screen whose content view the button row keeps clear of its bottom.
    void setParentContentView(std::weak_ptr<platform::View> view) { parentContentView_ = std::move(view); }

    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::View>& titleBackgroundView() const { return titleBackgroundView_; }
    const std::shared_ptr<platform::Button>& infoButton() const { return infoButton_; }
    const std::shared_ptr<platform::WebView>& infoWebView() const { return infoWebView_; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<platform::Button>& retryButton() const { return retryButton_; }
    bool infoShown() const { return infoShown_; }

    void infoButtonPressed();
    void saveButtonPressed();
    void retryButtonPressed();
    // The text's height as laid out at the web view's width.
    double webContentHeight() const;

    void layoutSubviews() override;
    void touchesEnded(const std::vector<platform::Touch>& touches) override;
    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;
    bool webViewShouldStartLoadWithRequest(platform::WebView&, const std::optional<std::string>& url,
                                           platform::WebViewNavigationType) override;
    void webViewDidFinishLoad(platform::WebView&) override;

private:
    void build();
    void requestImage();
    void loadText();

    platform::SequenceChecker sequence_;
    std::shared_ptr<VQDPeravoServerInlineMessage> message_;
    std::shared_ptr<PeravoQuery> query_;
    std::weak_ptr<SearchResultMessageViewDelegate> delegate_;
    std::weak_ptr<platform::View> parentContentView_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::View> titleBackgroundView_;
    std::shared_ptr<platform::Button> infoButton_;
    std::shared_ptr<platform::WebView> infoWebView_;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::Button> saveButton_;
    std::shared_ptr<platform::Button> retryButton_;
    std::shared_ptr<VQDImageCacheRequest> imageRequest_;
    bool infoShown_ = false;
};
