/*
 * Exercises the picture gallery from its URL list to the full-screen viewer, with downloads
 * answered by hand. The fixture replaces the gallery's two sources with recorders that keep the
 * completion callbacks, so a test decides when a picture or a further batch of URLs arrives, in
 * what order, and whether it failed. Arrivals fill cache slots, page cells show those slots, and a
 * tap opens a viewer that asks the same image source again. Animations and queued work are run out
 * with the environment's drain before end states are checked.
 */
#include "Classes/pages/VQUImageGalleryFullScreenImageViewController.h"
#include "Classes/pages/VQUImageGalleryPageCell.h"
#include "Classes/pages/VQUImageGalleryViewController.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUActivityIndicatorView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

using ImagePtr = std::shared_ptr<const Image>;

struct RecordingGalleryDelegate : VQUImageGalleryViewControllerDelegate {
    std::vector<std::int64_t> shown, selected;
    // The gallery's answer to whether it is active. When true, the page after the one in view is
    // downloaded as well; tests that leave it false get the page in view alone.
    bool active = false;
    void imageGalleryViewControllerDidShowGalleryImage(VQUImageGalleryViewController&, std::int64_t index) override {
        shown.push_back(index);
    }
    void imageGalleryViewControllerDidSelectGalleryImage(VQUImageGalleryViewController&, std::int64_t index) override {
        selected.push_back(index);
    }
    bool isGalleryActive() override { return active; }
};

// Numbers run from first to first + count - 1, so (4, 8) gives p4 to p11. A count of 1 followed by
// [0] names a single picture.
std::vector<std::string> numberedURLs(int first, int count) {
    std::vector<std::string> urls;
    for (int i = first; i < first + count; ++i) urls.push_back("http://pictures.test/p" + std::to_string(i) + ".png");
    return urls;
}

class ImageGalleryTest : public ::testing::Test {
protected:
    // The sources go in before a URL list is set, because setting the list can ask for more URLs
    // at once. The closures write to the fixture, so galleries made in one test share the request
    // logs.
    std::shared_ptr<VQUImageGalleryViewController> makeGallery(bool reserved) {
        auto track = PeravoTrack::initWithTrackId("T1", "Song", "Singer", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        auto gallery = std::make_shared<VQUImageGalleryViewController>(track, reserved);
        VQUImageGalleryViewController::Sources sources;
        sources.image = [this](const std::string& url, std::function<void(ImagePtr)> done) {
            imageRequests.push_back(url);
            // One callback is kept per URL, and a later request for the same URL replaces it. The
            // log above keeps both entries, which is how a repeated fetch shows up.
            pending[url] = std::move(done);
        };
        sources.urls = [this](long position, long length, std::function<void(std::vector<std::string>)> done) {
            urlRequests.emplace_back(position, length);
            urlsDone = std::move(done);
        };
        gallery->setSourcesForTesting(std::move(sources));
        gallery->setDelegate(delegate);
        return gallery;
    }
    // On screen in a portrait window.
    void show(const std::shared_ptr<VQUImageGalleryViewController>& gallery) {
        // The layout pass on a visible window builds the page cells, and with them the downloads
        // of the page in view begin.
        window = std::make_shared<Window>(Rect(0, 0, 375, 667));
        window->setRootViewController(gallery);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // Delivers a picture, or a failed download when image is null. The callback is taken out and
    // its entry erased before it runs, so a new request it makes for the same URL is not wiped. If
    // nothing waits for the URL, at throws and the test fails.
    void arrive(const std::string& url, ImagePtr image) {
        auto done = std::move(pending.at(url));
        pending.erase(url);
        done(std::move(image));
    }
    static ImagePtr picture(int width = 400, int height = 400, std::uint8_t shade = 90) {
        return Image::filled({double(width), double(height)}, 1, shade, shade, shade);
    }
    // Gives null when the strip has no cell for the page, so callers assert the result before
    // using it.
    std::shared_ptr<VQUImageGalleryPageCell> cellOfPage(VQUImageGalleryViewController& gallery, long page) {
        return std::dynamic_pointer_cast<VQUImageGalleryPageCell>(gallery.galleryScrollView()->cellForItemAtIndexPath({0, page}));
    }

    TestEnvironment env;
    std::shared_ptr<RecordingGalleryDelegate> delegate = std::make_shared<RecordingGalleryDelegate>();
    std::shared_ptr<Window> window;
    std::vector<std::string> imageRequests;
    std::map<std::string, std::function<void(ImagePtr)>> pending;
    std::vector<std::pair<long, long>> urlRequests;
    std::function<void(std::vector<std::string>)> urlsDone;
};

TEST_F(ImageGalleryTest, PlansPagesFromTheTotalAndAsksTheServiceForTheRest) {
    auto gallery = makeGallery(true);
    // The header picture is recognised by its file name although the folders small and big differ.
    // It is left out of the list, where an empty URL at index 0 holds its reserved slot. Three of
    // the 12 URLs were given, so the service is asked for 9 starting at position 3.
    gallery->setFirstImageURL("http://pictures.test/small/header.png");
    gallery->setInitialImageURLs(
        {"http://pictures.test/p1.png", "http://pictures.test/big/header.png", "http://pictures.test/p3.png"}, 12);
    EXPECT_EQ(gallery->totalImages(), 12u);
    EXPECT_EQ(gallery->imagesInPage(), (std::vector<std::size_t>{1, 5, 5, 1}));
    EXPECT_EQ(gallery->imageURLs(), (std::vector<std::string>{"", "http://pictures.test/p1.png", "http://pictures.test/p3.png"}));
    EXPECT_EQ(urlRequests, (std::vector<std::pair<long, long>>{{3, 9}}));
    EXPECT_EQ(gallery->imageCache().size(), 3u);

    // The answer grows every per-URL list alike; another copy of the header picture lowers the total.
    auto more = numberedURLs(4, 8);
    // Eight new pictures plus one more copy of the header: the list grows from 3 to 3 + 8 = 11,
    // and the total drops from 12 to 11. The per-URL lists share their indexes, so one that stayed
    // shorter would be read out of range.
    more.push_back("http://pictures.test/header.png");
    urlsDone(more);
    EXPECT_EQ(gallery->imageURLs().size(), 11u);
    EXPECT_EQ(gallery->requestMadeForURL().size(), 11u);
    EXPECT_EQ(gallery->thumbnailImageCache().size(), 11u);
    EXPECT_EQ(gallery->imageCacheToImageURLMap().size(), 11u);
    EXPECT_EQ(gallery->totalImages(), 11u);

    // A total the given URLs already meet asks nothing; a total of 0 changes nothing.
    auto whole = makeGallery(false);
    whole->setInitialImageURLs(numberedURLs(0, 5), 5);
    whole->setInitialImageURLs({}, 0);
    EXPECT_EQ(urlRequests.size(), 1u);
    EXPECT_EQ(whole->imagesInPage(), (std::vector<std::size_t>{5}));
}

TEST_F(ImageGalleryTest, AnAnswerForAListStartedOverIsDropped) {
    auto gallery = makeGallery(false);
    gallery->setInitialImageURLs(numberedURLs(0, 2), 7);
    // Keeps the first request's callback, due to bring p2 to p6, beyond the restart. The gallery
    // has to notice that it belongs to the replaced list, or five URLs would be added to a list
    // that is already complete.
    auto stale = urlsDone;
    gallery->setInitialImageURLs(numberedURLs(10, 3), 3);
    stale(numberedURLs(2, 5));
    EXPECT_EQ(gallery->imageURLs(), numberedURLs(10, 3));
}

TEST_F(ImageGalleryTest, PicturesFillTheirPageInArrivalOrderAndEachURLIsFetchedOnce) {
    // Set before show, because that is where the downloads begin.
    delegate->active = true;
    auto gallery = makeGallery(false);
    gallery->setInitialImageURLs(numberedURLs(0, 10), 10);
    show(gallery);
    // The page in view and, while the gallery is active, the next one.
    EXPECT_EQ(imageRequests, numberedURLs(0, 10));
    EXPECT_EQ(delegate->shown, (std::vector<std::int64_t>{0}));
    auto cell = cellOfPage(*gallery, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->reservedPage() == false && cell->oddPage() && cell->numberOfImages() == 5);

    auto third = picture(400, 400, 30), first = picture(600, 400, 60);
    // Slots are handed out by arrival and not by URL number: p3 comes first and takes slot 0, p1
    // takes slot 1. A view's tag holds the URL number, while imageCacheIndexOfView gives the slot.
    arrive(numberedURLs(3, 1)[0], third);
    arrive(numberedURLs(1, 1)[0], first);
    EXPECT_EQ(gallery->imageCache()[0], third);
    EXPECT_EQ(gallery->imageCache()[1], first);
    EXPECT_EQ(gallery->imageCacheToImageURLMap()[0], 3u);
    EXPECT_EQ(gallery->imageCacheToImageURLMap()[1], 1u);
    EXPECT_EQ(cell->imageViews()[0]->tag(), 3);
    EXPECT_EQ(cell->imageViews()[1]->tag(), 1);
    EXPECT_EQ(VQUImageGalleryPageCell::imageCacheIndexOfView(*cell->imageViews()[1]), 1u);
    // The page shows the cropped picture and keeps it for the next time it is built.
    EXPECT_EQ(gallery->thumbnailImageCache()[1]->pixelWidth(), 533);

    // Failed downloads still count, so the spinner stops with the last of the page.
    for (int url : {0, 2}) arrive(numberedURLs(url, 1)[0], nullptr);
    // Two pictures and two failures make four of five, so the page is still waiting.
    EXPECT_TRUE(cell->activityIndicator()->isAnimating());
    arrive(numberedURLs(4, 1)[0], nullptr);
    EXPECT_EQ(cell->numberOfImagesSet(), 5u);
    EXPECT_FALSE(cell->activityIndicator()->isAnimating());

    // Built again (a new layout): from the caches, with no second request.
    window->setFrame({0, 0, 320, 568});
    window->layoutIfNeeded();
    // Still 10: the three failed pictures of this page are not tried again, and the five of the
    // next page are still outstanding. The cell is looked up anew because the new layout may have
    // replaced it.
    EXPECT_EQ(imageRequests.size(), 10u);
    cell = cellOfPage(*gallery, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->imageViews()[0]->tag(), 3);
    EXPECT_EQ(cell->numberOfImagesSet(), 5u);
}

TEST_F(ImageGalleryTest, DisplayOrderAndThePagesItBringsIntoView) {
    auto gallery = makeGallery(false);
    gallery->setInitialImageURLs(numberedURLs(0, 10), 10);
    show(gallery);
    EXPECT_EQ(imageRequests.size(), 5u) << "an inactive gallery fetches only the page in view";
    auto a = picture(400, 400, 10), b = picture(400, 400, 20);
    arrive(numberedURLs(0, 1)[0], a);
    arrive(numberedURLs(1, 1)[0], b);
    // Picture a arrived first and lies in slot 0, yet display index 0 gives b, because page 0
    // shows its first two slots swapped. Index 2 is null since nothing has filled that slot.
    EXPECT_EQ(gallery->imageForIndex(0), b);
    EXPECT_EQ(gallery->imageForIndex(1), a);
    EXPECT_EQ(gallery->imageForIndex(2), nullptr);
    // A display index on page 1 brings that page into view and starts its downloads.
    EXPECT_EQ(gallery->imageForIndex(6), nullptr);
    EXPECT_EQ(gallery->firstVisiblePage(), 1u);
    EXPECT_EQ(imageRequests.size(), 10u);
}

TEST_F(ImageGalleryTest, StripAndDotsFollowTheViewAndKeepThePage) {
    auto gallery = makeGallery(false);
    gallery->setInitialImageURLs(numberedURLs(0, 15), 15);
    show(gallery);
    // The strip gets the height less 70: 667 - 70 = 597 here and 568 - 70 = 498 after the resize.
    // The dots follow directly below it, 40 high, which leaves 30 free at the bottom.
    EXPECT_EQ(gallery->galleryScrollView()->frame(), (Rect{0, 0, 375, 597}));
    EXPECT_EQ(gallery->pageControl()->frame(), (Rect{0, 597, 375, 40}));
    EXPECT_EQ(gallery->pageControl()->numberOfPages(), 3);
    gallery->galleryScrollView()->dragBy({375, 0}, {1, 0});
    env.drain();
    EXPECT_EQ(gallery->pageControl()->currentPage(), 1);

    window->setFrame({0, 0, 320, 568});
    window->layoutIfNeeded();
    EXPECT_EQ(gallery->galleryScrollView()->frame(), (Rect{0, 0, 320, 498}));
    EXPECT_EQ(gallery->pageControl()->frame(), (Rect{0, 498, 320, 40}));
    // A page is now 320 wide, so staying on page 1 means moving the offset from 375 to 320; an
    // unchanged offset would lie between two pages. The tap recogniser has to sit on the cell that
    // now shows that page.
    EXPECT_EQ(gallery->galleryScrollView()->contentOffset().x, 320);
    EXPECT_EQ(gallery->pageControl()->currentPage(), 1);
    EXPECT_EQ(gallery->tapGesture().view(), cellOfPage(*gallery, 1));
}

TEST_F(ImageGalleryTest, FirstImageFillsTheReservedSlotWhicheverComesFirst) {
    auto header = picture(300, 200, 5);
    auto early = makeGallery(true);
    // With no list yet there is no slot to fill, so the picture has to be remembered until the
    // list creates one. The second gallery covers the other order, where the slot and its cell
    // already exist.
    early->setFirstImage(header);
    early->setInitialImageURLs(numberedURLs(0, 2), 2);
    EXPECT_EQ(early->imageCache()[0], header);

    auto late = makeGallery(true);
    late->setInitialImageURLs(numberedURLs(0, 2), 2);
    show(late);
    late->setFirstImage(header);
    EXPECT_EQ(late->imageCacheToImageURLMap()[0], 0u);
    auto cell = cellOfPage(*late, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->reservedPage());
    // Uncropped and full width on the reserved page.
    EXPECT_EQ(cell->imageViews()[0]->frame().x(), 0);
    EXPECT_EQ(cell->imageViews()[0]->frame().width(), 375);
}

// Its tests begin with the viewer open on the fifth picture. A failed ASSERT in SetUp keeps the
// test body from running, so the bodies use gallery and viewer without checking them again.
class ImageGalleryViewerTest : public ImageGalleryTest {
protected:
    void SetUp() override {
        gallery = makeGallery(false);
        // Twelve pictures make pages of 5, 5 and 2. The gallery is inactive, so the pictures from
        // p5 on are not requested here, and one test relies on that.
        gallery->setInitialImageURLs(numberedURLs(0, 12), 12);
        show(gallery);
        // Page 0 complete; its fifth picture (slot 4, display index 4) is tapped.
        for (int url = 0; url < 5; ++url) arrive(numberedURLs(url, 1)[0], picture(400, 300 + url * 10, std::uint8_t(url * 40)));
        auto cell = cellOfPage(*gallery, 0);
        ASSERT_TRUE(cell);
        auto& tap = gallery->tapGesture();
        ASSERT_EQ(tap.view(), cell);
        // The pictures arrived in URL order, so slot 4 holds p4. The tap lands in the middle of
        // its view, and setting the state to Ended is what fires it.
        const Rect fifth = cell->imageViews()[4]->frame();
        tap.setLocation({fifth.midX(), fifth.midY()});
        tap.setState(GestureState::Ended);
        // The full-size picture comes from the image source again.
        arrive(numberedURLs(4, 1)[0], picture(800, 800, 40));
        viewer = gallery->fullScreenImageViewController();
        ASSERT_TRUE(viewer);
        // Lets the opening animation finish, after which the collection view accepts touches.
        env.drain();
    }
    std::shared_ptr<VQUImageGalleryViewController> gallery;
    std::shared_ptr<VQUImageGalleryFullScreenImageViewController> viewer;
};

TEST_F(ImageGalleryViewerTest, OpensOnTheTappedPictureOverTheBlurAndZooms) {
    // The delegate is told 0 although the viewer opens on item 4, so the reported index is not the
    // display index.
    EXPECT_EQ(delegate->selected, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(viewer->initialImageIndex(), 4u);
    EXPECT_EQ(viewer->imageCollectionView()->numberOfItemsInSection(0), 12);
    EXPECT_EQ(viewer->itemInView(), 4u);
    ASSERT_TRUE(viewer->blurImage());
    EXPECT_EQ(viewer->blurImageView()->alpha(), 1);
    EXPECT_FALSE(viewer->initialImageView()) << "the opening has finished";
    EXPECT_TRUE(viewer->imageCollectionView()->isUserInteractionEnabled());
    auto shown = viewer->pictureViewOfItem(4);
    ASSERT_TRUE(shown && shown->image());
    EXPECT_EQ(shown->image()->pixelWidth(), 800);
    // The square picture is fitted to the width with 2 left on both sides, 375 - 4 = 371, and
    // centred in the height: (667 - 371) / 2 = 148.
    EXPECT_EQ(shown->frame(), (Rect{2, (667 - 371) / 2.0, 371, 371}));
    EXPECT_EQ(viewer->tapGesture().view(), shown);

    // Zoom stays within 1.0 and 2.0, centred while smaller than the screen, and a reused item
    // starts unzoomed.
    auto scroll = std::dynamic_pointer_cast<ScrollView>(viewer->pictureViewOfItem(4)->superview());
    ASSERT_TRUE(scroll);
    // Overshoots the upper limit, as the pinch to 0.2 below undershoots the lower one; both must
    // be clamped.
    scroll->pinchTo(3);
    EXPECT_EQ(scroll->zoomScale(), 2);
    // 742 wide, wider than the screen: at the left edge; 742 high, taller: at the top.
    EXPECT_EQ(viewer->pictureViewOfItem(4)->frame().origin, (Point{0, 0}));
    scroll->pinchTo(0.2);
    EXPECT_EQ(scroll->zoomScale(), 1);
    const Rect unzoomed = viewer->pictureViewOfItem(4)->frame();
    // Compared with a tolerance, as the frame has been scaled up and back in floating point.
    EXPECT_NEAR(unzoomed.x(), 2, 1e-9);
    EXPECT_NEAR(unzoomed.y(), 148, 1e-9);
    EXPECT_NEAR(unzoomed.width(), 371, 1e-9);

    // Away and back: the item's cell is made again unzoomed.
    scroll->pinchTo(2);
    // Three items away takes item 4 well out of view. Its scroll view is then looked up again,
    // because the earlier pointer may no longer belong to that item.
    viewer->imageCollectionView()->dragBy({375 * 3, 0}, {1, 0});
    env.drain();
    viewer->imageCollectionView()->dragBy({-375 * 3, 0}, {-1, 0});
    env.drain();
    auto again = std::dynamic_pointer_cast<ScrollView>(viewer->pictureViewOfItem(4)->superview());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->zoomScale(), 1);
}

TEST_F(ImageGalleryViewerTest, AnItemNotDownloadedSpinsUntilItArrivesAndTheBackgroundCloses) {
    // One screen width moves from item 4 to item 5, which lies on the gallery's second page and
    // has no picture yet. The arrival further down works because the viewer itself has asked for
    // p5.
    viewer->imageCollectionView()->dragBy({375, 0}, {1, 0});
    env.drain();
    ASSERT_EQ(viewer->itemInView(), 5u);
    auto cell = viewer->imageCollectionView()->cellForItemAtIndexPath({0, 5});
    ASSERT_TRUE(cell);
    auto spinner = cell->contentView()->viewWithTag(VQUImageGalleryFullScreenImageViewController::kSpinnerTag);
    EXPECT_FALSE(spinner->isHidden());
    arrive(numberedURLs(5, 1)[0], picture(400, 200, 70));
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_TRUE(viewer->pictureViewOfItem(5)->image());

    // A turn: a still of the picture over the blur hides the move, the blur turns with the
    // screen, and the same item stays in view.
    const int blurWidth = viewer->blurImage()->pixelWidth();
    // The test plays the system's part in a turn and keeps its order: the announcement, the new
    // status bar orientation, then the completion.
    viewer->willRotateToInterfaceOrientation(3, 0.3);
    ASSERT_TRUE(viewer->view()->viewWithTag(VQUImageGalleryFullScreenImageViewController::kStillViewTag));
    EXPECT_EQ(viewer->blurImageView()->image()->pixelHeight(), blurWidth);
    // The item has to be noted before the turn, because the offset that stands for item 5 changes
    // with the width of the screen.
    EXPECT_EQ(viewer->indexBeforeRotation(), 5u);
    StatusBar::setOrientation(StatusBar::LandscapeLeft);
    viewer->didRotateFromInterfaceOrientation(1);
    env.drain();
    EXPECT_FALSE(viewer->view()->viewWithTag(VQUImageGalleryFullScreenImageViewController::kStillViewTag));
    EXPECT_EQ(viewer->itemInView(), 5u);
    EXPECT_EQ(viewer->tapGesture().view(), viewer->pictureViewOfItem(5));
    // The orientation is process-wide, so it is put back for the closing step and for later tests.
    StatusBar::setOrientation(StatusBar::Portrait);

    // Going to the background closes the viewer, and the drain runs the closing to its end. The
    // gallery drops its reference, but the fixture still holds the viewer, so its views can be
    // checked.
    NotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    env.drain();
    EXPECT_FALSE(gallery->fullScreenImageViewController());
    EXPECT_FALSE(gallery->presentedViewController());
    EXPECT_TRUE(gallery->galleryScrollView()->isUserInteractionEnabled());
    EXPECT_FALSE(viewer->blurImageView()->superview()) << "the flown-back views are gone";
}

// Uses the cell without a gallery, so the callback that would hand the shown picture back for
// caching just collects it here.
TEST(ImageGalleryPageCellTest, PlacesCroppedPicturesAndResetsOnReuse) {
    TestEnvironment env;
    auto cell = VQUImageGalleryPageCell::initWithFrame({0, 0, 327, 400});
    cell->setNumberOfImages(5);
    std::vector<ImagePtr> kept;
    auto keep = [&](const ImagePtr& shown) { kept.push_back(shown); };
    // The URL number 7 and the slot 0 differ, so the later check that the tag is 7 would expose a
    // mix-up of the two.
    cell->setImage(Image::filled({600, 400}, 1, 1, 1, 1), 7, 0, keep);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->pixelWidth(), 533);
    EXPECT_EQ(cell->imageViews()[0]->frame().width(), 216);
    for (int i = 1; i < 5; ++i) cell->setImage(Image::filled({400, 400}, 1, 1, 1, 1), i, std::size_t(i), keep);
    EXPECT_EQ(cell->imageViews()[4]->frame().x(), 110);
    EXPECT_EQ(cell->imageViews()[0]->tag(), 7);

    // Five counts match the five pictures announced with setNumberOfImages, and with them the
    // spinner stops.
    for (int i = 0; i < 5; ++i) cell->countImageSet();
    EXPECT_FALSE(cell->activityIndicator()->isAnimating());
    // A reused cell must forget the pictures and their slot numbers alike; a slot left behind
    // would tie a view to a picture of another page. The count goes back to 0 and the spinner runs
    // again, ready for a new page.
    cell->prepareForReuse();
    for (const auto& view : cell->imageViews()) {
        EXPECT_FALSE(view->image());
        EXPECT_FALSE(VQUImageGalleryPageCell::imageCacheIndexOfView(*view));
    }
    EXPECT_EQ(cell->numberOfImagesSet(), 0u);
    EXPECT_TRUE(cell->activityIndicator()->isAnimating());
}

} // namespace
