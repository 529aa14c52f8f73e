#pragma once

#include "Classes/net/VQDImageCacheRequestDelegate.h"
#include "Classes/ui/VQViewController.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class VQDImageCache;
class VQDRequestBookkeeper;
namespace platform {
class ImageView;
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace platform

// Pages through a list of picture URLs on black, one picture a page, loading each page's
// picture when it comes near; a picture that fails takes its page away. Archived with its URL
// list and log id only. Main thread only; the image requests report on the main thread.
class ImageBrowserController : public VQViewController, public platform::ScrollViewDelegate, public VQDImageCacheRequestDelegate {
public:
    static constexpr const char* kClassName = "ImageBrowserController";
    static constexpr double kRequestWidth = 200;

    static std::shared_ptr<ImageBrowserController> initWithUrls(std::vector<std::string> urls, std::string logId);
    ImageBrowserController();
    ~ImageBrowserController() override;
    std::string className() const override { return kClassName; }

    // Where page requests go: the session's image cache unless replaced (tests record them).
    void setPageRequesterForTesting(std::function<void(std::size_t page, const std::string& url)> requester) {
        pageRequester_ = std::move(requester);
    }

    const std::vector<std::string>& urlList() const { return urlList_; }
    const std::string& logId() const { return logId_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::map<std::string, std::shared_ptr<platform::ImageView>>& imageViews() const { return imageViews_; }
    long startedGrabbingImagesPos() const { return startedGrabbingImagesPos_; }
    long lastScrolledIndex() const { return lastScrolledIndex_; }
    // The view of a page: its spinner until its picture arrives; none for no such page.
    platform::ViewPtr pageView(std::size_t page) const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const;
    void initWithCoder(platform::KeyedUnarchiver& coder);

    std::optional<std::string> logGAEventPageIdentity() const override { return std::string("image"); }
    bool adEnabled() const override { return true; }
    VQUAdHost::Targets adTargets() const override;
    // Banner at the bottom over the content, its close button at its top left.
    unsigned adOptions() const override { return 19; }
    unsigned supportedInterfaceOrientations() const override { return 30; }
    // A page's size in an interface orientation (StatusBar's numbers).
    platform::Size frameSizeForOrientation(long orientation) const;

    // A finished picture request: the page of the URL shows the picture, or leaves without one.
    void pageImageArrived(const std::string& requestURL, const std::shared_ptr<const platform::Image>& image);

    void viewDidLoad() override;
    void willRotateToInterfaceOrientation(long orientation, double duration) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
    std::shared_ptr<platform::View> viewForZoomingInScrollView(platform::ScrollView& scrollView) override;
    void imageCacheRequestDidComplete(VQDImageCacheRequest& request) override;

private:
    void requestPagesAround(double offsetX);
    void requestPage(std::size_t page);
    void layoutForOrientation(long orientation);
    long pageAt(double offsetX) const;

    std::vector<std::string> urlList_;
    std::string logId_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::map<std::string, std::shared_ptr<platform::ImageView>> imageViews_;
    long startedGrabbingImagesPos_ = -1;
    long lastScrolledIndex_ = 0;
    std::function<void(std::size_t, const std::string&)> pageRequester_;
    std::shared_ptr<VQDImageCache> imageCache_;
    std::unique_ptr<VQDRequestBookkeeper> imageBookkeeper_;
};
