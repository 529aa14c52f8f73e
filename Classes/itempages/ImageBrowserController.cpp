/*
 * Shows a list of picture URLs as a horizontal strip, one page wide for each URL. Each page starts
 * as a spinner, and scrolling asks for pictures in order, a little ahead of the page in view. An
 * arriving picture takes over its spinner's tag and place, while a missing one removes the page
 * and closes the gap. The URL list, the tags (page + 1) and startedGrabbingImagesPos_, the last
 * page asked for, therefore have to change together. Rotation lays the whole strip out again from
 * the same data.
 */
#include "Classes/itempages/ImageBrowserController.h"

#include "Classes/app/VQSession.h"
#include "Classes/net/VQDImageCache.h"
#include "Classes/net/VQDImageCacheRequest.h"
#include "Classes/net/VQDRequestBookkeeper.h"
#include "Classes/ui/VQUBusyStateView.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"

#include <algorithm>
#include <cmath>

using platform::Rect;
using platform::Size;

namespace {

// Written by encodeWithCoder and read by initWithCoder; a changed key leaves earlier archives
// unread.
constexpr const char* kImageBrowserURLListKey = "urlList";
constexpr const char* kImageBrowserLogIdKey = "logId";

// The picture's size fitted into the page, enlarged when smaller, keeping its shape.
Size imageBrowserFitted(Size image, Size page) {
    // Guards the divisions below. The smaller ratio then wins: 100 by 50 in a page of 320 by 480
    // has ratios 3.2 and 9.6 and becomes 320 by 160.
    if (image.width <= 0 || image.height <= 0) return {0, 0};
    const double scale = std::min(page.width / image.width, page.height / image.height);
    return {image.width * scale, image.height * scale};
}

// The page's view centred in its page of the strip.
void imageBrowserPlace(platform::View& view, std::size_t page, Size size, Size pageSize) {
    // On page 2 of a strip with pages 320 wide, a view 200 wide starts at 640 + 60 = 700.
    view.setFrame({pageSize.width * double(page) + (pageSize.width - size.width) / 2, (pageSize.height - size.height) / 2,
                   size.width, size.height});
}

} // namespace

std::shared_ptr<ImageBrowserController> ImageBrowserController::initWithUrls(std::vector<std::string> urls, std::string logId) {
    auto browser = std::make_shared<ImageBrowserController>();
    browser->urlList_ = std::move(urls);
    browser->logId_ = std::move(logId);
    return browser;
}

ImageBrowserController::ImageBrowserController() {
    setTitle(VQULocalizedString::localizedStringForKey("photosPageTitleStringKey"));
    setPageName(std::string("image_browser"));
}

ImageBrowserController::~ImageBrowserController() {
    // Requests still under way are cancelled with the browser. The bookkeeper is made with the
    // first request, so it may not exist.
    if (imageBookkeeper_) imageBookkeeper_->cancelAll();
}

void ImageBrowserController::encodeWithCoder(platform::KeyedArchiver& coder) const {
    platform::Array urls;
    for (const auto& url : urlList_) urls.emplace_back(url);
    coder.encodeValue(platform::Value(std::move(urls)), kImageBrowserURLListKey);
    coder.encodeString(logId_, kImageBrowserLogIdKey);
}

void ImageBrowserController::initWithCoder(platform::KeyedUnarchiver& coder) {
    urlList_.clear();
    const platform::Value urls = coder.decodeValue(kImageBrowserURLListKey);
    // An archive without the list gives an empty browser, and entries that are not strings are
    // skipped.
    if (urls.isArray())
        for (std::size_t i = 0; i < urls.count(); ++i)
            if (urls[i].isString()) urlList_.push_back(urls[i].string());
    logId_ = coder.decodeString(kImageBrowserLogIdKey).value_or("");
    // A restored browser loads its pictures anew.
    startedGrabbingImagesPos_ = -1;
}

VQUAdHost::Targets ImageBrowserController::adTargets() const {
    VQUAdHost::Targets targets;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    const auto type = defaults.stringForKey("last_item_type");
    const auto id = defaults.stringForKey("last_item_id");
    // The two values make sense only as a pair, so if either is missing or empty there is no
    // target at all.
    if (type && id && !type->empty() && !id->empty()) targets.emplace_back(*type, platform::Value(*id));
    return targets;
}

Size ImageBrowserController::frameSizeForOrientation(long orientation) const {
    const Size screen = platform::Screen::bounds().size;
    // Anything but 3 and 4 is laid out as portrait. On a phone of 320 by 480 that gives 320 by
    // 420, and landscape swaps the sides to 480 by 320, which takes the screen's bounds as the
    // portrait ones.
    if (orientation != 3 && orientation != 4) return {screen.width, screen.height - 60};
    if (isPad()) return {748, 703};
    return {screen.height, screen.width};
}

platform::ViewPtr ImageBrowserController::pageView(std::size_t page) const {
    // Tags start at 1, which keeps page 0 apart from views that were given no tag.
    return scrollView_ && page < urlList_.size() ? scrollView_->viewWithTag(long(page) + 1) : nullptr;
}

void ImageBrowserController::viewDidLoad() {
    VQViewController::viewDidLoad();
    const auto& content = contentView() ? contentView() : view();
    const Size page = frameSizeForOrientation(platform::StatusBar::orientation());
    scrollView_ = std::make_shared<platform::ScrollView>(content->bounds());
    scrollView_->setBackgroundColor(platform::Color::blackColor());
    scrollView_->setContentSize({page.width * double(urlList_.size()), page.height});
    scrollView_->setScrollDelegate(std::static_pointer_cast<platform::ScrollViewDelegate>(
        std::static_pointer_cast<ImageBrowserController>(shared_from_this())));
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setMinimumZoomScale(0.5);
    scrollView_->setMaximumZoomScale(2.0);
    content->addSubview(scrollView_);
    for (std::size_t i = 0; i < urlList_.size(); ++i) {
        auto spinner = std::make_shared<VQUBusyStateView::Spinner>();
        spinner->setTag(long(i) + 1);
        spinner->startAnimating();
        scrollView_->addSubview(spinner);
    }
    // At offset 0 with nothing asked for yet, this requests pages 0 and 1.
    requestPagesAround(scrollView_->contentOffset().x);
    // Gives the spinners their places in the strip and the scroll view its final size.
    layoutForOrientation(platform::StatusBar::orientation());
}

long ImageBrowserController::pageAt(double offsetX) const {
    const double width = frameSizeForOrientation(platform::StatusBar::orientation()).width;
    // Half a page is added so the page that fills most of the view counts: with a width of 320,
    // offset 150 is page 0 and 170 is page 1. Pulling more than half a page past the left end
    // gives -1, which callers have to expect.
    return width > 0 ? long(std::floor((offsetX + width / 2) / width)) : 0;
}

void ImageBrowserController::requestPagesAround(double offsetX) {
    const long current = pageAt(offsetX);
    const long count = long(urlList_.size());
    // Each step raises the mark by one, so pages are requested in order and not twice. With the
    // mark at 1, arriving on page 1 requests page 2. After a long jump the mark catches up over
    // the following scroll calls. It is raised before the request goes out, so an answer that
    // comes within the call already finds it counted.
    if (startedGrabbingImagesPos_ < current && current < count) requestPage(std::size_t(++startedGrabbingImagesPos_));
    if (startedGrabbingImagesPos_ < current + 1 && current + 1 < count) requestPage(std::size_t(++startedGrabbingImagesPos_));
}

void ImageBrowserController::requestPage(std::size_t page) {
    if (page >= urlList_.size()) return;
    // A requester that has been set takes the place of the image cache altogether.
    if (pageRequester_) return pageRequester_(page, urlList_[page]);
    if (!imageCache_) imageCache_ = VQSession::sharedInstance()->imageCache();
    if (!imageCache_) return;
    auto made = VQDImageCacheRequest::requestWithURLString(imageCache_, urlList_[page], unsigned(kRequestWidth));
    if (!made) return;
    auto request = *made;
    if (!imageBookkeeper_) imageBookkeeper_ = std::make_unique<VQDRequestBookkeeper>(imageCache_);
    auto self = std::static_pointer_cast<ImageBrowserController>(shared_from_this());
    // This form of shared_ptr shares ownership with the browser but points at its delegate base,
    // so no second owner is created.
    request->setDelegate(std::shared_ptr<VQDImageCacheRequestDelegate>(self, this));
    imageBookkeeper_->submitRequest(request);
}

void ImageBrowserController::imageCacheRequestDidComplete(VQDImageCacheRequest& request) {
    pageImageArrived(request.URLString(), request.image());
    // Marked as finished last, after the request's URL and picture have been used.
    if (imageBookkeeper_) imageBookkeeper_->markAsFinished(request.shared_from_this());
}

void ImageBrowserController::pageImageArrived(const std::string& requestURL,
                                              const std::shared_ptr<const platform::Image>& image) {
    std::string url = requestURL;
    for (std::size_t at; (at = url.find(".//")) != std::string::npos;) url.replace(at, 3, "://");
    const auto found = std::find(urlList_.begin(), urlList_.end(), url);
    // An answer for a URL that has left the list, or one that comes before the view is loaded, is
    // ignored.
    if (found == urlList_.end() || !scrollView_) return;
    const std::size_t page = std::size_t(found - urlList_.begin());
    const Size pageSize = frameSizeForOrientation(platform::StatusBar::orientation());
    // The spinner goes before the picture gets the same tag; with both in the strip, a lookup by
    // tag could return the wrong one.
    if (auto spinner = scrollView_->viewWithTag(long(page) + 1)) spinner->removeFromSuperview();
    if (image) {
        auto view = std::make_shared<platform::ImageView>(image);
        view->setTag(long(page) + 1);
        imageBrowserPlace(*view, page, imageBrowserFitted(image->size(), pageSize), pageSize);
        scrollView_->addSubview(view);
        // Kept by URL and not by page number, so the entry stays right when an earlier page is
        // removed.
        imageViews_[url] = view;
        return;
    }
    // No picture: the page goes and the later ones move down a place.
    urlList_.erase(found);
    // The list is already one shorter, so its new size is the index of the old last page. When
    // page 1 of 5 goes, pages 2, 3 and 4 move to 1, 2 and 3. Going upwards, each view takes a tag
    // that has just become free.
    for (std::size_t later = page + 1; later <= urlList_.size(); ++later)
        if (auto view = scrollView_->viewWithTag(long(later) + 1)) {
            Rect frame = view->frame();
            frame.origin.x -= pageSize.width;
            view->setFrame(frame);
            view->setTag(long(later));
        }
    // The page that moved into the gap was never asked for when it lies at or below the mark.
    if (long(page) <= startedGrabbingImagesPos_) --startedGrabbingImagesPos_;
    scrollView_->setContentSize({pageSize.width * double(urlList_.size()), scrollView_->contentSize().height});
    // The page in view may have changed without a scroll, so the pages around it are checked here.
    requestPagesAround(scrollView_->contentOffset().x);
}

void ImageBrowserController::layoutForOrientation(long orientation) {
    if (!scrollView_) return;
    const Size pageSize = frameSizeForOrientation(orientation);
    for (std::size_t page = 0; page < urlList_.size(); ++page) {
        auto view = scrollView_->viewWithTag(long(page) + 1);
        if (!view) continue;
        auto picture = std::dynamic_pointer_cast<platform::ImageView>(view);
        // A picture is fitted again from its own size, so repeated rotations do not add up
        // rounding or shrink it. A spinner keeps its size and is just centred anew.
        const Size size =
            picture && picture->image() ? imageBrowserFitted(picture->image()->size(), pageSize) : view->frame().size;
        imageBrowserPlace(*view, page, size, pageSize);
    }
    // No scroll callbacks while the strip is resized.
    auto delegate = scrollView_->scrollDelegate();
    // Setting the frame and the offset could otherwise report a passing position, and pages would
    // be requested for it.
    scrollView_->setScrollDelegate({});
    Rect frame = scrollView_->frame();
    frame.size = pageSize;
    scrollView_->setFrame(frame);
    scrollView_->setContentSize({pageSize.width * double(urlList_.size()), pageSize.height});
    // Returns to the page where scrolling last came to rest: page 2 is at offset 640 with pages
    // 320 wide and at 960 with pages 480 wide.
    scrollView_->setContentOffset({pageSize.width * double(lastScrolledIndex_), 0});
    scrollView_->setScrollDelegate(delegate);
    // A pad keeps its bars; a phone in landscape hides both to give the picture the whole screen.
    if (isPad()) return;
    const bool landscape = orientation == 3 || orientation == 4;
    platform::StatusBar::setHidden(landscape);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(landscape, false);
}

// The coming orientation is passed on, because the status bar may still report the old one at this
// point.
void ImageBrowserController::willRotateToInterfaceOrientation(long orientation, double) { layoutForOrientation(orientation); }

void ImageBrowserController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    requestPagesAround(scrollView.contentOffset().x);
}

void ImageBrowserController::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) {
    // Taken when the strip comes to rest and not while it moves, so a rotation returns to a
    // settled page.
    lastScrolledIndex_ = pageAt(scrollView.contentOffset().x);
}

std::shared_ptr<platform::View> ImageBrowserController::viewForZoomingInScrollView(platform::ScrollView& scrollView) {
    const long page = pageAt(scrollView.contentOffset().x);
    // Null means there is nothing to zoom: the position is outside the strip or, below, the page
    // still shows its spinner.
    if (page < 0 || std::size_t(page) >= urlList_.size()) return nullptr;
    auto found = imageViews_.find(urlList_[std::size_t(page)]);
    return found == imageViews_.end() ? nullptr : found->second;
}
