#pragma once

#include "Classes/ads/VQLAdView.h"
#include "Classes/ads/VQLCustomDFPAdViewDelegate.h"
#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoExternalLink;
class VQDImageCacheRequest;

namespace platform {
class GestureRecognizer;
class ImageView;
class WebView;
} // namespace platform

// An image ad the application draws itself from the JSON a served creative sends: the image (or
// an animated GIF through a web page), its size, display and tap tracking, its destination, a
// companion ad id for the next result page, and colours the listening screen may take. Main thread.
class VQLCustomDFPAdView : public VQLAdView, public VQDImageCacheRequestDelegate {
public:
    struct Private {};
    VQLCustomDFPAdView(Private, platform::Rect frame);
    ~VQLCustomDFPAdView() override;
    static std::shared_ptr<VQLCustomDFPAdView> initWithFrame(platform::Rect frame);
    std::string className() const override { return "VQLCustomDFPAdView"; }

    // A valid ad: its "image" value is the text of an absolute URL.
    static bool jsonDictionaryIsValidAd(const platform::Dictionary& dictionary);
    void displayWithJSONDictionary(const platform::Dictionary& dictionary);
    // Counts the display now when it was deferred.
    void sendDeferredDisplay();
    void simulateTap();

    // The companion id of the last counted display.
    static std::optional<std::string> lastCompanionAdId();
    static void setLastCompanionAdId(std::optional<std::string> id);

    void setDelegate(std::weak_ptr<VQLCustomDFPAdViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool useDeferredDisplay() const { return useDeferredDisplay_; }
    void setUseDeferredDisplay(bool value) { useDeferredDisplay_ = value; }
    const platform::Dictionary& jsonDict() const { return jsonDict_; }
    const std::optional<std::string>& imageURLStr() const { return imageURLStr_; }
    bool adIsAnimatedGIF() const { return adIsAnimatedGIF_; }
    const platform::ColorPtr& backgroundColor() const { return backgroundColor_; }
    const platform::ColorPtr& foregroundColor() const { return foregroundColor_; }
    const std::vector<platform::ColorPtr>& bokehColors() const { return bokehColors_; }
    const std::shared_ptr<PeravoExternalLink>& destination() const { return destination_; }
    const std::optional<std::string>& companion() const { return companion_; }
    const std::vector<std::string>& displayURLStrs() const { return displayURLStrs_; }
    const std::vector<std::string>& tapURLStrs() const { return tapURLStrs_; }
    const std::shared_ptr<platform::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<platform::WebView>& gifWebView() const { return gifWebView_; }
    const std::shared_ptr<VQDImageCacheRequest>& imageRequest() const { return imageRequest_; }

    // The size to report for an image: double-resolution artwork (600 or 640 wide) at half.
    static platform::Size reportedSizeForImageSize(platform::Size size);

    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;

private:
    void countDisplay();
    void requestImage();

    std::weak_ptr<VQLCustomDFPAdViewDelegate> delegate_;
    bool useDeferredDisplay_ = false;
    platform::Dictionary jsonDict_;
    std::optional<std::string> imageURLStr_;
    bool adIsAnimatedGIF_ = false;
    platform::ColorPtr backgroundColor_;
    platform::ColorPtr foregroundColor_;
    std::vector<platform::ColorPtr> bokehColors_;
    std::shared_ptr<PeravoExternalLink> destination_;
    std::optional<std::string> companion_;
    std::vector<std::string> displayURLStrs_;
    std::vector<std::string> tapURLStrs_;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::WebView> gifWebView_;
    std::shared_ptr<platform::GestureRecognizer> tapRecognizer_;
    std::shared_ptr<VQDImageCacheRequest> imageRequest_;
    platform::SequenceChecker sequence_;
};
